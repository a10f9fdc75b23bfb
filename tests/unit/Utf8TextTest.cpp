// UTF-8 texts on the in-memory console: the cells a line shows, where the
// cursor stands, and the bytes saved after editing; the kind a file is read
// as; and random files that go back to disk unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Glyphs.h"
#include "platform/Unicode.h"
#include "platform/Utf8Tally.h"
#include "support/KeyTableArea.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

constexpr uint8_t kGoToColumn = 19;
constexpr uint8_t kSwitchCharSet = 201;
constexpr uint8_t kReplace = 35;
constexpr uint8_t kUndeleteLine = 22;
constexpr uint8_t kRestoreLine = 23;
constexpr uint8_t kDeleteToEndOfLine = 31;
constexpr uint8_t kDeleteLine = 32;
constexpr uint8_t kUndoChange = 202;
constexpr uint8_t kRedoChange = 203;
constexpr uint8_t kSetMarker1 = 63;
constexpr uint8_t kJumpToMarker1 = 73;

// Keys in key notation, where a character beyond ASCII is typed as the
// terminal gives it: its PC character's key, or, for one with none, a typed
// character of its own. FeedText feeds them; TypeText runs them too.
void FeedText(TestEditor& t, const std::string& notation) {
  std::string keys;
  for (std::size_t at = 0; at < notation.size();) {
    char32_t cp = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(notation.data()) + at;
    const int n = DecodeUtf8(p, notation.size() - at, cp);
    if (n <= 1) {
      keys += notation[at++];
      continue;
    }
    const int pc = PcCharForUtf8Character(cp);
    if (pc >= 0) {
      static const char kHex[] = "0123456789ABCDEF";
      keys += std::string("<0x") + kHex[pc >> 4] + kHex[pc & 15] + ">";
    } else {
      t.Feed(keys);
      keys.clear();
      t.console.FeedTyped(notation.substr(at, static_cast<std::size_t>(n)));
    }
    at += static_cast<std::size_t>(n);
  }
  t.Feed(keys);
}

void TypeText(TestEditor& t, const std::string& notation) {
  FeedText(t, notation);
  t.Settle();
}

// A screen row as the characters it shows, in UTF-8: the characters of a
// cell of a UTF-8 text, otherwise the PC glyph of its byte; the second half
// of a wide character adds nothing. Trailing blanks are left off.
std::string RowText(const TestEditor& t, int row) {
  const VideoState& v = t.ed.screen.video;
  std::string text;
  for (int c = 0; c < v.ScreenColumns; ++c) {
    const Cell& cell = v.cells[static_cast<std::size_t>((row - 1) * v.ScreenColumns + c)];
    if (cell.wide == 2) continue;
    if (cell.text[0] != 0) {
      for (char32_t cp : cell.text)
        if (cp != 0) AppendUtf8(text, cp);
    } else if (cell.ch >= 0x20 && cell.ch < 0x7F) {
      text += static_cast<char>(cell.ch);
    } else {
      AppendUtf8(text, PcGlyph(cell.ch));
    }
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TestEditorSetup Utf8Setup(const ScratchDirectory& dir, std::vector<std::string> args = {"f.txt"}) {
  TestEditorSetup setup{.utf8Locale = true, .workDir = dir.path(), .args = std::move(args)};
  return WithKeys({{"<Alt-C>", kGoToColumn},
                   {"<Ctrl-O>c", kSwitchCharSet},
                   {"<Alt-A>", kReplace},
                   {"<Alt-U>", kUndeleteLine},
                   {"<Alt-L>", kRestoreLine},
                   {"<Alt-K>", kDeleteToEndOfLine},
                   {"<Alt-Y>", kDeleteLine},
                   {"<Alt-Z>", kUndoChange},
                   {"<Alt-R>", kRedoChange},
                   {"<Ctrl-K>1", kSetMarker1},
                   {"<Ctrl-J>1", kJumpToMarker1}},
                  setup);
}

// A PC text of f.txt on a UTF-8 locale, its prompts recorded.
TestEditorSetup PcSetup(const ScratchDirectory& dir) {
  TestEditorSetup setup = Utf8Setup(dir, {"--pc", "f.txt"});
  setup.recordPrompts = true;
  return setup;
}

// The attribute with its colours exchanged, as an invalid byte shows.
uint8_t Reversed(uint8_t attr) {
  return static_cast<uint8_t>(((attr << 4) & 0x70) | ((attr >> 4) & 0x07));
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct EditCase {
  const char* name;
  std::string file;   // the file opened (an LF text)
  std::string keys;   // typed after opening, F6 last
  std::string saved;  // the file afterwards
  int cursorCol;      // the cursor's display column afterwards (before F6)
  std::string row;    // the first text row afterwards; "-" = not looked at
};

const std::string k998Wide = Repeat("日", 499);  // the longest line read: 998 columns
// 500 columns of 2500 bytes: each an e with two marks over it.
const std::string k2500Bytes = Repeat("e\xCC\x81\xCC\x81", 500);

const EditCase kEditCases[] = {
    {"AsciiBehavesAsInAPcText", "abc\n", "<End>x", "abcx\n", 5, "abcx"},
    {"TypedLatinLetterGoesInAsUtf8", "Caf\n", "<End>é", "Café\n", 5, "Café"},
    {"BackspaceTakesTheWholeCharacter", "Café\n", "<End><Backspace>", "Caf\n", 4, "Caf"},
    {"CombiningMarkIsPartOfItsCell", "Cafe\xCC\x81 x\n", "<Right*3><Del>", "Caf x\n", 4, "Caf x"},
    {"CombiningMarkShowsOverItsBase", "Cafe\xCC\x81 x\n", "<End>", "Cafe\xCC\x81 x\n", 7,
     "Cafe\xCC\x81 x"},
    {"WideCharactersTakeTwoColumns", "日本語 text\n", "<Right>x", "日x本語 text\n", 4,
     "日x本語 text"},
    {"TypedWideCharacterWithNoPcCharacter", "ab\n", "<End>語", "ab語\n", 5, "ab語"},
    {"EmojiIsOneCellOfTwoColumns", "a😀b\n", "<End><Left><Left><Del>", "ab\n", 2, "ab"},
    {"InvalidByteIsACellOfItsOwn",
     "日本\xFF"
     "b\n",
     "<Right*2><Del>", "日本b\n", 5, "日本b"},
    {"InvalidByteIsWrittenBackUnchanged",
     "日本\xFF"
     "b\n",
     "<End>c",
     "日本\xFF"
     "bc\n",
     8,
     "日本\xC2\xA0"
     "bc"},
    // Overtyping counts columns: what follows keeps its columns.
    {"OvertypingAWideCharacter", "日本\n", "<Ins>x", "x 本\n", 2, "x 本"},
    {"OvertypingWithAWideCharacter", "abc\n", "<Ins>日", "日c\n", 3, "日c"},
    {"OvertypingAWideCharacterInTheMiddle", "日本語\n", "<Right><Ins>x", "日x 語\n", 4, "日x 語"},
    {"OvertypingANarrowCellAndHalfAWideOne", "a日b\n", "<Ins>語", "語 b\n", 3, "語 b"},
    {"OvertypingTwiceOverWideCharacters", "日本語\n", "<Ins>xy", "xy本語\n", 3, "xy本語"},
    {"OvertypingAtTheLineEnd", "ab\n", "<End><Ins>日", "ab日\n", 5, "ab日"},
    // A mark takes no column: typed in overwrite mode it goes over the
    // character before it and overtypes nothing.
    // A mark at the start of a line is a cell of its own: it takes a column.
    // A mark at the start of a line is a cell of its own (shown as a
    // stand-in): it takes a column.
    {"AMarkTypedAtTheStartOfAFullLineIsRefused", "a" + Repeat("日", 498) + "\n",
     "<Alt-A>a<Enter>xyz<Enter>n<Enter><Home>\xCC\x81<Wait><Esc>", "xyz" + Repeat("日", 498) + "\n",
     1, "-"},
    {"AMarkTypedAtTheStartOfALineTakesAColumn", "ab\n", "\xCC\x81<End>x",
     "\xCC\x81"
     "abx\n",
     5,
     "\xEF\xBF\xBD"
     "abx"},
    {"AMarkTypedInOverwriteModeOvertypesNothing", "eab\n", "<Right><Ins>\xCC\x81",
     "e\xCC\x81"
     "ab\n",
     2,
     "e\xCC\x81"
     "ab"},
    {"OvertypingTheLastWideCharacterOf998Columns", k998Wide + "\n", "<End><Left><Ins>x",
     Repeat("日", 498) + "x\n", 998, "-"},
    {"AWideCharacterIsNotOvertypedIntoColumn999", Repeat("日", 498) + "ab\n",
     "<End><Left><Ins>語<Wait><Esc>", Repeat("日", 498) + "ab\n", 998, "-"},
    {"AWideCharacterIsNotTypedIntoColumn999", "ab\n", "<Alt-C>998<Enter>語<Wait><Esc>", "ab\n", 998,
     "-"},
    {"OvertypingTheLastCharacterOfAReadLine", Repeat("日", 10) + "\n", "<End><Left><Ins>x",
     Repeat("日", 9) + "x\n", 20, "-"},
    {"OvertypingIsUndone", "日本語\n", "<Right><Ins>xy<Alt-Z>", "日本語\n", 3, "日本語"},
    // A character with no PC character is typed as a change of its own run.
    {"TypedWideCharacterIsUndone", "ab\n", "<End>語<Alt-Z>", "ab\n", 3, "ab"},
    {"TypedRunOfMixedCharactersIsUndoneWhole", "ab\n", "<End>é語x😀<Alt-Z>", "ab\n", 3, "ab"},
    // Insert next key takes a character typed as one of several bytes too.
    {"InsertNextKeyTakesAWideCharacter", "ab\n", "<End><Ctrl-Q>語x", "ab語x\n", 6, "ab語x"},
    {"InsertNextKeyStillTakesAControlByte", "ab\n", "<End><Ctrl-Q><Ctrl-A>語", "ab\x01語\n", 6,
     "-"},
    {"TypedWideCharacterIsRedone", "ab\n", "<End>x語<Alt-Z><Alt-R>", "abx語\n", 6, "abx語"},
    {"EnterSplitsBetweenCharacters", "日本\n", "<Right><Enter>", "日\n本\n", 1, "日"},
    {"CursorNeverStandsOnASecondHalf", "日本語\n", "<Alt-C>4<Enter>x", "日x本語\n", 4, "日x本語"},
    {"GoToColumnCountsDisplayColumns", "日本語\n", "<Alt-C>5<Enter>x", "日本x語\n", 6, "日本x語"},
    {"GoToColumnPastTheTextAfterWideCharacters", "日本\n", "<Alt-C>10<Enter>x", "日本     x\n", 11,
     "日本     x"},
    {"AMarkerOnAWideCharacterIsJumpedBackTo", "日本語\n", "<Right><Ctrl-K>1<End><Ctrl-J>1x",
     "日x本語\n", 4, "-"},
    // A marker beyond the text moves on with the bytes typed before it; the
    // cursor jumping to it stops at the last column.
    {"AMarkerPushedPastTheLastColumnIsJumpedToThere", "ab\n",
     "<Alt-C>999<Enter><Ctrl-K>1<Home>日<Ctrl-J>1", "日ab\n", 999, "-"},
    {"AMarkerPushedPastTheLastColumnKeepsTheCursorInTheLine", "ab\n",
     "<Alt-C>997<Enter><Ctrl-K>1<Home>日日<Ctrl-J>1x", "日日ab\n", 999, "-"},
    {"AMarkerIsShownOverAWideCharacter", "日本語\n", "<Right><Ctrl-K>1", "日本語\n", 3, "日1 語"},
    {"TabStopsAfterAWideCharacterAbove", "日本 x\nab\n", "<Down><Tab>y", "日本 x\n     yab\n", 7,
     "-"},
    // The cursor on a wide character in the last column scrolls the window
    // by one, to show it whole.
    {"AWideCharacterAtTheRightEdgeIsShownWhole", "a" + Repeat("日", 60) + "\n", "<Alt-C>81<Enter>",
     "a" + Repeat("日", 60) + "\n", 80, Repeat("日", 40)},
    // Tab's blanks keep a line within 998 columns, as in a PC text.
    {"TabDoesNotWidenALineOf998Columns", "a       b\n" + k998Wide + "\n", "<Down><Tab><Wait><Esc>",
     "a       b\n" + k998Wide + "\n", 1, "-"},
    {"TabWidensALineTo998Columns", "a   b\n" + Repeat("日", 497) + "\n", "<Down><Tab>",
     "a   b\n    " + Repeat("日", 497) + "\n", 5, "-"},
    {"TabStopsCountDisplayColumns", "ab  cd\n日\n", "<Down><End><Tab>x", "ab  cd\n日  x\n", 6, "-"},
    {"WordMovesOverLettersOfEveryScript", "héllo wörld 日本\n", "<Ctrl-Right><Ctrl-Right>x",
     "héllo wörld x日本\n", 14, "héllo wörld x日本"},
    {"WordLeftFromTheEnd", "héllo wörld\n", "<End><Ctrl-Left>x", "héllo xwörld\n", 8, "-"},
    {"DeleteWordTakesAWordOfAnyScript", "日本語 abc\n", "<Ctrl-T>", "abc\n", 1, "abc"},
    {"DeleteWordJoinsAtTheEnd", "日本\nx\n", "<End><Ctrl-T>", "日本x\n", 5, "日本x"},
    {"NothingIsTypedAtColumn999", k998Wide + "\n", "<End>y", k998Wide + "\n", 999, "-"},
    {"A999ColumnLineTakesNoMore", k998Wide + "\n", "<End><Left>x<End>y<Wait><Esc>",
     Repeat("日", 498) + "x日\n", 998, "-"},
    {"AWideCharacterDoesNotFitInColumn999", Repeat("日", 498) + "ab\n", "<End><Left>語<Wait><Esc>",
     Repeat("日", 498) + "ab\n", 998, "-"},
    {"SearchWithUFoldsEveryLetter", "x ÉTÉ été\n", "<F9>été<Enter>u<Enter>x", "x ÉTÉx été\n", 7,
     "x ÉTÉx été"},
    {"SearchWithoutUKeepsTheCase", "x ÉTÉ été\n", "<F9>été<Enter><Enter>x", "x ÉTÉ étéx\n", 11,
     "-"},
    {"SearchBackwardWithU", "été ÉTÉ x\n", "<End><F9>ÉTÉ<Enter>ub<Enter>x", "été xÉTÉ x\n", 6, "-"},
    {"SearchWithWTakesWholeWords", "étés été\n", "<F9>été<Enter>w<Enter>x", "étés étéx\n", 10, "-"},
    {"AMatchNeverEndsInsideACell", "e\xCC\x81 e\n", "<F9>e<Enter><Enter>x", "e\xCC\x81 ex\n", 5,
     "-"},
    // A stray continuation byte after a whole character is a cell of its own
    // (found by the fuzz target of the cell view).
    {"AMatchMayEndBeforeAStrayByte",
     "a é\xAC"
     "b éé é\n",
     "<F9>é<Enter><Enter>x",
     "a éx\xAC"
     "b éé é\n",
     5, "-"},
    // R: the expression works on characters; an invalid byte is none.
    {"RDotTakesAWholeCharacter", "aéb\n", "<F9>a.b<Enter>r<Enter>x", "aébx\n", 5, "-"},
    {"RWithUFoldsEveryLetter", "x ÉTÉ\n", "<F9>é.é<Enter>ru<Enter>x", "x ÉTÉx\n", 7, "-"},
    {"RAnInvalidByteIsNoCharacter",
     "a\xFF"
     "b aéb é\n",
     "<F9>a.b<Enter>r<Enter>x",
     "a\xFF"
     "b aébx é\n",
     9, "-"},
    {"RAMatchNeverEndsInsideACell", "e\xCC\x81 e\n", "<F9>e<Enter>r<Enter>x", "e\xCC\x81 ex\n", 5,
     "-"},
    {"RAnEmptyMatchStaysBetweenCells", "éa\n", "<F9>x*<Enter>r<Enter>x", "éxa\n", 3, "-"},
    {"RBackwardByCharacters", "é1 è22 x\n", "<End><F9>[èé][0-9]+<Enter>rb<Enter>x", "é1 xè22 x\n",
     5, "-"},
    {"RReplaceSwapsGroupsOfAccentedWords", "café crème\n",
     "<Alt-A>([a-zé]+) ([a-zè]+)<Enter>\\2 \\1<Enter>rn<Enter>", "crème café\n", 11, "-"},
    {"ReplaceCountsDisplayColumns", "日本 café\n", "<Alt-A>café<Enter>tea<Enter>n<Enter>x",
     "日本 teax\n", 10, "日本 teax"},
    {"ReplaceMakesALineOf999Columns", "a" + Repeat("日", 498) + "\n",
     "<Alt-A>a<Enter>xyz<Enter>n<Enter>", "xyz" + Repeat("日", 498) + "\n", 4, "-"},
    {"ReplaceRefusesALineOf1000Columns", "a" + Repeat("日", 498) + "\n",
     "<Alt-A>a<Enter>wxyz<Enter>n<Enter><Wait><Esc>", "a" + Repeat("日", 498) + "\n", 4, "-"},
    {"ReplaceAllStopsAtTheLimit", "ab" + Repeat("日", 497) + "bb\n",
     "<Alt-A>b<Enter>xy<Enter>gn<Enter><Wait><Esc>", "axy" + Repeat("日", 497) + "bb\n", 999, "-"},
    {"ReplaceAllWithU", "Éa éa\n", "<Alt-A>éA<Enter>ü<Enter>gnu<Enter>", "ü ü\n", 1, "-"},
    // The search and replace prompts hold UTF-8, edited by cells.
    {"SearchForWideCharacters", "ab 日本語 日本\n", "<F9>日本<Enter><Enter>x", "ab 日本x語 日本\n",
     9, "ab 日本x語 日本"},
    {"SearchForAnEmoji", "a 😀b 😀\n", "<F9>😀<Enter><Enter>x", "a 😀xb 😀\n", 6, "a 😀xb 😀"},
    {"SearchWithUForALetterWithNoPcCharacter", "x Ő ő\n", "<F9>ő<Enter>u<Enter>x", "x Őx ő\n", 5,
     "-"},
    {"PromptBackspaceTakesAWideCharacter", "日本 日語\n", "<F9>日本<Backspace>語<Enter><Enter>x",
     "日本 日語x\n", 11, "-"},
    {"PromptBackspaceTakesAMarkWithItsBase", "xa ea\n", "<F9>e\xCC\x81<Backspace>a<Enter><Enter>x",
     "xax ea\n", 4, "-"},
    {"PromptCursorMovesByCells", "日本語 x\n", "<F9>日語<Left>本<Right><Enter><Enter>x",
     "日本語x x\n", 8, "-"},
    {"PromptDelTakesACell", "本語\n", "<F9>日本語<Home><Del><Enter><Enter>x", "本語x\n", 6, "-"},
    {"PromptWordLeftByCells", "a語 b\n", "<F9>語 日本<Ctrl-Left><Ctrl-End>b<Enter><Enter>x",
     "a語 bx\n", 7, "-"},
    // The field after " Search for: " holds 67 columns: 33 wide characters.
    {"PromptHoldsItsColumnsOfWideCharacters", Repeat("日", 40) + "\n",
     "<F9>" + Repeat("日", 40) + "<Enter><Enter>x", Repeat("日", 33) + "x" + Repeat("日", 7) + "\n",
     68, "-"},
    {"ReplaceWithWideCharacters", "tea x\n", "<Alt-A>tea<Enter>日本😀<Enter>n<Enter>x", "日本😀x x\n",
     8, "日本😀x x"},
    // A block deleted over lines leaves the lines unjoined where the join
    // would pass 999 columns, as in a PC text.
    {"BlockDeleteDoesNotJoinPast999Columns",
     Repeat("日", 400) + "ab\nx\ncd" + Repeat("日", 300) + "\n",
     "<Alt-C>801<Enter><F5><Down><Down><Alt-C>3<Enter><Alt-F5><F3><Wait><Esc>",
     Repeat("日", 400) + "\n" + Repeat("日", 300) + "\n", 801, "-"},
    {"BlockDeleteLeftUnjoinedIsUndone", Repeat("a", 800) + "ab\nx\ncd" + Repeat("a", 300) + "\n",
     "<Alt-C>801<Enter><F5><Down><Down><Alt-C>3<Enter><Alt-F5><F3><Wait><Esc><Wait><Alt-Z>",
     Repeat("a", 800) + "ab\nx\ncd" + Repeat("a", 300) + "\n", 3, "-"},
    {"BlockCopyWithinAUtf8Text", "日本x\n", "<F5><Right><Alt-F5><End><F2>", "日本x日\n", 6,
     "日本x日"},
    {"SwitchingToPcKeepsTheCursorInColumn999", Repeat("é", 499) + "\n",
     "<Alt-C>900<Enter><Ctrl-O>c", Repeat("é", 499) + "\n", 999, "-"},
    {"WordRightOverAWordEndingInColumn999OfALineSwitchedToPcStopsThere",
     Repeat("é", 495) + "xxxxxxxxx\n", "<Ctrl-O>c<Ctrl-Right><Ctrl-Right>",
     Repeat("é", 495) + "xxxxxxxxx\n", 999, "-"},
    {"ALineOfMoreThan999BytesKeepsTheTextUtf8", Repeat("é", 500) + "\n", "<End><Ctrl-O>cx",
     Repeat("é", 500) + "x\n", 502, "-"},
    {"RestoreLineBringsBackALongLine", k2500Bytes + "\n", "<End>xyz<Home>a<Alt-L>",
     k2500Bytes + "\n", 1, "-"},
    {"RestoreLineBringsBackALineOf3990Bytes", Repeat("e\xCC\x81\xCC\x81\xCC\x81", 570) + "\n",
     "<End>x<Alt-L>", Repeat("e\xCC\x81\xCC\x81\xCC\x81", 570) + "\n", 1, "-"},
    {"RestoreLineOfALongLineIsUndone", k2500Bytes + "\n", "<End>xyz<Alt-L><Alt-Z>",
     k2500Bytes + "xyz\n", 504, "-"},
    {"RestoreLineOfALongLineIsRedone", k2500Bytes + "\n", "<End>xyz<Alt-L><Alt-Z><Alt-R>",
     k2500Bytes + "\n", 1, "-"},
    {"TypingFarIntoALongLineIsUndone", k2500Bytes + "\n", "<End>x<Alt-Z>", k2500Bytes + "\n", 501,
     "-"},
    {"DeletingALongLineEndIsUndone", "ab" + k2500Bytes + "\n", "<Right><Alt-K><Alt-Z>",
     "ab" + k2500Bytes + "\n", 2, "-"},
    {"ALongerLineIsReadAsLinesOf998Columns", k998Wide + "語x\n", "", k998Wide + "\n語x\n", 1, "-"},
};

class Utf8Edits : public ::testing::TestWithParam<EditCase> {};

TEST_P(Utf8Edits, ShowTheCellsAndSaveTheBytes) {
  const EditCase& c = GetParam();
  ScratchDirectory dir;
  dir.Put("f.txt", c.file);
  TestEditor t(Utf8Setup(dir));
  ASSERT_EQ(t.Window()->charSet, CharSet::Utf8);
  TypeText(t, c.keys);
  EXPECT_EQ(t.Window()->cursorCol, c.cursorCol);
  if (c.row != "-") {
    EXPECT_EQ(RowText(t, t.Window()->firstTextRow), c.row);
  }
  // A line cut as it was read makes the text not the whole file: the save asks.
  t.Type(t.Window()->partialText ? "<F6>y" : "<F6>");
  EXPECT_EQ(dir.Get("f.txt"), c.saved);
}

// A faulty expression's column counts the prompt's characters, not the
// bytes they take in a UTF-8 text.
TEST(Utf8Text, AFaultyExpressionGivesItsColumnInCharacters) {
  ScratchDirectory dir;
  dir.Put("f.txt", "ab\n");
  TestEditor t(Utf8Setup(dir));
  TypeText(t, "<F9>éé(<Enter>r<Enter>");
  EXPECT_EQ(t.PromptRow().rfind("  Invalid expression at column 4: missing closing parenthesis", 0),
            0u)
      << t.PromptRow();
}

TEST(Utf8Text, ALineCutAtReadMakesTheTextNotTheWholeFile) {
  ScratchDirectory dir;
  dir.Put("f.txt", Repeat("日", 500) + "\n");  // 1000 columns, 1500 bytes
  TestEditor t(Utf8Setup(dir));
  EXPECT_TRUE(t.Window()->partialText);
  EXPECT_EQ(LineLength(FirstLineOf(t.Window()->curLine)), 499 * 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Edits, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Text, AnInvalidByteShowsItsPcGlyphInReversedColours) {
  ScratchDirectory dir;
  dir.Put("f.txt",
          "日本\xFF"
          "b\n");
  TestEditor t(Utf8Setup(dir));
  const int row = t.Window()->firstTextRow;
  EXPECT_EQ(t.Attr(row, 5), Reversed(t.Attr(row, 1)));
  EXPECT_EQ(t.Attr(row, 6), t.Attr(row, 1));
}

TEST(Utf8Text, AWideCharacterScrolledHalfOffShowsABlank) {
  ScratchDirectory dir;
  dir.Put("f.txt", Repeat("日", 60) + "\n");
  TestEditor t(Utf8Setup(dir));
  t.Type("<End>");  // column 121: the window scrolls
  const int first = t.Window()->firstCol;
  ASSERT_GT(first, 1);
  const std::string row = RowText(t, t.Window()->firstTextRow);
  // Column first is a character's first half when first is odd.
  EXPECT_EQ(row.substr(0, 1) == " ", first % 2 == 0) << row;
}

// Between a UTF-8 text (a.txt, the first window) and a PC text (b.txt, the
// second, current at the start), or the reverse: blocks copied and moved,
// files read into a text (F7) and blocks written convert where the kinds
// differ, and undo takes a converting change back exactly.
struct BetweenCase {
  const char* name;
  std::string a, b;  // the files of the two windows (LF texts)
  bool pcFirst;      // a.txt is the PC text, b.txt the UTF-8 text
  std::string keys;  // typed in the second window at the start
  std::string savedA, savedB;
  std::string row;         // the current window's first row afterwards ("-": not looked at)
  std::string notice;      // shown on the prompt line ("" = none looked for)
  std::string other = {};  // c.txt: read by F7, or what the block was written to
  std::string written = {};
};

// From the second window: to the first window's line 1, column 2, mark the
// block up to the cursor's position after `span`, and come back.
std::string MarkInFirst(const std::string& span) {
  return "<Alt-N><Home><Right><F5>" + span + "<Alt-F5><Alt-N>";
}

const std::string k997Wide = Repeat("日", 498) + "a";

const BetweenCase kBetweenCases[] = {
    {"CopyUtf8ToPcGivesPcCharactersAndQuestionMarks", "xé日z\n", "ab\n", false,
     MarkInFirst("<Right*2>") + "<End><F2>", "xé日z\n", "ab\x82?\n", "abé?",
     " 1 characters without a PC character became ?"},
    {"CopyPcToUtf8GivesTheGlyphs", "x\x82\xC4\xB3z\n", "ab\n", true,
     MarkInFirst("<Right*3>") + "<End><F2>", "x\x82\xC4\xB3z\n", "abé─│\n", "abé─│", ""},
    {"ControlBytesStayAsTheyAre",
     "x\x01\x7F"
     "z\n",
     "ab\n", true, MarkInFirst("<Right*2>") + "<End><F2>", "x\x01\x7Fz\n", "ab\x01\x7F\n", "-", ""},
    {"AnInvalidByteBecomesThePcCharacterItShows",
     "xé\xFF"
     "z\n",
     "ab\n", false, MarkInFirst("<Right*2>") + "<End><F2>", "xé\xFFz\n", "ab\x82\xFF\n", "-", ""},
    {"CopyOfLinesUtf8ToPc", "xé\n日y\n", "ab\n", false,
     MarkInFirst("<Down><Home><Right>") + "<End><F2>", "xé\n日y\n", "ab\x82\n?\n", "-",
     " 1 characters without a PC character became ?"},
    {"MoveOfLinesUtf8ToPc", "xé\n日y\n", "ab\n", false,
     MarkInFirst("<Down><Home><Right>") + "<End><Ctrl-K><Ctrl-V>", "xy\n", "ab\x82\n?\n", "-",
     " 1 characters without a PC character became ?"},
    {"MoveInOneLinePcToUtf8", "x\x82\xDBz\n", "ab\n", true,
     MarkInFirst("<Right*2>") + "<Home><Ctrl-K><Ctrl-V>", "xz\n", "é█ab\n", "é█ab", ""},
    {"UndoOfAConvertingCopy", "xé日z\n", "ab\n", false,
     MarkInFirst("<Right*2>") + "<End><F2><Alt-Z>", "xé日z\n", "ab\n", "ab", ""},
    {"RedoOfAConvertingCopy", "xé日z\n", "ab\n", false,
     MarkInFirst("<Right*2>") + "<End><F2><Alt-Z><Alt-Y>", "xé日z\n", "ab\x82?\n", "abé?", ""},
    {"UndoOfAConvertingMoveInBothTexts", "xé\n日y\n", "ab\n", false,
     MarkInFirst("<Down><Home><Right>") + "<End><Ctrl-K><Ctrl-V><Alt-Z><Alt-N><Alt-Z><Alt-N>",
     "xé\n日y\n", "ab\n", "ab", ""},
    {"RedoOfAConvertingMove", "xé\n日y\n", "ab\n", false,
     MarkInFirst("<Down><Home><Right>") + "<End><Ctrl-K><Ctrl-V><Alt-Z><Alt-Y>", "xy\n",
     "ab\x82\n?\n", "-", ""},
    {"RedoOfAConvertingMoveInBothTexts", "xé\n日y\n", "ab\n", false,
     MarkInFirst("<Down><Home><Right>") +
         "<End><Ctrl-K><Ctrl-V><Alt-Z><Alt-N><Alt-Z><Alt-Y><Alt-N><Alt-Y>",
     "xy\n", "ab\x82\n?\n", "-", ""},
    // A PC line of 500 box characters is 1500 bytes in a UTF-8 text.
    {"UndoOfALongConvertedLine", Repeat("\xC4", 500) + "\n", "ab\n", true,
     "<Alt-N><Home><F5><Down><Alt-F5><Alt-N><Home><F2><Alt-Z>", Repeat("\xC4", 500) + "\n", "ab\n",
     "ab", ""},
    {"ALongConvertedLineIsCopiedWhole", Repeat("\xC4", 500) + "\n", "ab\n", true,
     "<Alt-N><Home><F5><Down><Alt-F5><Alt-N><Home><F2>", Repeat("\xC4", 500) + "\n",
     Repeat("─", 500) + "\nab\n", "-", ""},
    {"ReadingAUtf8FileIntoAPcText", "x\n", "ab\n", false, "<F7>c.txt<Enter>", "x\n", "\x82?\nab\n",
     "é?", " 1 characters without a PC character became ?", "é日\n"},
    {"AReadLineTooLongOnceConvertedIsCut", "x\n", "ab\n", false, "<F7>c.txt<Enter>", "x\n",
     Repeat("e?", 499) + "\n" + Repeat("e?", 101) + "\nab\n", "-",
     " 600 characters without a PC character became ?", Repeat("e\xCC\x81", 600) + "\n"},
    {"ReadingAPcFileIntoAUtf8Text", "x\n", "ab\n", true, "<F7>c.txt<Enter>", "x\n",
     "caf\xC3\xA9 \xE2\x94\x82\nab\n", "café │", "", "caf\x82 \xB3\n"},
    {"ReadingAUtf8FileIntoAUtf8TextKeepsItsBytes", "x\n", "ab\n", true, "<F7>c.txt<Enter>", "x\n",
     "é日\xFF\nab\n", "-", "", "é日\xFF\n"},
    {"AWrittenBlockKeepsTheBytesOfItsText", "xé日z\n", "ab\n", false,
     MarkInFirst("<Right*2>") + "<Ctrl-K>wc.txt<Enter>", "xé日z\n", "ab\n", "-", "", "", "é日"},
    {"UndoOfAConvertingRead", "x\n", "ab\n", false, "<F7>c.txt<Enter><Alt-Z>", "x\n", "ab\n", "ab",
     "", "é日\n"},
    // 600 columns of a letter with a mark over it are 1200 PC characters.
    {"CopyOfTooManyCharactersForAPcLineIsRefused", Repeat("e\xCC\x81", 600) + "\n", "ab\n", false,
     "<Alt-N><Home><F5><Down><Alt-F5><Alt-N><End><F2><Wait><Esc>", Repeat("e\xCC\x81", 600) + "\n",
     "ab\n", "ab", "  Line too long"},
    {"MoveOfTooManyCharactersForAPcLineIsRefused", Repeat("e\xCC\x81", 600) + "\n", "ab\n", false,
     "<Alt-N><Home><F5><Down><Alt-F5><Alt-N><End><Ctrl-K><Ctrl-V><Wait><Esc>",
     Repeat("e\xCC\x81", 600) + "\n", "ab\n", "ab", "  Line too long"},
    // A UTF-8 line keeps to 999 display columns, as a PC line to 999 bytes.
    {"CopyPassing999ColumnsIsRefused", "x\n", k997Wide + "\n日日\n", true,
     "<Down><F5><End><Alt-F5><Up><End><F2><Wait><Esc>", "x\n", k997Wide + "\n日日\n日日\n", "-",
     "  Line too long"},
    {"CopyInOneLinePassing999ColumnsIsRefused", "x\n", k997Wide + "\n", true,
     "<F5><Right*2><Alt-F5><End><F2><Wait><Esc>", "x\n", k997Wide + "\n", "-", "  Line too long"},
    {"CopyUpTo999ColumnsIsMade", "x\n", Repeat("日", 498) + "\nab\n", true,
     "<Down><F5><End><Alt-F5><Up><End><F2>", "x\n", Repeat("日", 498) + "ab\nab\n", "-", ""},
    {"MovePassing999ColumnsIsRefused", "x\n", k997Wide + "\n日日\n", true,
     "<Down><F5><End><Alt-F5><Up><End><Ctrl-K><Ctrl-V><Wait><Esc>", "x\n", k997Wide + "\n日日\n\n",
     "-", "  Line too long"},
};

class BetweenTexts : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(BetweenTexts, ConvertWhereTheKindsDiffer) {
  const BetweenCase& c = GetParam();
  ScratchDirectory dir;
  dir.Put("a.txt", c.a);
  dir.Put("b.txt", c.b);
  if (!c.other.empty()) dir.Put("c.txt", c.other);
  const char* first = c.pcFirst ? "--pc" : "--utf8";
  const char* second = c.pcFirst ? "--utf8" : "--pc";
  TestEditorSetup setup{.utf8Locale = true,
                        .workDir = dir.path(),
                        .args = {first, "a.txt", second, "b.txt"},
                        .recordPrompts = true};
  TestEditor t(WithKeys({{"<Alt-N>", 49}, {"<Alt-Z>", 202}, {"<Alt-Y>", 203}}, setup));
  ASSERT_EQ(t.Window()->charSet, c.pcFirst ? CharSet::Utf8 : CharSet::Pc);
  TypeText(t, c.keys);
  EXPECT_FALSE(t.Waiting()) << t.PromptRow();
  if (c.row != "-") {
    EXPECT_EQ(RowText(t, t.Window()->firstTextRow), c.row);
  }
  if (!c.notice.empty()) {
    EXPECT_TRUE(t.Showed(c.notice)) << c.notice;
  }
  t.Type("<F6><Alt-N><F6>");
  EXPECT_EQ(dir.Get("a.txt"), c.savedA);
  EXPECT_EQ(dir.Get("b.txt"), c.savedB);
  if (!c.written.empty()) {
    EXPECT_EQ(dir.Get("c.txt"), c.written);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BetweenTexts, ::testing::ValuesIn(kBetweenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The key list shows in the kind of the text it is called from.
TEST(Utf8Text, TheKeyListShowsInTheKindOfTheText) {
  for (const char* kind : {"--pc", "--utf8"}) {
    ScratchDirectory dir;
    TestEditorSetup setup{.utf8Locale = true, .workDir = dir.path(), .args = {kind, "f.txt"}};
    setup.options.keySource = "clés日.keys";
    TestEditor t(WithKeys({{"<F1>", 200}}, setup));
    t.Type("<F1>");
    ASSERT_TRUE(t.Waiting());
    const bool pc = std::string(kind) == "--pc";
    EXPECT_EQ(RowText(t, 3), pc ? "Keys from clés?.keys" : "Keys from clés日.keys") << kind;
  }
}

// The count of characters and invalid bytes the kind of a file is told by,
// taken in pieces of every size, is the strict decoder's over the whole
// bytes: random mixes of ASCII runs (long enough for the vector check's
// blocks), characters of two to four bytes, forms the decoder refuses and
// characters left unfinished, some bytes then changed at random.
TEST(Utf8Tally, CountsAsTheDecoderWhateverThePieces) {
  const char* const valid[] = {"a",
                               "abcdefghijklmnopqrstuvwxyz0123456789",
                               "\n",
                               "é",
                               "日",
                               "\xF0\x9F\x98\x80",
                               "\xE0\xA0\x80",
                               "\xED\x9F\xBF",
                               "\xF4\x8F\xBF\xBF"};
  const char* const faults[] = {"\xC0\x80",
                                "\xE0\x80\x80",
                                "\xED\xA0\x80",
                                "\xF0\x80\x80\x80",
                                "\xF4\x90\x80\x80",
                                "\xF5\x80\x80\x80",
                                "\xFF",
                                "\x80",
                                "\xC2",
                                "\xE6\x97",
                                "\xF0\x9F\x98",
                                "\xC3\xA9\xA9"};
  std::mt19937 random(7);
  // Every piece at every place in a long ASCII run, then random mixes.
  std::vector<std::string> texts;
  for (const char* const* set : {valid, faults}) {
    for (std::size_t k = 0; k < (set == valid ? std::size(valid) : std::size(faults)); ++k) {
      for (int at = 0; at < 260; ++at) {
        texts.push_back(std::string(static_cast<std::size_t>(at), 'x') + set[k] +
                        std::string(300, 'y'));
      }
    }
  }
  for (int round = 0; round < 4000; ++round) {
    // Valid bytes, mostly ASCII or not, with no fault, one, or many.
    std::string bytes;
    const bool mostlyAscii = round % 2 == 0;
    const int kind = round % 3;
    const int n = static_cast<int>(random() % 60);
    const int faultAt = static_cast<int>(random() % (n + 1));
    for (int i = 0; i <= n; ++i) {
      if ((kind == 1 && i == faultAt) || (kind == 2 && random() % 4 == 0)) {
        bytes += faults[random() % std::size(faults)];
      }
      if (i < n) bytes += valid[mostlyAscii && random() % 3 != 0 ? 1 : random() % std::size(valid)];
    }
    if (round % 7 == 0) {
      for (char& c : bytes) {
        if (random() % 50 == 0) c = static_cast<char>(random());
      }
    }
    texts.push_back(bytes);
  }
  for (std::size_t round = 0; round < texts.size(); ++round) {
    const std::string& bytes = texts[round];
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int64_t characters = 0;
    int64_t invalid = 0;
    for (std::size_t at = 0; at < bytes.size();) {
      char32_t cp = 0;
      const int n = data[at] < 0x80 ? 1 : DecodeUtf8(data + at, bytes.size() - at, cp);
      if (n == 0) ++invalid;
      if (n > 1) ++characters;
      at += n == 0 ? 1 : static_cast<std::size_t>(n);
    }
    // Whole, and in pieces of at most 1 to 70 bytes.
    for (const std::size_t most : {bytes.size(), 1 + random() % 70}) {
      Utf8Tally tally;
      for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n =
            std::min(bytes.size() - at, 1 + random() % std::max<std::size_t>(most, 1));
        tally.Count(data + at, n);
        at += n;
      }
      ASSERT_EQ(tally.characters(), characters) << round << " " << most;
      ASSERT_EQ(tally.invalid(), invalid) << round << " " << most;
    }
  }
}

struct KindCase {
  const char* name;
  std::string file;
  bool utf8Locale;
  std::vector<std::string> args;
  CharSet kind;
};

const KindCase kKindCases[] = {
    {"AsciiIsUtf8OnAUtf8Locale", "plain\n", true, {"f.txt"}, CharSet::Utf8},
    {"ValidUtf8", "Café crème\n", true, {"f.txt"}, CharSet::Utf8},
    {"MoreCharactersThanInvalidBytes", "Café crème \xFF\n", true, {"f.txt"}, CharSet::Utf8},
    {"Latin1IsAPcText", "caf\xE9 cr\xE8me\n", true, {"f.txt"}, CharSet::Pc},
    {"EveryFileIsPcOnAnotherLocale", "Café\n", false, {"f.txt"}, CharSet::Pc},
    {"PcForced", "Café\n", true, {"--pc", "f.txt"}, CharSet::Pc},
    {"Utf8Forced", "caf\xE9\n", true, {"--utf8", "f.txt"}, CharSet::Utf8},
    {"NewFileOnAUtf8Locale", "", true, {"new.txt"}, CharSet::Utf8},
    {"NoNameOnAUtf8Locale", "", true, {}, CharSet::Utf8},
    {"NoNameOnAnotherLocale", "", false, {}, CharSet::Pc},
};

class TextKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(TextKinds, AreDecidedByTheLocaleTheBytesAndTheCommandLine) {
  const KindCase& c = GetParam();
  ScratchDirectory dir;
  dir.Put("f.txt", c.file);
  TestEditorSetup setup = Utf8Setup(dir, c.args);
  setup.utf8Locale = c.utf8Locale;
  TestEditor t(setup);
  EXPECT_EQ(t.Window()->charSet, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Text, TheSwitchChangesTheKindAndNoByte) {
  ScratchDirectory dir;
  dir.Put("f.txt", "Café\n");
  TestEditorSetup setup = Utf8Setup(dir);
  setup.recordPrompts = true;
  TestEditor t(setup);
  t.Type("<End>");
  ASSERT_EQ(t.Window()->cursorCol, 5);
  t.Type("<Ctrl-O>c");
  EXPECT_EQ(t.Window()->charSet, CharSet::Pc);
  EXPECT_TRUE(t.Showed(" PC text"));
  EXPECT_EQ(t.Window()->cursorCol, 6);  // on the same byte, after é's two
  EXPECT_EQ(RowText(t, t.Window()->firstTextRow), "Caf├⌐");
  t.Type("<Ctrl-O>c");
  EXPECT_EQ(t.Window()->charSet, CharSet::Utf8);
  EXPECT_TRUE(t.Showed(" UTF-8 text"));
  EXPECT_EQ(t.Window()->cursorCol, 5);
  EXPECT_FALSE(t.Window()->modified);
  t.Type("<F6>");
  EXPECT_EQ(dir.Get("f.txt"), "Café\n");
}

// A PC text holds no line of more than 999 bytes: not by the switch, not by
// a line that was longer, not by undeleting a line of a UTF-8 text.
TEST(Utf8Text, ALineTooLongForAPcTextStaysOutOfOne) {
  ScratchDirectory dir;
  dir.Put("f.txt", Repeat("é", 500) + "\nab\n");
  TestEditorSetup setup = Utf8Setup(dir);
  setup.recordPrompts = true;
  TestEditor t(setup);
  t.Type("<Ctrl-O>c");
  EXPECT_TRUE(t.Showed(" Line too long for a PC text"));
  EXPECT_EQ(t.Window()->charSet, CharSet::Utf8);
  t.Type("<End><Backspace><Ctrl-O>c");  // 998 bytes
  ASSERT_EQ(t.Window()->charSet, CharSet::Pc);
  // Its history, made while it was a UTF-8 text, went with the switch.
  t.Type("<Alt-Z>");
  EXPECT_TRUE(t.Showed(" Nothing to undo"));
  EXPECT_EQ(LineLength(t.Window()->curLine), 998);
  t.Type("<Home>x<Wait><Esc>");  // as on any PC line of 998 characters
  EXPECT_TRUE(t.Showed("  Line too long"));
  EXPECT_EQ(LineLength(t.Window()->curLine), 998);
  t.Type("<Ctrl-O>c");
  TypeText(t, "<End>éé<Alt-Y><Ctrl-O>c");
  ASSERT_EQ(t.Window()->charSet, CharSet::Pc);
  t.console.ForgetPromptsShown();
  t.Type("<Alt-U><Wait><Esc>");
  EXPECT_TRUE(t.Showed(" Line too long for a PC text"));
  t.Type("<F6>");
  EXPECT_EQ(dir.Get("f.txt"), "ab\n");
}

TEST(Utf8Text, APcTextRefusesATypedCharacterWithoutAPcCharacter) {
  ScratchDirectory dir;
  dir.Put("f.txt", "ab\n");
  const TestEditorSetup setup = PcSetup(dir);
  TestEditor t(setup);
  TypeText(t, "<End>語é<Ctrl-Q>語<Ctrl-Q>é");
  EXPECT_TRUE(t.Showed(" Character not in the PC character set"));
  t.Type("<F6>");
  EXPECT_EQ(dir.Get("f.txt"), "ab\x82\x82\n");
}

// The search prompt of a UTF-8 text shows its cells as the text does, and
// offers the last search text so.
TEST(Utf8Text, ThePromptShowsCells) {
  ScratchDirectory dir;
  dir.Put("f.txt", "ab 日本\n");
  {
    TestEditor t(Utf8Setup(dir));
    FeedText(t, "<F9>日本é");
    t.console.FeedPaste("e\xCC\x81\xFF\n");
    t.Feed("<Left><Left>");
    t.Settle();
    const int row = t.ed.screen.video.PromptRow;
    EXPECT_EQ(RowText(t, row), " Search for: 日本ée\xCC\x81\xC2\xA0");
    EXPECT_EQ(t.ed.screen.video.cursorCol, 19);
    // The invalid byte in reversed colours.
    EXPECT_EQ(t.Attr(row, 20), Reversed(t.Attr(row, 1)));
  }
  TestEditor t(Utf8Setup(dir));
  TypeText(t, "<F9>日本<Enter><Enter><F9>");
  EXPECT_EQ(RowText(t, t.ed.screen.video.PromptRow), " Search for: 日本");
  EXPECT_EQ(t.ed.screen.video.cursorCol, 18);
}

// In a PC text the prompt keeps PC characters: a character the PC set lacks
// is refused with the notice, and the prompt is back at the next key.
TEST(Utf8Text, APcTextsPromptRefusesACharacterWithoutAPcCharacter) {
  ScratchDirectory dir;
  dir.Put("f.txt", "caf\x82 x\n");
  const TestEditorSetup setup = PcSetup(dir);
  {
    TestEditor t(setup);
    TypeText(t, "<F9>é語 ");
    EXPECT_TRUE(t.Showed(" Character not in the PC character set"));
    EXPECT_EQ(RowText(t, t.ed.screen.video.PromptRow), " Search for: é");
    EXPECT_EQ(t.ed.screen.video.cursorCol, 16);
  }
  {
    // A paste says how many of its characters became "?".
    TestEditor t(setup);
    FeedText(t, "<F9>");
    t.console.FeedPaste("é語");
    t.Settle();
    EXPECT_TRUE(t.Showed(" 1 characters without a PC character became ?"));
  }
  TestEditor t(setup);
  TypeText(t, "<F9>é語<Enter><Enter>x<F6>");
  EXPECT_EQ(dir.Get("f.txt"), "caf\x82x x\n");
}

// The prompt's keys in a PC text go by bytes, as they always have.
TEST(Utf8Text, APcTextsPromptKeepsItsKeys) {
  struct Case {
    std::string file, keys, saved;
  };
  const Case cases[] = {
      {"caf\x82 x\n", "<F9>é<Backspace>f<Enter><Enter>x", "cafx\x82 x\n"},
      {"ab\x82\x83\n", "<F9>bâ<Left>é<Right><Enter><Enter>x", "ab\x82\x83x\n"},
      {"ab\x82\x83\n", "<F9>béâ<Home><Del><Ctrl-Right><Enter><Enter>x", "ab\x82\x83x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScratchDirectory dir;
    dir.Put("f.txt", c.file);
    TestEditor t(PcSetup(dir));
    TypeText(t, c.keys + "<F6>");
    EXPECT_EQ(dir.Get("f.txt"), c.saved);
  }
}

// A remembered search text goes to a text of the other kind converted: PC
// characters as their UTF-8; UTF-8 characters only where the PC set has
// them all (else a repeat says so, and the prompt offers nothing).
TEST(Utf8Text, ARememberedSearchTextIsUsedInTheOtherKindOfText) {
  ScratchDirectory dir;
  dir.Put("f.txt", "caf\x82 x café 日本\n");
  const TestEditorSetup setup = PcSetup(dir);
  TestEditor t(setup);
  TypeText(t, "<F9>é<Enter><Enter><Ctrl-O>c<Alt-F9>!<F6>");
  EXPECT_EQ(t.Window()->charSet, CharSet::Utf8);
  EXPECT_EQ(dir.Get("f.txt"), "caf\x82 x café! 日本\n");
  TypeText(t, "<F9>日本<Enter><Enter><Ctrl-O>c<Alt-F9><Wait><Esc><Wait><F9>");
  EXPECT_TRUE(t.Showed(" Character not in the PC character set - Press <Esc>"));
  EXPECT_EQ(RowText(t, t.ed.screen.video.PromptRow), " Search for:");
}

// File-name prompts keep PC characters in a UTF-8 text too.
TEST(Utf8Text, AFileNamePromptStaysAsItWas) {
  ScratchDirectory dir;
  dir.Put("f.txt", "ab\n");
  TestEditor t(Utf8Setup(dir));
  TypeText(t, "<Ctrl-O><Ctrl-A>a語<Enter>");
  EXPECT_EQ(t.PromptRow().substr(0, 48), "  File name has a character that cannot be shown");
}

TEST(Utf8Text, APasteIntoAPcTextSaysHowManyCharactersBecameQuestionMarks) {
  ScratchDirectory dir;
  dir.Put("f.txt", "ab\n");
  const TestEditorSetup setup = PcSetup(dir);
  TestEditor t(setup);
  t.console.FeedPaste("é日本?");
  t.Settle();
  EXPECT_TRUE(t.Showed(" 2 characters without a PC character became ?"));
  t.Type("<F6>");
  EXPECT_EQ(dir.Get("f.txt"),
            "\x82??"
            "?ab\n");
}

TEST(Utf8Text, APasteIntoAUtf8TextKeepsItsBytes) {
  ScratchDirectory dir;
  dir.Put("f.txt", "ab\n");
  TestEditor t(Utf8Setup(dir));
  t.console.FeedPaste("é日本");
  t.Settle();
  EXPECT_EQ(t.Window()->cursorCol, 6);
  t.Type("<F6>");
  EXPECT_EQ(dir.Get("f.txt"), "é日本ab\n");
}

// Random lines of bytes: valid UTF-8, mixed, or any bytes. No line ends in a
// blank (saving drops trailing blanks) or a CR (which would make the file a
// CR LF text), and none is long enough to be cut.
std::string RandomFile(std::mt19937& random, int kind) {
  static const std::vector<std::string> kCharacters = {
      "a", "Z", " ", "\t", "é", "ß", "Ж", "λ", "日", "語", "😀", "e\xCC\x81", "\xE2\x80\x8D", "~"};
  std::string file;
  const int lines = 1 + static_cast<int>(random() % 12);
  for (int l = 0; l < lines; ++l) {
    std::string line;
    const int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) {
      const bool anyByte = kind == 2 || (kind == 1 && random() % 4 == 0);
      if (anyByte) {
        char b = static_cast<char>(random() % 256);
        if (b != '\n') line += b;
      } else {
        line += kCharacters[random() % kCharacters.size()];
      }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    file += line + "\n";
  }
  return file;
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t at = 0; at < s.size();) {
    char32_t cp = 0;
    const int n = DecodeUtf8(reinterpret_cast<const uint8_t*>(s.data()) + at, s.size() - at, cp);
    if (n == 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

TEST(Utf8Text, RandomFilesOpenedMovedOverAndSavedAreUnchanged) {
  std::mt19937 random(1616);
  static const char* kMoves[] = {"<Right>",      "<Left>",      "<Down>",
                                 "<Up>",         "<End>",       "<Home>",
                                 "<Ctrl-Right>", "<Ctrl-Left>", "<Alt-C>7<Enter>"};
  for (int round = 0; round < 30; ++round) {
    ScratchDirectory dir;
    const std::string file = RandomFile(random, round % 3);
    dir.Put("f.txt", file);
    TestEditor t(Utf8Setup(dir));
    std::string keys;
    for (int k = 0; k < 40; ++k) keys += kMoves[random() % std::size(kMoves)];
    t.Type(keys + "<F6>");
    ASSERT_EQ(dir.Get("f.txt"), file) << "round " << round << " after " << keys;
  }
}

TEST(Utf8Text, RandomEditsKeepValidLinesValid) {
  std::mt19937 random(1617);
  static const char* kKeys[] = {"<Right>", "<Left>", "<Down>",      "<Up>",    "<End>",
                                "<Home>",  "<Del>",  "<Backspace>", "<Enter>", "<Ctrl-T>",
                                "<Tab>",   "<Ins>",  "x",           "é",       "日",
                                "😀",       " ",      "<Ctrl-Right>"};
  for (int round = 0; round < 30; ++round) {
    ScratchDirectory dir;
    dir.Put("f.txt", RandomFile(random, 0));
    TestEditor t(Utf8Setup(dir));
    std::string keys;
    for (int k = 0; k < 60; ++k) keys += kKeys[random() % std::size(kKeys)];
    TypeText(t, keys);
    for (const TextLine* p = FirstLineOf(t.Window()->curLine); p != nullptr; p = p->next()) {
      const std::string line(reinterpret_cast<const char*>(p->text()) + 1,
                             static_cast<std::size_t>(LineLength(p)));
      ASSERT_TRUE(ValidUtf8(line)) << "round " << round << " after " << keys;
    }
  }
}

}  // namespace
}  // namespace pellomar
