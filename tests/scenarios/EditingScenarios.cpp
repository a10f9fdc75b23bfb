// Tab, Enter, the deletions, undelete, restore line and the literal key,
// driven through the key table with the block marks and markers that follow.
#include "support/KeyTableArea.h"
#include "support/Scenario.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

// Builds a case that checks the text and the marks but names no prompt message. The values go into
// ScenarioCase by position, so the two empty braces hold the prompt and the member after it at
// their defaults; leaving one out would put the setup into the wrong member. In the texts {|} is
// the cursor, {[} and {]} are the block's begin and end, and {3} is a marker.
ScenarioCase Edit(std::string name, std::string before, std::string keys, std::string after) {
  return {std::move(name),  std::move(before), std::move(keys), std::move(after), {}, {},
          WithEditingKeys()};
}

// For commands that answer on the prompt line. The text after is still given, so a refusal must
// show its message and also leave the text as it was.
ScenarioCase EditShowing(std::string name, std::string before, std::string keys, std::string after,
                         std::string prompt) {
  return {std::move(name),  std::move(before), std::move(keys),
          std::move(after), std::move(prompt), {},
          WithEditingKeys()};
}

// Tab stops come from the line above: the next word start right of the cursor, or else the column
// just past that line's end. Under "abc def" a cursor in column 6 is already inside the last word,
// so it goes to column 8. When the line above is missing or too short, the line below serves,
// empty lines skipped: its indent, or its second word if it has no indent ("ab cd" gives column
// 4). Insert mode fills with blanks and pushes text, markers and block right; overwrite mode only
// moves the cursor.
const ScenarioCase kTab[] = {
    Edit("ToTheNextWordAbove", "x y\n{|}", "<Tab>", "x y\n  {|}"),
    Edit("InsertsBlanksBeforeText", "x y\n{|}ab", "<Tab>", "x y\n  {|}ab"),
    Edit("OnlyMovesInOverwriteMode", "x y\n{|}ab", "<Ins><Tab>", "x y\nab{|}"),
    Edit("FromInsideTheLastWordAbove", "abc def\nxxxxx{|}y", "<Tab>", "abc def\nxxxxx  {|}y"),
    Edit("TwiceFollowsTheWordsAbove", "a bb ccc\n{|}z", "<Tab><Tab>", "a bb ccc\n     {|}z"),
    Edit("FirstLineTakesTheIndentBelow", "{|}abc\n   def", "<Tab>", "   {|}abc\n   def"),
    Edit("BelowSkipsEmptyLines", "{|}\n\n  x", "<Tab>", "  {|}\n\n  x"),
    Edit("BelowIsTheSecondWordWhenNotIndented", "{|}\nab cd", "<Tab>", "   {|}\nab cd"),
    Edit("PastTheLineAboveTakesTheLineBelow", "ab\n    {|}\n      z", "<Tab>",
         "ab\n      {|}\n      z"),
    Edit("NoStopAnywhereDoesNothing", "abc\nabcd{|}efg", "<Tab>", "abc\nabcd{|}efg"),
    Edit("LastLineWithNothingAboveDoesNothing", "{|}abc", "<Tab>", "{|}abc"),
    Edit("MovesMarkersAndBlockBehindIt", "x   y\n{|}a{[}b{]}{4}c", "<Tab>",
         "x   y\n    {|}a{[}b{]}{4}c"),
};
// GoogleTest needs the prefix to be unique among the instantiations of ScenarioTest, and the names
// from ScenarioName to be unique within one table. A copied case therefore needs a new name.
INSTANTIATE_TEST_SUITE_P(Tab, ScenarioTest, ::testing::ValuesIn(kTab), ScenarioName);

// Auto indent is on at the start and <Alt-I> toggles it. Marks at or behind the split go with the
// tail: in "  a{|}{[}bc" the block begin moves from column 4 to column 3 of the new line, behind
// the copied indent. In overwrite mode Enter only steps to the next line and splits just when
// there is none, while <Alt-S> splits in both modes and leaves the cursor where it was.
const ScenarioCase kEnter[] = {
    Edit("SplitsAtTheCursor", "ab{|}cd", "<Enter>", "ab\n{|}cd"),
    Edit("AutoIndentAfterTheText", "    ab{|}", "<Enter>", "    ab\n    {|}"),
    Edit("AutoIndentKeepsTheTail", "    ab{|}cd", "<Enter>", "    ab\n    {|}cd"),
    Edit("AtColumnOneAddsNoIndent", "{|}    ab", "<Enter>", "\n{|}    ab"),
    Edit("WithoutAutoIndent", "    ab{|}", "<Alt-I><Enter>", "    ab\n{|}"),
    Edit("AutoIndentToggledTwice", "  ab{|}", "<Alt-I><Alt-I><Enter>", "  ab\n  {|}"),
    Edit("OverwriteMovesToTheNextLine", "a{|}b\ncd", "<Ins><Enter>", "ab\n{|}cd"),
    Edit("OverwriteSplitsTheLastLine", "a{|}b", "<Ins><Enter>", "a\n{|}b"),
    Edit("CtrlEnterIsNoCommand", "a{|}b", "<Ctrl-Enter>", "a{|}b"),
    Edit("MarkersAndBlockFollowTheTail", "a{[}b{|}c{3}d{]}e", "<Enter>", "a{[}b\n{|}c{3}d{]}e"),
    Edit("BlockBeginAtTheSplitGoesAlong", "  a{|}{[}bc{]}", "<Enter>", "  a\n  {[}{|}bc{]}"),
    Edit("SplitCursorStays", "ab{|}cd", "<Alt-S>", "ab{|}\ncd"),
    Edit("SplitCursorStaysIndents", "  ab{|}cd", "<Alt-S>", "  ab{|}\n  cd"),
    Edit("SplitCursorStaysInOverwriteMode", "ab{|}cd\nx", "<Ins><Alt-S>", "ab{|}\ncd\nx"),
};
INSTANTIATE_TEST_SUITE_P(Enter, ScenarioTest, ::testing::ValuesIn(kEnter), ScenarioName);

// Del never joins lines; Backspace in column 1 does, dropping the blanks that trail the upper
// line. A marker right of the deleted character moves one left, one on it stays. Marks may stand
// beyond the text: in BackspaceJoinEmptyingTheBlock the begin is in column 7 and the join brings
// the end to column 3, in front of it, so the block goes.
const ScenarioCase kDeleteCharacter[] = {
    Edit("DelInTheMiddle", "a{|}bc", "<Del>", "a{|}c"),
    Edit("DelAtTheEndDoesNotJoin", "ab{|}\ncd", "<Del>", "ab{|}\ncd"),
    Edit("DelFarBeyondTheEnd", "ab     {|}\ncd", "<Del>", "ab     {|}\ncd"),
    Edit("MarkerAfterFollows", "ab{|}c{3}d", "<Del>", "ab{3}{|}d"),
    Edit("MarkerBeforeStays", "a{3}b{|}cd", "<Del>", "a{3}b{|}d"),
    Edit("MarkerOnTheDeletedCharacterStays", "ab{|}{3}cd", "<Del>", "ab{3}{|}d"),
    Edit("BlockBehindMovesLeft", "{|}a{[}bc{]}d", "<Del>", "{[}{|}bc{]}d"),
    Edit("EmptiedBlockGoes", "a{[}{|}b{]}c", "<Del>", "a{|}c"),
    Edit("BackspaceInTheMiddle", "ab{|}c", "<Backspace>", "a{|}c"),
    Edit("CtrlBackspaceToo", "ab{|}c", "<Ctrl-Backspace>", "a{|}c"),
    Edit("BackspaceAtColumnOneJoins", "ab\n{|}cd", "<Backspace>", "ab{|}cd"),
    Edit("BackspaceJoinsAfterTheText", "ab  \n{|}cd", "<Backspace>", "ab{|}cd"),
    Edit("BackspaceJoinTakesMarksAlong", "ab\n{|}c{[}d{5}e{]}", "<Backspace>", "ab{|}c{[}d{5}e{]}"),
    Edit("BackspaceJoinEmptyingTheBlock", "ab    {[}\n{]}{|}cd", "<Backspace>", "ab{|}cd"),
    Edit("BackspaceAtTheTopDoesNothing", "{|}ab", "<Backspace>", "{|}ab"),
    Edit("BackspaceBeyondTheEndMovesLeft", "ab   {|}", "<Backspace>", "ab  {|}"),
};
INSTANTIATE_TEST_SUITE_P(DeleteCharacter, ScenarioTest, ::testing::ValuesIn(kDeleteCharacter),
                         ScenarioName);

// One stroke takes a run of characters of one class and then the blanks behind it; on blanks it
// takes only those. With no text left at the cursor it joins the next line at the cursor's column,
// so "cd" lands in column 6 after "ab" and three blanks. The last case shows that a join renews
// what <Alt-L> returns: the typed x goes, the join stays.
const ScenarioCase kDeleteWord[] = {
    Edit("WordAndBlanks", "{|}abc  def", "<Ctrl-T>", "{|}def"),
    Edit("OnlyTheBlanks", "abc{|}  def", "<Ctrl-T>", "abc{|}def"),
    Edit("FromInsideAWord", "a{|}bc def", "<Ctrl-T>", "a{|}def"),
    Edit("PunctuationIsItsOwnClass", "{|},,,abc", "<Ctrl-T>", "{|}abc"),
    Edit("PunctuationThenBlanks", "{|}.. x", "<Ctrl-T>", "{|}x"),
    Edit("SemicolonIsPartOfAWord", "{|}a;b c", "<Ctrl-T>", "{|}c"),
    Edit("CommaEndsAWord", "{|}a,b", "<Ctrl-T>", "{|},b"),
    Edit("UpperHalfIsPartOfAWord", "{|}{0xE9}t{0xE9} x", "<Ctrl-T>", "{|}x"),
    Edit("Byte255IsNot", "{|}{0xFF}a", "<Ctrl-T>", "{|}a"),
    Edit("LastWordOfTheLine", "ab {|}cd", "<Ctrl-T>", "ab {|}"),
    Edit("BeyondTheTextJoins", "ab   {|}\ncd", "<Ctrl-T>", "ab   {|}cd"),
    Edit("AtTheEndJoinsDirectly", "ab{|}\n  cd", "<Ctrl-T>", "ab{|}  cd"),
    Edit("BeyondTheLastLineDoesNothing", "ab  {|}", "<Ctrl-T>", "ab  {|}"),
    Edit("MarkersBehindFollow", "{|}ab c{2}d", "<Ctrl-T>", "{|}c{2}d"),
    Edit("JoinMovesMarkersOfTheNextLine", "ab{|}\nc{2}d", "<Ctrl-T>", "ab{|}c{2}d"),
    Edit("JoinEmptyingTheBlock", "ab {|}    {[}\n{]}cd", "<Ctrl-T>", "ab {|}cd"),
    Edit("RestoreAfterTheJoinKeepsTheJoin", "ab{|}\ncd", "<Ctrl-T>x<Alt-L>", "ab{|}cd"),
};
INSTANTIATE_TEST_SUITE_P(DeleteWord, ScenarioTest, ::testing::ValuesIn(kDeleteWord), ScenarioName);

// Marks in the cut part need a new place. A block begin moves to column 1 of the next line, while
// a block end and markers come back to the cursor. If the two block marks then meet, or the begin
// has no next line to go to, the block goes. The case with <Enter> after the cut shows that no
// marks remain for the split to part.
const ScenarioCase kDeleteToEnd[] = {
    Edit("CutsTheTail", "ab{|}cd", "<Alt-K>", "ab{|}"),
    Edit("AtTheEndChangesNothing", "ab{|}\ncd", "<Alt-K>", "ab{|}\ncd"),
    Edit("BlockBeginAfterTheCursorMovesDown", "a{|}b{[}c\nd{]}e", "<Alt-K>", "a{|}\n{[}d{]}e"),
    Edit("BlockLeftEmptyOnTheNextLineGoes", "a{|}b{[}c\n{]}d", "<Alt-K>", "a{|}\nd"),
    Edit("BlockEmptiedAtTheCursorGoes", "a{[}{|}bc{]}d", "<Alt-K>", "a{|}"),
    Edit("EmptiedBlockIsNotPartedBySplitting", "a{[}{|}bc{]}d", "<Alt-K><Enter>", "a\n{|}"),
    Edit("BlockOnTheCutGoes", "a{|}b{[}c{]}d", "<Alt-K>", "a{|}"),
    Edit("BlockBeginOnTheLastLineGoes", "a\n{|}b{[}c", "<Alt-K>", "a\n{|}"),
    Edit("BlockEndComesBack", "{[}a\nb{|}cd{]}e", "<Alt-K>", "{[}a\nb{]}{|}"),
    Edit("MarkersComeBackToTheCursor", "a{|}bc{3}d{4}", "<Alt-K>", "a{3}{4}{|}"),
    Edit("MarkerBeforeStays", "{3}a{|}bc", "<Alt-K>", "{3}a{|}"),
};
INSTANTIATE_TEST_SUITE_P(DeleteToEndOfLine, ScenarioTest, ::testing::ValuesIn(kDeleteToEnd),
                         ScenarioName);

// Deleted lines come back last one first, inserted above the cursor line with the cursor's column
// kept. With a limit of 1, deleting a and b keeps only b, so the second undelete does nothing. An
// empty last line is not kept and does not use up an undelete. A block end moves to column 1 of
// the next line, or from the last line to the end of the line above; if that puts it before the
// begin, the block goes. A marker on the line is lost and undelete does not return it.
const ScenarioCase kDeleteLine[] = {
    Edit("InTheMiddle", "a\n{|}b\nc", "<Alt-Y>", "a\n{|}c"),
    Edit("CursorGoesToColumnOne", "a\nb{|}b\ncc", "<Alt-Y>", "a\n{|}cc"),
    Edit("TheFirstLine", "{|}a\nb", "<Alt-Y>", "{|}b"),
    Edit("TheLastLineLeavesAnEmptyOne", "a\nb{|}", "<Alt-Y>", "a\n{|}"),
    Edit("TheOnlyLine", "ab{|}c", "<Alt-Y>", "{|}"),
    Edit("UndeleteIntoTheEmptyText", "ab{|}c", "<Alt-Y><Alt-U>", "{|}abc"),
    Edit("UndeleteKeepsTheColumn", "xyz\na{|}bc\nd", "<Alt-Y><End><Alt-U>", "xyz\na{|}bc\nd"),
    Edit("UndeleteGoesBeforeTheCursorLine", "a\n{|}b\nc", "<Alt-Y><Alt-U>", "a\n{|}b\nc"),
    Edit("UndeleteInReverseOrder", "{|}a\nb\nc", "<Alt-Y><Alt-Y><Alt-U><Alt-U>", "{|}a\nb\nc"),
    Edit("UndeleteElsewhere", "{|}a\nb\nc", "<Alt-Y><Down><Alt-U>", "b\n{|}a\nc"),
    Edit("UndeleteWithNothingDeleted", "a{|}b", "<Alt-U>", "a{|}b"),
    Edit("EmptyLastLineIsNotKept", "x\n{|}a\n", "<Alt-Y><Alt-Y><Alt-U>", "x\n{|}a\n"),
    Edit("UndoLimitZeroKeepsNothing", "a\n{|}b\nc", "<Alt-X>0<Enter><Alt-Y><Alt-U>", "a\n{|}c"),
    Edit("UndoLimitOneKeepsTheLast", "{|}a\nb\nc", "<Alt-X>1<Enter><Alt-Y><Alt-Y><Alt-U><Alt-U>",
         "{|}b\nc"),
    Edit("BlockBeginMovesDown", "x\n{|}a{[}b\nc{]}", "<Alt-Y>", "x\n{[}{|}c{]}"),
    Edit("BlockEndMovesDown", "{[}a\n{|}b{]}c\nd", "<Alt-Y>", "{[}a\n{]}{|}d"),
    Edit("BlockEndOnTheLastLineMovesUp", "{[}ab\n{|}c{]}d", "<Alt-Y>", "{[}ab{]}\n{|}"),
    Edit("BlockEndPulledBeforeItsBeginGoes", "ab    {[}\n{|}x{]}y", "<Alt-Y>", "ab\n{|}"),
    Edit("BlockOnTheLineGoes", "x\n{|}{[}a{]}b\ny", "<Alt-Y>", "x\n{|}y"),
    Edit("MarkerOnTheLineGoes", "a\n{|}b{3}\nc", "<Alt-Y><Alt-U>", "a\n{|}b\nc"),
    Edit("MarkerOnTheEmptyLastLineGoes", "a\n{|}{3}", "<Alt-Y>", "a\n{|}"),
};
INSTANTIATE_TEST_SUITE_P(DeleteLine, ScenarioTest, ::testing::ValuesIn(kDeleteLine), ScenarioName);

// <Alt-L> returns the line as it was when the cursor came onto it, with its column and block
// marks. The first case is the control for the second: the same keys without <Alt-L> leave "ad",
// so the second cannot pass just because nothing was edited.
const ScenarioCase kRestoreLine[] = {
    Edit("UndoesTypingAndDeleting", "ab{|}cd", "xy<Del><Backspace*3>", "a{|}d"),
    Edit("ReturnsTheText", "ab{|}cd", "xy<Del><Backspace*3><Alt-L>", "ab{|}cd"),
    Edit("ReturnsTheColumn", "ab{|}cd", "xy<Home><Alt-L>", "ab{|}cd"),
    Edit("ReturnsTheBlock", "{|}a{[}bc{]}d", "xx<Alt-L>", "{|}a{[}bc{]}d"),
    // Delete to end cleared the block; the line gets its text back but no
    // block colour.
    Edit("AfterTheBlockWasCutAway", "{|}a{[}bc{]}d", "<Alt-K><Alt-L>", "{|}abcd"),
    Edit("ReturnsTheBlockEndAfterDeleteToEnd", "{[}x\n{|}a{]}bc", "<Alt-K><Alt-L>",
         "{[}x\n{|}a{]}bc"),
    Edit("ReturnsTheLineAsTheCursorArrived", "ab\nc{|}d", "<Up>xy<Alt-L>", "a{|}b\ncd"),
    Edit("OfTheLineArrivedOnByTheJoin", "ab\n{|}cd", "<Backspace>x<Alt-L>", "ab{|}cd"),
    // Setting a marker takes the line again, marker included; the marker
    // keeps the column it was pushed to.
    Edit("KeepsAMarkerSetOnTheLine", "a{|}b", "<Ctrl-K>3x<Alt-L>", "a{|}b{3}"),
    Edit("KeepsAMarkerSetBefore", "a{3}b{|}", "x<Alt-L>", "a{3}b{|}"),
    Edit("OfALongerLineBlanksTheRest", "{|}", "abcdefghijklmnopqrstuvwxyz<Alt-L>", "{|}"),
};
INSTANTIATE_TEST_SUITE_P(RestoreLine, ScenarioTest, ::testing::ValuesIn(kRestoreLine),
                         ScenarioName);

// The key after <Ctrl-Q> becomes text even where it is a command or the abort key. <Left> arrives
// as two bytes, 0 and the scan code 75, which is the letter K.
const ScenarioCase kLiteral[] = {
    Edit("TheAbortKey", "a{|}b", "<Ctrl-Q><Ctrl-U>", "a{0x15}{|}b"),
    Edit("ShadowsDeleteToEnd", "a{|}b", "<Ctrl-Q><Ctrl-Y>", "a{0x19}{|}b"),
    Edit("AnEscape", "a{|}b", "<Ctrl-Q><Esc>", "a{0x1B}{|}b"),
    // Only the 0 of an extended key is literal; its scan code is typed after it.
    Edit("ZeroOfAnExtendedKey", "a{|}b", "<Ctrl-Q><Left>", "a{0x00}K{|}b"),
    Edit("InOverwriteMode", "a{|}bc", "<Ins><Ctrl-Q><Ctrl-A>", "a{0x01}{|}c"),
};
INSTANTIATE_TEST_SUITE_P(Literal, ScenarioTest, ::testing::ValuesIn(kLiteral), ScenarioName);

// The parentheses choose the constructor that takes a count and a character. The count must not be
// negative, since the cast would turn it into a huge size.
std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// A line holds 998 characters and the cursor goes no further than column 999. The Tab case aims
// from column 6 at the b in column 992: 986 blanks and the 25 characters present would make 1011.
// The join would make 1000; it is refused, but the cursor has already moved to the end of the
// upper line.
const ScenarioCase kLimits[] = {
    EditShowing("InsertIntoAFullLineIsRefused", "{|}" + Repeat('a', 998), "x",
                "{|}" + Repeat('a', 998), "  Line too long - Press <Esc> to continue"),
    Edit("OverwriteAtColumn998", Repeat('a', 997) + "{|}", "<Ins>xyz", Repeat('a', 997) + "x{|}"),
    Edit("NothingTypedAtColumn999", Repeat(' ', 998) + "{|}", "x", Repeat(' ', 998) + "{|}"),
    EditShowing("TabThatWouldOverflowIsRefused",
                Repeat('a', 990) + " b\n" + Repeat('a', 5) + "{|}" + Repeat('b', 20), "<Tab>",
                Repeat('a', 990) + " b\n" + Repeat('a', 5) + "{|}" + Repeat('b', 20),
                "  Line too long - Press <Esc> to continue"),
    EditShowing("JoinThatWouldOverflowIsRefused", Repeat('a', 500) + "\n{|}" + Repeat('b', 500),
                "<Backspace>", Repeat('a', 500) + "{|}\n" + Repeat('b', 500),
                "  Line too long - Press <Esc> to continue"),
};
INSTANTIATE_TEST_SUITE_P(Limits, ScenarioTest, ::testing::ValuesIn(kLimits), ScenarioName);

// Runs a case with bindings added to the shipped table. The number in each binding is the
// command's code, so 28 deletes the character at the cursor whatever key it is given to. An added
// binding wins over a shipped one for the same key, as the <Del> case shows, and shipped keys not
// rebound go on working.
ScenarioCase Bound(std::string name, std::vector<KeyBinding> keys, std::string before,
                   std::string typed, std::string after) {
  return {std::move(name), std::move(before), std::move(typed), std::move(after), {}, {},
          WithKeys(keys)};
}

// The commands on other bindings a key table can give them: a control key, an
// extended key, sequences of two to four keys with their later keys folded,
// and a binding in front of a shipped one.
const ScenarioCase kBindings[] = {
    Bound("ControlKey", {{"<Ctrl-D>", 28}}, "a{|}bc", "<Ctrl-D>", "a{|}c"),
    Bound("ExtendedKey", {{"<F11>", 32}}, "a\n{|}b\nc", "<F11>", "a\n{|}c"),
    Bound("TwoKeysFoldedLetter", {{"<Ctrl-K>y", 32}}, "a\n{|}b\nc", "<Ctrl-K>Y", "a\n{|}c"),
    Bound("TwoKeysLowerCase", {{"<Ctrl-K>y", 32}}, "a\n{|}b\nc", "<Ctrl-K>y", "a\n{|}c"),
    Bound("TwoKeysControlForm", {{"<Ctrl-K>y", 32}}, "a\n{|}b\nc", "<Ctrl-K><Ctrl-Y>", "a\n{|}c"),
    Bound("ControlThenExtended", {{"<Ctrl-O><Alt-A>", 31}}, "a{|}bc", "<Ctrl-O><Alt-A>", "a{|}"),
    Bound("FourKeys", {{"<Ctrl-K><Ctrl-K><Ctrl-K>t", 30}}, "{|}ab cd", "<Ctrl-K><Ctrl-K><Ctrl-K>t",
          "{|}cd"),
    Bound("TwoExtendedKeys", {{"<F12><Home>", 13}}, "{|}abc", "<F12><Home>", "abc{|}"),
    Bound("AnUnfinishedSequenceTypesNothing", {{"<Ctrl-K>y", 32}}, "a{|}b", "<Ctrl-K>z", "a{|}b"),
    Bound("InFrontOfTheShippedKey", {{"<Del>", 29}}, "ab{|}c", "<Del>", "a{|}c"),
    Bound("TwoKeysForOneCode", {{"<Ctrl-D>", 28}, {"<F11>", 28}}, "{|}abcd", "<Ctrl-D><F11>",
          "{|}cd"),
    Bound("ShippedKeysStillWork", {{"<Ctrl-D>", 28}}, "{|}abc", "<Del><Ctrl-D>", "{|}c"),
    Bound("UndeleteAndRestoreOnFunctionKeys", {{"<F11>", 32}, {"<F12>", 22}, {"<Shift-F1>", 23}},
          "a\n{|}b\nc", "<F11><F12>x<Shift-F1>", "a\n{|}b\nc"),
};
INSTANTIATE_TEST_SUITE_P(Bindings, ScenarioTest, ::testing::ValuesIn(kBindings), ScenarioName);

}  // namespace
}  // namespace pellomar

namespace pellomar {
namespace {

// Cuts blanks at the end only. The expected messages start with two blanks, which must survive the
// comparison.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Counts the whole text and not just the part on screen: from the window's top line it goes back
// to the first line, then follows the links to the end.
int LineCount(const EditorState& ed) {
  int n = 0;
  for (const TextLine* p = FirstLineOf(ed.text.CurrentWindow->topLine); p != nullptr; p = p->next())
    ++n;
  return n;
}

// A budget this small lets FullHeap reach the refusal after few lines. The editing keys stay,
// because its tests need <Alt-S>, <Alt-Y> and <Alt-U>.
TestEditorSetup SmallHeap() {
  TestEditorSetup setup = WithEditingKeys();
  setup.options.heapBudget = 16 * 1024;
  return setup;
}

// The heap filled with empty lines by Enter until it refuses one more; the
// first line is 100 characters wide, the cursor on the last line, "abc".
struct FullHeap : ::testing::Test {
  // GoogleTest makes a new fixture for each test, so every test fills a heap of its own.
  TestEditor t{SmallHeap()};
  // The text with its cursor mark once the heap is full; a refused command must leave exactly
  // this.
  std::string full;

  void SetUp() override {
    t.SetText(std::string(100, 'w') + "\n{|}abc");
    // The filling runs into the message box of the refusal, and this Esc answers it so that the
    // loop can go on to its end.
    t.Otherwise("<Esc>");
    // Ends when a whole batch of eight Enters adds no line. Starting from 0 makes sure of a first
    // batch, as the text already has two lines.
    for (int lines = 0; lines != LineCount(t.ed);) {
      lines = LineCount(t.ed);
      t.Type("<Enter*8>");
    }
    full = t.Text();
    // Each Enter pushes "abc" down with the cursor in front of it; the mark and the word make the
    // six characters compared.
    ASSERT_EQ(full.substr(full.size() - 6), "{|}abc");
    // From here on a refusal's box stays up, so that the tests can read its message.
    t.Otherwise("");
  }
};

TEST_F(FullHeap, EnterIsRefused) {
  t.Type("<Enter>");
  EXPECT_EQ(Trim(t.PromptRow()), "  Insufficient memory - Press <Esc> to continue");
  EXPECT_EQ(t.Text(), full);
}

TEST_F(FullHeap, SplitCursorStaysIsRefused) {
  // <Right> puts the cursor inside "abc", so the split has text on both sides. The cursor has
  // moved, so the text is not compared with full.
  t.Type("<Right><Alt-S>");
  EXPECT_EQ(Trim(t.PromptRow()), "  Insufficient memory - Press <Esc> to continue");
}

// A text keeps at least one line at its end, so deleting the last one needs a new empty line. With
// no room for that the deletion is refused and the old line stays.
TEST_F(FullHeap, DeletingTheLastLineNeedsItsReplacement) {
  t.Type("<Alt-Y>");
  EXPECT_EQ(Trim(t.PromptRow()), "  Insufficient memory - Press <Esc> to continue");
  EXPECT_EQ(t.Text(), full);
}

// A deleted line kept for undelete keeps its room; a wide one released gives
// room for the replacement.
TEST_F(FullHeap, AWideLineReleasedGivesRoomForTheReplacement) {
  t.Otherwise("<Esc>");
  // The wide first line is deleted but kept for undelete, so its room is not free and the second
  // <Alt-Y>, on the last line, is refused.
  t.Type("<Ctrl-Home><Alt-Y><Alt-E><Alt-Y>");
  EXPECT_EQ(t.Text().substr(t.Text().size() - 6), "abc{|}");
  t.Otherwise("");
  // The wide line back above the last one, then released, then the last
  // line deleted.
  t.Type("<Alt-U><Alt-X>0<Enter><Alt-Y><Alt-Y>");
  // The answer to boxes was taken back before these keys, so a refusal would leave the editor
  // waiting here.
  EXPECT_FALSE(t.Waiting());
  // The newline and the three characters of the cursor mark: "abc" is gone and an empty line
  // stands in its place.
  EXPECT_EQ(t.Text().substr(t.Text().size() - 4), "\n{|}");
}

}  // namespace
}  // namespace pellomar
