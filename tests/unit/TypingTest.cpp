// Typing characters in insert and overwrite mode, and the typing toggles.
#include "commands/Typing.h"

#include "EditingFixture.h"

namespace pellomar {
namespace {

// Types characters through TypeCharacter and compares text, cursor and marks with what is
// expected. In the texts {|} stands for the cursor and {[} and {]} for the block marks; Load takes
// them out of the text and Dump writes them back, so one string describes the whole state. The
// table covers ordinary typing in both modes. The single tests after it cover the limits at
// columns 998 and 999, markers, drawing, scrolling and the two toggles.
struct TypeCase {
  const char* name;
  Text before;
  bool insert;
  std::string keys;
  Text after;
};

// The fixture is already a gtest test class, so only the parameter interface is added to it.
class TypingCases : public EditingFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypingCases, GivesTheText) {
  const TypeCase& c = GetParam();
  Load(c.before);
  W()->insertMode = c.insert;
  for (char k : c.keys) {
    TypeCharacter(ed, static_cast<uint8_t>(k));
    // Checked after each key, so a fault in the middle of a longer input is not hidden by later
    // keys.
    ExpectConsistent();
  }
  EXPECT_EQ(Dump(), c.after);
  EXPECT_TRUE(W()->modified);
}

// Ten digits and 29 blanks put the cursor in column 40, well behind the text. It has to be defined
// before the table, which copies it while it is being initialised.
const std::string kBeyond = "0123456789" + std::string(29, ' ');

// When inserting, only block marks behind the cursor move. A mark at the cursor stays, so the new
// character falls inside a block that begins there and outside one that ends there. In the first
// block case the marks go from columns 2 and 4 to 3 and 5. Overwriting moves no mark. The 17
// letters of the last case outgrow buffers of capacity 7 and 15.
const TypeCase kTypingCases[] = {
    TypeCase{"InsertsInsideTheLine", {"ab{|}cd"}, true, "X", {"abX{|}cd"}},
    TypeCase{"InsertsOnTheRightLine",
             {"first", "se{|}cond", "third"},
             true,
             "ZZ",
             {"first", "seZZ{|}cond", "third"}},
    TypeCase{"OverwritesInsideTheLine", {"ab{|}cde"}, false, "XY", {"abXY{|}e"}},
    TypeCase{"OverwritesPastTheEnd", {"ab{|}"}, false, "xyz", {"abxyz{|}"}},
    TypeCase{"InsertsBeyondTheEndOfTheText", {kBeyond + "{|}"}, true, "X", {kBeyond + "X{|}"}},
    TypeCase{"OverwritesBeyondTheEndOfTheText", {kBeyond + "{|}"}, false, "X", {kBeyond + "X{|}"}},
    TypeCase{"MovesBlockMarksBehindTheCursor", {"{|}a{[}bc{]}d"}, true, "X", {"X{|}a{[}bc{]}d"}},
    TypeCase{"BlockBeginningAtTheCursorTakesTheCharacter",
             {"{[}{|}abc{]}"},
             true,
             "X",
             {"{[}X{|}abc{]}"}},
    TypeCase{"BlockEndAtTheCursorLeavesTheCharacterOutside",
             {"{[}ab{]}{|}c"},
             true,
             "X",
             {"{[}ab{]}X{|}c"}},
    TypeCase{"OverwriteLeavesBlockMarks", {"{|}a{[}bc{]}d"}, false, "XY", {"X{[}Y{|}c{]}d"}},
    TypeCase{"GrowsAShortBuffer", {"{|}"}, true, "abcdefghijklmnopq", {"abcdefghijklmnopq{|}"}},
};

INSTANTIATE_TEST_SUITE_P(Typing, TypingCases, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingFixture, TypingIntoALineOf998CharactersIsRefused) {
  Load({"{|}" + std::string(998, 'a')});
  // The Esc must be waiting before the key is typed, because the message asks for it.
  console.Feed("\x1b");
  TypeCharacter(ed, 'X');
  EXPECT_EQ(Dump(), Text{"{|}" + std::string(998, 'a')});
  EXPECT_EQ(W()->cursorCol, 1);
  EXPECT_TRUE(ed.input.ErrorShown);
  // The 42 characters are the message with its blanks on both sides; the rest of the row is not
  // compared.
  EXPECT_EQ(PromptRow().substr(0, 42), "  Line too long - Press <Esc> to continue ");
  ExpectConsistent();
}

TEST_F(EditingFixture, InsertAtTheEndOfA997CharacterLineStillFits) {
  Load({std::string(997, 'a') + "{|}"});
  TypeCharacter(ed, 'X');
  // The X lands in column 998, the last that can be typed into, and leaves the cursor in 999.
  EXPECT_EQ(LineLength(W()->curLine), 998);
  EXPECT_EQ(W()->cursorCol, 999);
  EXPECT_FALSE(ed.input.ErrorShown);
  TypeCharacter(ed, 'Y');  // column 999: dropped without a message
  EXPECT_EQ(LineLength(W()->curLine), 998);
  EXPECT_FALSE(ed.input.ErrorShown);
  ExpectConsistent();
}

TEST_F(EditingFixture, OverwriteAt998ReachesColumn999ThenDropsCharacters) {
  Load({"abc"});
  W()->insertMode = false;
  W()->cursorCol = 998;
  TypeCharacter(ed, 'X');
  EXPECT_EQ(W()->cursorCol, 999);
  // One character in column 998 takes the length from 3 to 998, with blanks in columns 4 to 997.
  EXPECT_EQ(LineLength(W()->curLine), 998);
  EXPECT_EQ(W()->curLine->text()[998], 'X');
  TypeCharacter(ed, 'Y');
  TypeCharacter(ed, 'Z');
  EXPECT_EQ(W()->cursorCol, 999);
  EXPECT_EQ(LineLength(W()->curLine), 998);
  EXPECT_FALSE(ed.input.ErrorShown);
  ExpectConsistent();
}

TEST_F(EditingFixture, InsertAtColumn999IsDropped) {
  Load({"abc"});
  W()->cursorCol = 999;
  // Cleared so that the last check can show that a dropped character does not count as a change.
  W()->modified = false;
  TypeCharacter(ed, 'X');
  EXPECT_EQ(Cells(W()->curLine), "abc");
  EXPECT_EQ(W()->cursorCol, 999);
  EXPECT_FALSE(W()->modified);
}

TEST_F(EditingFixture, MarkersAtAndBehindTheCursorMoveWithTheirCharacters) {
  Load({"ab{|}cd"});
  TextLine* line = W()->curLine;
  SetMarker(1, line, 2);  // before the cursor
  SetMarker(2, line, 3);  // at the cursor
  SetMarker(3, line, 4);  // behind it
  TypeCharacter(ed, 'X');
  EXPECT_EQ(ed.text.MarkerTable[1].col, 2);
  // Unlike a block mark, a marker at the cursor moves along with its character.
  EXPECT_EQ(ed.text.MarkerTable[2].col, 4);
  EXPECT_EQ(ed.text.MarkerTable[3].col, 5);
  ExpectConsistent();
}

TEST_F(EditingFixture, TypingShowsTheLineAtOnce) {
  Load({"first", "se{|}cond"});
  TypeCharacter(ed, 'X');
  // Both rows count from 1, so cursor row 1 is the first text row itself.
  int row = W()->firstTextRow + W()->cursorRow - 1;
  EXPECT_EQ(Row(row).substr(0, 8), "seXcond ");
  EXPECT_TRUE(ed.screen.RedrawNeeded);
  EXPECT_EQ(ed.screen.video.cursorCol, 4);
  EXPECT_EQ(ed.screen.video.cursorRow, row);
}

TEST_F(EditingFixture, TypingWhileStuffedKeysArePendingDrawsNothing) {
  Load({"first", "se{|}cond"});
  int row = W()->firstTextRow + W()->cursorRow - 1;
  std::string before = Row(row);
  // Keys still to come would change the line again, so the text is edited but the screen is left
  // alone.
  ed.input.StuffedKeyCount = 3;
  TypeCharacter(ed, 'X');
  EXPECT_EQ(Row(row), before);
  EXPECT_EQ(Dump(), (Text{"first", "seX{|}cond"}));
}

TEST_F(EditingFixture, HorizontalScrollFollowsTheTypedCursor) {
  Load({std::string(79, 'a') + "{|}"});
  TypeCharacter(ed, 'X');
  TypeCharacter(ed, 'Y');
  EXPECT_EQ(W()->cursorCol, 82);
  // The cursor starts in column 80 and reaches 82. With 80 columns on the screen the view must
  // begin at 3 to show it in the last one.
  EXPECT_EQ(W()->firstCol, 3);
}

TEST_F(EditingFixture, TogglesAreKeptPerWindow) {
  Load({"{|}"});
  // The starting values are read, not assumed, so the test holds for any default.
  bool insert = W()->insertMode;
  bool indent = W()->autoIndent;
  ToggleInsertMode(ed);
  EXPECT_EQ(W()->insertMode, !insert);
  EXPECT_EQ(W()->autoIndent, indent);
  ToggleAutoIndent(ed);
  EXPECT_EQ(W()->autoIndent, !indent);
  ToggleInsertMode(ed);
  ToggleAutoIndent(ed);
  EXPECT_EQ(W()->insertMode, insert);
  EXPECT_EQ(W()->autoIndent, indent);
}

}  // namespace
}  // namespace pellomar
