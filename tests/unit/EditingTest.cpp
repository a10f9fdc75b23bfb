// The character and line editing commands, as tables of text before, the
// commands, and text after.
#include "commands/Editing.h"

#include "EditingFixture.h"
#include "commands/Typing.h"
#include "screen/Background.h"
#include "support/TestWindows.h"
#include "text/Undo.h"

namespace pellomar {
namespace {

// A second window below the first on the same text, as a second open of its
// file makes (from the first window's top line); the first stays current.
EditWindow* ShareBelow(EditorState& ed) {
  // The pointer is saved because opening the window below makes the new one current. ShowTextOf
  // then acts on that new window, so the caller gets it back with first's text while first is
  // current again. A refused open returns null before any text is shared, and the tests assert on
  // that.
  EditWindow* first = ed.text.CurrentWindow;
  if (OpenWindowBelow(ed, 1) == nullptr) return nullptr;
  ShowTextOf(ed, first);
  EditWindow* second = ed.text.CurrentWindow;
  ed.text.CurrentWindow = first;
  return second;
}

using Step = void (*)(EditorState&);

// Three combinations of two window switches: Insert is insert mode without auto indent, Indent is
// insert mode with it, and Overwrite has both off.
enum Mode { Insert, Indent, Overwrite };

// One table row. Both texts carry the cursor and the block marks in the notation, so a row checks
// where these end up as well as the characters. The mode stands last with a default, which lets a
// row leave it out.
struct EditCase {
  const char* name;
  Text before;
  std::vector<Step> steps;
  Text after;
  Mode mode = Insert;
};

class EditingCases : public EditingFixture, public ::testing::WithParamInterface<EditCase> {};

// The comparison is exact, down to blanks before a cursor that stands beyond the text: a row
// expecting "ab   {|}" fails if the cursor ends one column off.
TEST_P(EditingCases, GivesTheText) {
  const EditCase& c = GetParam();
  Load(c.before);
  W()->insertMode = c.mode != Overwrite;
  W()->autoIndent = c.mode == Indent;
  // The store is checked after every step and not just at the end, so damage that a later step
  // happens to cover up is still reported.
  for (Step step : c.steps) {
    step(ed);
    ExpectConsistent();
  }
  EXPECT_EQ(Dump(), c.after);
}

// Gives each generated test its row's name in place of an index. Google Test needs these to be
// unique within one table and made of letters, digits and underscores.
std::string Name(const ::testing::TestParamInfo<EditCase>& info) {
  return info.param.name;
}

// A Step is a plain function pointer that takes the editor alone, so a command needing a further
// argument gets a small wrapper like this one.
void TypeX(EditorState& ed) {
  TypeCharacter(ed, 'X');
}
void TypeY(EditorState& ed) {
  TypeCharacter(ed, 'Y');
}
// Sets the column directly, without a movement command, so that a following RestoreLine has a
// cursor to bring back.
void ToColumn1(EditorState& ed) {
  ed.text.CurrentWindow->cursorCol = 1;
}
// No dispatcher runs between the steps of a case, so RestoreLine goes back to the snapshot taken
// by Load unless this step takes a newer one.
void Snapshot(EditorState& ed) {
  TakeSnapshot(ed.text);
}

// The stop is the next word start in the line above, or the column just past its text: under "ab
// cd ef" three tabs from column 1 reach columns 4, 7 and 9. Without a stop there, the text below
// is used, past an empty line if need be, so "   z" gives column 4. Insert mode fills the way with
// blanks and pushes text and block marks right, while overwrite mode just moves the cursor.
const EditCase kTabCases[] = {
    EditCase{"ToTheNextWordAbove", {"x y", "{|}"}, {Tab}, {"x y", "  {|}"}},
    EditCase{"InsertsBlanksBeforeText", {"x y", "{|}ab"}, {Tab}, {"x y", "  {|}ab"}},
    EditCase{"OnlyMovesInOverwriteMode", {"x y", "{|}ab"}, {Tab}, {"x y", "ab{|}"}, Overwrite},
    EditCase{"FromInsideAWordAbove", {"hello world", "ab{|}"}, {Tab}, {"hello world", "ab    {|}"}},
    EditCase{"PastTheLastWordAbove", {"abc", "{|}"}, {Tab}, {"abc", "   {|}"}},
    EditCase{
        "ThenTheNextWordAbove", {"ab cd ef", "{|}"}, {Tab, Tab, Tab}, {"ab cd ef", "        {|}"}},
    EditCase{"FromTheIndentBelowPastTheLineAbove",
             {"ab", "xyz{|}", "      q"},
             {Tab},
             {"ab", "xyz   {|}", "      q"}},
    EditCase{"FromBelowWithoutALineAbove", {"{|}", "", "   z"}, {Tab}, {"   {|}", "", "   z"}},
    EditCase{"FromTheSecondWordBelow", {"{|}", "foo bar"}, {Tab}, {"    {|}", "foo bar"}},
    EditCase{
        "NotWhenTextIsAtTheCursorAndNoStopAbove", {"ab", "abc{|}def"}, {Tab}, {"ab", "abc{|}def"}},
    EditCase{"NothingAboveOrBelow", {"{|}"}, {Tab}, {"{|}"}},
    EditCase{"MovesTheBlockWithTheText", {"x y", "{|}a{[}b{]}"}, {Tab}, {"x y", "  {|}a{[}b{]}"}},
};

// Tab is a name prefix here, not the command. The tests are called, for example,
// Tab/EditingCases.GivesTheText/ToTheNextWordAbove, which is what a test filter has to match.
INSTANTIATE_TEST_SUITE_P(Tab, EditingCases, ::testing::ValuesIn(kTabCases), Name);

// Auto indent copies the indent of the line being split: "    ab{|}cd" leaves "cd" behind four
// blanks. At column 1 nothing is added, or text already indented by four would move to eight. In
// overwrite mode Enter goes to the start of the next line and splits only where there is none. A
// block mark to the right of the cursor goes down with its text, and one to the left stays.
const EditCase kNewLineCases[] = {
    EditCase{"SplitsInInsertMode", {"ab{|}cd"}, {NewLine}, {"ab", "{|}cd"}},
    EditCase{
        "IndentsAfterAnIndentedLine", {"    abcd{|}"}, {NewLine}, {"    abcd", "    {|}"}, Indent},
    EditCase{"IndentsTheRest", {"    ab{|}cd"}, {NewLine}, {"    ab", "    {|}cd"}, Indent},
    EditCase{"AtColumn1AddsNoIndent", {"{|}    abcd"}, {NewLine}, {"", "{|}    abcd"}, Indent},
    EditCase{
        "OverwriteMovesToTheNextLine", {"ab{|}cd", "ef"}, {NewLine}, {"abcd", "{|}ef"}, Overwrite},
    EditCase{"OverwriteOnTheLastLineSplits", {"ab{|}cd"}, {NewLine}, {"ab", "{|}cd"}, Overwrite},
    EditCase{"BlockEndMovesWithItsText", {"a{[}bc{|}d{]}e"}, {NewLine}, {"a{[}bc", "{|}d{]}e"}},
    EditCase{"BlockBeginMovesWithItsText",
             {"a{|}bc{[}d", "e{]}f"},
             {NewLine},
             {"a", "{|}bc{[}d", "e{]}f"}},
    EditCase{"SplitStaysAtTheCursor", {"ab{|}cd"}, {SplitLineCursorStays}, {"ab{|}", "cd"}},
    EditCase{"SplitStaysWithIndent",
             {"  ab{|}cd", "x"},
             {SplitLineCursorStays},
             {"  ab{|}", "  cd", "x"},
             Indent},
};

INSTANTIATE_TEST_SUITE_P(NewLine, EditingCases, ::testing::ValuesIn(kNewLineCases), Name);

// A word here is a run of one kind of character plus the blanks after it; semicolons and bytes
// above 0x7f count with the letters. Joining with backspace drops the blanks at the end of the
// upper line, so "ab   " and "cd" give "abcd" with the cursor at column 3, whereas DeleteWord
// beyond the text keeps the blanks up to the cursor. Block marks inside deleted text move to the
// cursor, or the begin moves down if the block goes on below, and a block left empty is dropped.
const EditCase kDeleteCases[] = {
    EditCase{"TheCharacterAtTheCursor", {"a{|}bc"}, {DeleteCharacter}, {"a{|}c"}},
    EditCase{"NeverJoins", {"ab{|}", "cd"}, {DeleteCharacter}, {"ab{|}", "cd"}},
    EditCase{"BlockMarksBehindMoveLeft", {"a{|}b{[}cd{]}e"}, {DeleteCharacter}, {"a{[}{|}cd{]}e"}},
    EditCase{"AnEmptiedBlockIsDropped", {"a{[}{|}b{]}c"}, {DeleteCharacter}, {"a{|}c"}},
    EditCase{"BackspaceDeletesToTheLeft", {"ab{|}c"}, {DeleteCharacterLeft}, {"a{|}c"}},
    EditCase{"BackspaceBeyondTheTextOnlyMoves", {"ab    {|}"}, {DeleteCharacterLeft}, {"ab   {|}"}},
    EditCase{"BackspaceAtColumn1Joins", {"ab", "{|}cd"}, {DeleteCharacterLeft}, {"ab{|}cd"}},
    EditCase{
        "BackspaceJoinsAfterTheTextAbove", {"ab   ", "{|}cd"}, {DeleteCharacterLeft}, {"ab{|}cd"}},
    EditCase{"BackspaceJoinsToAnEmptyLine", {"", "{|}cd"}, {DeleteCharacterLeft}, {"{|}cd"}},
    EditCase{"BackspaceJoinCarriesTheBlock",
             {"ab", "{|}c{[}d{]}e"},
             {DeleteCharacterLeft},
             {"ab{|}c{[}d{]}e"}},
    EditCase{
        "BackspaceOnTheFirstLineAtColumn1", {"{|}ab", "c"}, {DeleteCharacterLeft}, {"{|}ab", "c"}},
    EditCase{"WordWithTheBlanksAfterIt", {"{|}abc  def"}, {DeleteWord}, {"{|}def"}},
    EditCase{"WordFromTheBlankOnlyBlanks", {"abc{|}  def"}, {DeleteWord}, {"abc{|}def"}},
    EditCase{"WordFromItsMiddle", {"ab{|}cd ef"}, {DeleteWord}, {"ab{|}ef"}},
    EditCase{"WordOfOtherCharacters", {"{|}+=- x"}, {DeleteWord}, {"{|}x"}},
    EditCase{"WordStopsAtOtherCharacters", {"{|}ab,cd"}, {DeleteWord}, {"{|},cd"}},
    EditCase{"OtherCharactersStopAtAWord", {"{|},,cd"}, {DeleteWord}, {"{|}cd"}},
    EditCase{"SemicolonIsAWordCharacter", {"{|}a;b c"}, {DeleteWord}, {"{|}c"}},
    EditCase{"HighCharactersAreWordCharacters", {"{|}a\xe9\x80 c"}, {DeleteWord}, {"{|}c"}},
    EditCase{"LastWordOfTheLine", {"ab {|}cd"}, {DeleteWord}, {"ab {|}"}},
    EditCase{"WordBeyondTheTextJoinsAtTheCursor",
             {"ab   {|}", "cd", "e"},
             {DeleteWord},
             {"ab   {|}cd", "e"}},
    EditCase{"WordBeyondTheLastLineChangesNothing", {"ab  {|}"}, {DeleteWord}, {"ab  {|}"}},
    EditCase{"ToEndOfLine", {"ab{|}cd", "ef"}, {DeleteToEndOfLine}, {"ab{|}", "ef"}},
    EditCase{"ToEndOfLineMovesTheBlockBeginDown",
             {"ab{|}c{[}d", "ef{]}g"},
             {DeleteToEndOfLine},
             {"ab{|}", "{[}ef{]}g"}},
    EditCase{
        "ToEndOfLineClearsABlockBehindTheCursor", {"a{|}b{[}c{]}d"}, {DeleteToEndOfLine}, {"a{|}"}},
    EditCase{"ToEndOfLinePullsTheBlockEndBack",
             {"{[}ab", "c{|}d{]}e"},
             {DeleteToEndOfLine},
             {"{[}ab", "c{]}{|}"}},
    EditCase{"ToEndOfLineKeepsABlockBeforeTheCursor",
             {"{[}a{]}bc{|}de"},
             {DeleteToEndOfLine},
             {"{[}a{]}bc{|}"}},
};

INSTANTIATE_TEST_SUITE_P(Delete, EditingCases, ::testing::ValuesIn(kDeleteCases), Name);

// Deleting a line with a block mark moves the mark to column 1 of the next line, or a block end to
// the end of the line above if there is none below. In UndeleteNewestFirst the two deletions leave
// "a" and an empty last line; "c" and then "b" come back above it, which is why the expected text
// ends with an empty line. RestoreLine brings back the cursor column of the snapshot too.
const EditCase kLinesCases[] = {
    EditCase{"DeleteAMiddleLine", {"a", "b{|}b", "c"}, {DeleteLine}, {"a", "{|}c"}},
    EditCase{"DeleteTheFirstLine", {"{|}a", "b"}, {DeleteLine}, {"{|}b"}},
    EditCase{"DeleteTheLastLine", {"a", "b{|}"}, {DeleteLine}, {"a", "{|}"}},
    EditCase{"DeleteTheOnlyLine", {"ab{|}c"}, {DeleteLine}, {"{|}"}},
    EditCase{"DeleteTheBlockBeginLine", {"a{[}b{|}", "c{]}d"}, {DeleteLine}, {"{[}{|}c{]}d"}},
    EditCase{
        "DeleteTheBlockEndLine", {"a{[}b", "c{]}{|}d", "e"}, {DeleteLine}, {"a{[}b", "{]}{|}e"}},
    EditCase{
        "DeleteTheBlockEndOnTheLastLine", {"a{[}b", "c{]}{|}d"}, {DeleteLine}, {"a{[}b{]}", "{|}"}},
    EditCase{"DeleteAOneLineBlock", {"a", "{[}b{]}{|}", "c"}, {DeleteLine}, {"a", "{|}c"}},
    EditCase{"UndeleteTheLine", {"a", "{|}b", "c"}, {DeleteLine, UndeleteLine}, {"a", "{|}b", "c"}},
    EditCase{"UndeleteKeepsTheColumn",
             {"a", "{|}b", "cde"},
             {DeleteLine, TypeX, UndeleteLine},
             {"a", "b{|}", "Xcde"}},
    EditCase{"UndeleteIntoTheEmptyText", {"x{|}yz"}, {DeleteLine, UndeleteLine}, {"{|}xyz"}},
    EditCase{"UndeleteNewestFirst",
             {"a", "{|}b", "c"},
             {DeleteLine, DeleteLine, UndeleteLine, UndeleteLine},
             {"a", "{|}b", "c", ""}},
    EditCase{"UndeleteWithNothingDeleted", {"a", "{|}b"}, {UndeleteLine}, {"a", "{|}b"}},
    EditCase{"RestoreTheLine",
             {"ab{|}cd"},
             {TypeX, TypeY, DeleteCharacter, ToColumn1, RestoreLine},
             {"ab{|}cd"}},
    EditCase{"RestoreTheBlockMarks",
             {"a{[}bc{|}d{]}e"},
             {TypeX, DeleteToEndOfLine, ToColumn1, RestoreLine},
             {"a{[}bc{|}d{]}e"}},
    EditCase{"RestoreAfterDeleteWord",
             {"{|}one two"},
             {DeleteWord, DeleteWord, RestoreLine},
             {"{|}one two"}},
    EditCase{"RestoreAfterSnapshotOfALongerLine",
             {"abc{|}"},
             {TypeX, TypeY, Snapshot, DeleteCharacterLeft, DeleteCharacterLeft, DeleteCharacterLeft,
              RestoreLine},
             {"abcXY{|}"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, EditingCases, ::testing::ValuesIn(kLinesCases), Name);

TEST_F(EditingFixture, EnterOnTheLastRowScrollsTheWindow) {
  Text lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  lines[19] += "{|}";
  Load(lines);
  ASSERT_EQ(W()->cursorRow, 20);
  // LineAt counts from the window's top line, so the second line has to be picked up before the
  // scroll changes what index 1 means.
  TextLine* second = LineAt(1);
  NewLine(ed);
  EXPECT_EQ(W()->cursorRow, 20);
  EXPECT_EQ(W()->topLine, second);
  EXPECT_EQ(W()->firstCol, 1);
  EXPECT_FALSE(ed.screen.RedisplayInterruptible);
  EXPECT_TRUE(W()->modified);
  ExpectConsistent();
}

// The window starts at "three", so the line that takes the joined text lies above it and has to
// become the top line. Dump still shows "one" because it reads the whole text, not just the
// window.
TEST_F(EditingFixture, BackspaceAtColumn1OfTheTopRowScrollsUp) {
  Load({"one", "two", "{|}three"}, 2);
  ASSERT_EQ(W()->cursorRow, 1);
  DeleteCharacterLeft(ed);
  EXPECT_EQ(Dump(), (Text{"one", "two{|}three"}));
  EXPECT_EQ(W()->topLine, W()->curLine);
  EXPECT_EQ(W()->cursorRow, 1);
  EXPECT_FALSE(ed.screen.RedisplayInterruptible);
  ExpectConsistent();
}

// A line holds at most 999 characters, and the join would make 1000. Neither line may be changed
// by the refused attempt.
TEST_F(EditingFixture, BackspaceOntoALineOfFullWidthIsRefused) {
  std::string full(999, 'a');
  Load({full, "{|}b"});
  // The error box waits for its key inside the command, so the Esc has to be queued before the
  // call.
  console.Feed("\x1b");
  DeleteCharacterLeft(ed);
  EXPECT_EQ(Dump(), (Text{full, "{|}b"}));
  EXPECT_TRUE(ed.input.ErrorShown);
  ExpectConsistent();
}

// The cursor is at column 3. The marker before it stays at 2, the one on the deleted "c" stays at
// 3 and so points at "d", and the one on "d" moves from 4 to 3, so two markers end on one column.
TEST_F(EditingFixture, MarkersFollowTheirCharactersOnDelete) {
  Load({"ab{|}cde"});
  TextLine* line = W()->curLine;
  SetMarker(0, line, 2);  // before the deleted character
  SetMarker(1, line, 3);  // on it
  SetMarker(2, line, 4);  // on the character after it
  DeleteCharacter(ed);
  EXPECT_EQ(ed.text.MarkerTable[0].col, 2);
  EXPECT_EQ(ed.text.MarkerTable[1].col, 3);
  EXPECT_EQ(ed.text.MarkerTable[2].col, 3);
  ExpectConsistent();
}

// A marker in the deleted tail is kept and put at the cursor: from column 5 to column 3, just past
// the remaining "ab".
TEST_F(EditingFixture, DeleteToEndOfLinePullsMarkersToTheCursor) {
  Load({"ab{|}cde"});
  TextLine* line = W()->curLine;
  SetMarker(0, line, 2);
  SetMarker(5, line, 5);
  DeleteToEndOfLine(ed);
  EXPECT_EQ(ed.text.MarkerTable[0].col, 2);
  EXPECT_EQ(ed.text.MarkerTable[5].col, 3);
  ExpectConsistent();
}

// Here DeleteWord joins two lines, and a snapshot of the old line no longer fits. The command just
// sets the flag; taking the snapshot is left to whoever runs the commands.
TEST_F(EditingFixture, DeleteWordBeyondTheTextAsksForANewSnapshot) {
  Load({"ab   {|}", "cd"});
  // Cleared first, so that the expectation below shows the command itself setting the flag.
  W()->modified = false;
  DeleteWord(ed);
  EXPECT_TRUE(ed.SnapshotPending);
  EXPECT_TRUE(W()->modified);
  EXPECT_FALSE(ed.screen.RedisplayInterruptible);
}

TEST_F(EditingFixture, DeleteWordOnTheLastLineBeyondTheTextOnlyMarksModified) {
  Load({"ab  {|}"});
  W()->modified = false;
  DeleteWord(ed);
  EXPECT_EQ(Dump(), Text{"ab  {|}"});
  EXPECT_TRUE(W()->modified);
}

// Deleting the line of the block's begin when the block ends at the start of
// the next line leaves no block to show: no line keeps the block's flag.
TEST_F(EditingFixture, DeletingTheLineOfABlockThatEmptiesItClearsItsFlags) {
  // After the deletion both marks stand at column 1 of the line with "c", which makes the block
  // empty. The second text repeats this with a line above the deleted one.
  for (const Text& before : {Text{"a{[}b{|}", "{]}c"}, Text{"x", "a{[}b{|}", "{]}c"}}) {
    Load(before);
    UpdateBlockFlags(ed.screen);
    DeleteLine(ed);
    ExpectConsistent();
    EXPECT_FALSE(BlockDisplayable(ed.text));
  }
}

// Restoring a line gives back its text, not a block that is gone since.
TEST_F(EditingFixture, RestoringALineBringsBackNoBlockFlagOfABlockDroppedSince) {
  // This differs from RestoreTheBlockMarks, where the block still exists at the restore and gets
  // its old marks back. Here deleting "b" empties the block, so the text returns without marks.
  Load({"x", "a{[}{|}b{]}c"});
  UpdateBlockFlags(ed.screen);
  // Taken while the line carries the block's flag, so a restore that copied the old flags
  // unchecked would leave a flag without a block.
  TakeSnapshot(ed.text);
  DeleteCharacter(ed);
  ASSERT_EQ(ed.text.Block.begin.line, nullptr) << "the emptied block is dropped";
  RestoreLine(ed);
  ExpectConsistent();
  EXPECT_EQ(Dump(), (Text{"x", "a{|}bc"}));
}

// The count tells which deletions were stored: the empty middle line and "b" are, the empty last
// line is not. The undelete then brings back "b", not an empty line.
TEST_F(EditingFixture, AnEmptyLineIsKeptForUndeleteUnlessItIsTheLast) {
  Load({"a", "{|}", "b"});
  DeleteLine(ed);
  EXPECT_EQ(ed.text.undo.count, 1);
  EXPECT_EQ(Dump(), (Text{"a", "{|}b"}));
  DeleteLine(ed);  // "b", the last line, goes too
  EXPECT_EQ(ed.text.undo.count, 2);
  EXPECT_EQ(Dump(), (Text{"a", "{|}"}));
  DeleteLine(ed);  // the empty last line is released
  EXPECT_EQ(ed.text.undo.count, 2);
  EXPECT_EQ(Dump(), (Text{"a", "{|}"}));
  UndeleteLine(ed);
  EXPECT_EQ(Dump(), (Text{"a", "{|}b", ""}));
  ExpectConsistent();
}

// The deletion leaves one empty line, and the undelete takes its place rather than going above it:
// the top line has no next line afterwards. Bringing the line back also uses up its undo entry.
TEST_F(EditingFixture, DeletingTheOnlyLineThenUndeleteFillsTheEmptyText) {
  Load({"some {|}text"});
  DeleteLine(ed);
  EXPECT_EQ(Dump(), Text{"{|}"});
  EXPECT_EQ(W()->topLine, W()->curLine);
  ExpectConsistent();
  UndeleteLine(ed);
  EXPECT_EQ(Dump(), Text{"{|}some text"});
  EXPECT_EQ(W()->topLine->next(), nullptr);
  EXPECT_EQ(ed.text.undo.count, 0);
  ExpectConsistent();
}

// At 995 characters the line is close to the limit of 999, and bringing it back must not end in
// the refusal of a line too long.
TEST_F(EditingFixture, UndeleteOfAFullWidthLineIntoTheEmptyTextKeepsIt) {
  std::string wide(995, 'w');  // its buffer has 999 cells
  Load({wide + "{|}"});
  DeleteLine(ed);
  UndeleteLine(ed);
  EXPECT_EQ(Dump(), Text{"{|}" + wide});
  EXPECT_FALSE(ed.input.ErrorShown);
  ExpectConsistent();
}

// With a limit of zero the deletion still happens, but nothing is stored, so the undelete leaves
// the text as it is.
TEST_F(EditingFixture, UndoLimit0KeepsNothing) {
  ed.text.undo.limit = 0;
  Load({"a", "{|}b", "c"});
  DeleteLine(ed);
  EXPECT_EQ(ed.text.undo.count, 0);
  UndeleteLine(ed);
  EXPECT_EQ(Dump(), (Text{"a", "{|}c"}));
  ExpectConsistent();
}

TEST_F(EditingFixture, DeleteLineMovesAnotherWindowOffTheLine) {
  Load({"a", "{|}b", "c"});
  EditWindow* first = W();
  EditWindow* second = ShareBelow(ed);
  ASSERT_NE(second, nullptr);
  // The cursor on the same line in the second window.
  second->curLine = first->curLine;
  // Set by hand together with the current line: "b" is the second line from the top both windows
  // share. After the deletion "c" stands in that row, so the row stays 2 while the line changes.
  second->cursorRow = 2;
  DeleteLine(ed);
  EXPECT_EQ(Cells(second->curLine), "c");
  EXPECT_EQ(second->cursorRow, 2);
  ExpectConsistent();
}

// InsertLiteral reads its own key, so the byte is fed before the call. Decimal 21 appears as 0x15
// in the notation, and it must be typed as text without leaving an abort requested or armed.
TEST_F(EditingFixture, InsertLiteralTypesControlCharacters) {
  Load({"a{|}b"});
  ed.input.AbortArmed = true;
  console.Feed({21});
  InsertLiteral(ed);
  EXPECT_EQ(Dump(), Text{"a{0x15}{|}b"});
  EXPECT_FALSE(ed.input.AbortRequested);
  EXPECT_FALSE(ed.input.AbortArmed);
  ExpectConsistent();
}

TEST_F(EditingFixture, InsertLiteralTypesTheByteZero) {
  Load({"{|}b"});
  console.Feed({0});
  InsertLiteral(ed);
  // Index 1 of the text is column 1, where the zero byte goes in, and the cursor moves on to
  // column 2.
  EXPECT_EQ(W()->curLine->text()[1], 0);
  EXPECT_EQ(W()->cursorCol, 2);
}

TEST_F(EditingFixture, RestoreLineBringsBackTheCursorColumnAndFlags) {
  Load({"a", "ab{|}cd", "e"});
  TextLine* line = W()->curLine;
  SetMarker(3, line, 4);
  // The marker was set after the snapshot that Load took, so without a new one the restore would
  // go back to a line without the marker's flag.
  TakeSnapshot(ed.text);  // as after setting the marker
  TypeCharacter(ed, 'X');
  DeleteCharacter(ed);
  // Leaves the window scrolled right. The restored column 3 lies left of column 30, so the first
  // column shown has to return to 1 as well.
  W()->cursorCol = 40;
  W()->firstCol = 30;
  RestoreLine(ed);
  EXPECT_EQ(Dump(), (Text{"a", "ab{|}c{3}d", "e"}));
  EXPECT_EQ(W()->firstCol, 1);
  EXPECT_TRUE(line->HasFlags(MarkerFlag));
  EXPECT_TRUE(W()->modified);
  ExpectConsistent();
}

// The line above has no further word, and the column past its text would be 1000, so the stop is
// held at 999.
TEST_F(EditingFixture, TabUnderALineOfFullWidthStopsAtColumn999) {
  std::string full(999, 'a');
  Load({full, "{|}"});
  W()->cursorCol = 2;
  Tab(ed);
  EXPECT_EQ(W()->cursorCol, 999);
  ExpectConsistent();
}

TEST_F(EditingFixture, RefusedDeleteWordJoinKeepsAnotherWindowsCursorRow) {
  Load({"a{|}", std::string(20, 'b'), "c", "d"});
  EditWindow* first = W();
  EditWindow* second = ShareBelow(ed);
  ASSERT_NE(second, nullptr);
  second->curLine = LineAt(3);
  second->lineNumber = 4;
  FitCursorRows(ed.text);
  ASSERT_EQ(second->cursorRow, 4);
  // The cursor column counts as text in such a join: 989 columns before it plus 20 characters make
  // 1009.
  first->cursorCol = 990;  // 989 + 20 characters would pass the limit
  console.FeedWhenWaiting("\x1b");
  DeleteWord(ed);
  EXPECT_TRUE(ed.input.ErrorShown);
  EXPECT_EQ(LineAt(1)->next(), LineAt(2));
  EXPECT_EQ(Cells(LineAt(1)), std::string(20, 'b'));
  ExpectConsistent();
}

}  // namespace
}  // namespace pellomar
