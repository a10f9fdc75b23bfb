// Marking, copying, moving and deleting the block in one window, through the
// keys: F5 and Alt-F5 mark, F2 copies, Ctrl-K Ctrl-V moves, F3 deletes; the
// test table adds Alt-H (hide or show), Alt-W (mark word) and Alt-U
// (undelete).
#include "support/Scenario.h"
#include "support/TestKeyTables.h"

namespace pellomar {
namespace {

// Each entry pairs a two-part key code with an operation number. The other keys still work beside
// these: cases with this setup also press F5, Alt-F5 and F3.
EditorOptions BlockKeys() {
  return KeyTableOptions(KeyTableWithFirst({
      {{0, 35}, 59},  // Alt-H: hide or show the block
      {{0, 17}, 60},  // Alt-W: mark the word
      {{0, 22}, 22},  // Alt-U: undelete a line
  }));
}

// The case arrays read this while they are initialised, and objects in one file are initialised in
// order of definition, so it must stay above them. A case that presses Alt-H, Alt-W or Alt-U has
// to name it as its setup.
const TestEditorSetup kKeys{.options = BlockKeys()};

// The two empty braces fill the prompt and screen rows so that kKeys lands in the setup field. In
// EndFarPastTheTextGoesJustAfterIt, End puts the cursor in column 11 and 29 steps take it to 40,
// yet the block end is set at 11. A begin beyond the end, column 6 against 5, leaves no block
// showing.
const ScenarioCase kMarking[] = {
    {"BeginThenEndShowsTheBlock",
     "{|}abcdef",
     "<Right><F5><Right><Right><Alt-F5>",
     "a{[}bc{]}{|}def",
     {},
     {},
     kKeys},
    {"EndFarPastTheTextGoesJustAfterIt",
     "{|}abcdefghij",
     "<F5><End><Right*29><Alt-F5>",
     "{[}abcdefghij{]}" + std::string(29, ' ') + "{|}",
     {},
     {},
     kKeys},
    {"BeginAfterTheEndHidesTheBlock", "ab{[}cd{]}e{|}f", "<F5>", "abcdef", {}, {}, kKeys},
    {"WordUnderTheCursor", "one tw{|}o three", "<Alt-W>", "one {[}tw{|}o{]} three", {}, {}, kKeys},
    {"WordAfterTheBlank", "one{|} two", "<Alt-W>", "one{|} {[}two{]}", {}, {}, kKeys},
    {"LastWordFromBeyondTheLine",
     "one two    {|}",
     "<Alt-W>",
     "one {[}two{]}    {|}",
     {},
     {},
     kKeys},
    {"NothingAfterAFullStop", "end.   {|}", "<Alt-W><F3>", "end.{]}{[}   {|}", {}, {}, kKeys},
    {"WordOnAnEmptyLineMarksNothing", "{|}", "<Alt-W>", "{|}", {}, {}, kKeys},
    {"HideThenShow", "a{[}bc{]}d", "<Alt-H>", "abcd", {}, {}, kKeys},
    {"HideAndShowAgain", "a{[}bc{]}d", "<Alt-H><Alt-H>", "a{[}bc{]}d", {}, {}, kKeys},
};

// The marks and the cursor go to the new copy. Either edge of the block is a valid target;
// strictly inside it nothing happens. When lines go into the middle of a line, its rest follows
// the last copied line: "xy{|}z" becomes "xy", the block, then "z".
const ScenarioCase kCopy[] = {
    {"InLineAtTheBlockBegin", "x{[}{|}abc{]}y", "<F2>", "x{[}{|}abc{]}abcy"},
    {"InLineAtTheBlockEnd", "x{[}abc{]}{|}y", "<F2>", "xabc{[}{|}abc{]}y"},
    {"InLineAfterTheBlock", "x{[}abc{]}yz{|}w", "<F2>", "xabcyz{[}{|}abc{]}w"},
    {"InLineBeforeTheBlock", "{|}x{[}ab{]}y", "<F2>", "{[}{|}ab{]}xaby"},
    {"InLinePastTheText", "{[}ab{]}   {|}", "<F2>", "ab   {[}{|}ab{]}"},
    {"StrictlyInsideDoesNothing", "x{[}a{|}bc{]}y", "<F2>", "x{[}a{|}bc{]}y"},
    {"InsideAMiddleLineDoesNothing", "{[}ab\nc{|}d\nef{]}", "<F2>", "{[}ab\nc{|}d\nef{]}"},
    {"LinesIntoTheMiddleOfALine", "{[}ab\ncd{]}ef\nxy{|}z", "<F2>", "ab\ncdef\nxy{[}{|}ab\ncd{]}z"},
    {"OneLineToAnotherLine", "a{[}bc{]}d\n12{|}3", "<F2>", "abcd\n12{[}{|}bc{]}3"},
    {"LinesAtTheirOwnBegin", "{[}{|}ab\ncd{]}ef", "<F2>", "{[}{|}ab\ncd{]}ab\ncdef"},
    {"LinesBeforeTheirBeginOnItsLine", "x{|}y{[}ab\ncd{]}ef", "<F2>", "x{[}{|}ab\ncd{]}yab\ncdef"},
    {"LinesAtTheirOwnEnd", "{[}ab\ncd{]}{|}ef", "<F2>", "ab\ncd{[}{|}ab\ncd{]}ef"},
    {"WholeLinesAtTheLineAfter", "{[}one\ntwo\n{]}{|}three", "<F2>",
     "one\ntwo\n{[}{|}one\ntwo\n{]}three"},
    {"WithoutABlockDoesNothing", "ab{|}c", "<F2>", "ab{|}c"},
};

// Unlike a copy, a move to either edge of the block changes nothing. Text taken out to the left of
// the cursor shifts the target: in InLineRight the cursor is at column 6, two characters go, and
// the block lands at column 4. Numbered markers stay with their characters, inside the block and
// outside it.
const ScenarioCase kMove[] = {
    {"InLineRight", "a{[}bc{]}de{|}f", "<Ctrl-K><Ctrl-V>", "ade{[}{|}bc{]}f"},
    {"InLineLeft", "{|}ab{[}cd{]}e", "<Ctrl-K><Ctrl-V>", "{[}{|}cd{]}abe"},
    {"InLinePastTheText", "a{[}bc{]}d  {|}", "<Ctrl-K><Ctrl-V>", "ad  {[}{|}bc{]}"},
    {"AtTheBlockBeginDoesNothing", "a{[}{|}bc{]}d", "<Ctrl-K><Ctrl-V>", "a{[}{|}bc{]}d"},
    {"AtTheBlockEndDoesNothing", "a{[}bc{]}{|}d", "<Ctrl-K><Ctrl-V>", "a{[}bc{]}{|}d"},
    {"InsideDoesNothing", "{[}ab\nc{|}d\ne{]}f", "<Ctrl-K><Ctrl-V>", "{[}ab\nc{|}d\ne{]}f"},
    {"AtTheEndOfLinesDoesNothing", "{[}ab\ncd{]}{|}e", "<Ctrl-K><Ctrl-V>", "{[}ab\ncd{]}{|}e"},
    {"LinesDown", "a{[}b\nc{]}d\nxy{|}z", "<Ctrl-K><Ctrl-V>", "ad\nxy{[}{|}b\nc{]}z"},
    {"LinesUp", "xy{|}z\na{[}b\nc{]}d", "<Ctrl-K><Ctrl-V>", "xy{[}{|}b\nc{]}z\nad"},
    {"LinesToTheirEndLine", "a{[}b\ncd{]}ef{|}g", "<Ctrl-K><Ctrl-V>", "aef{[}{|}b\ncd{]}g"},
    {"LinesToTheirBeginLine", "x{|}y{[}b\ncd{]}e", "<Ctrl-K><Ctrl-V>", "x{[}{|}b\ncd{]}ye"},
    {"OneLineToAnotherLine", "a{[}bc{]}d\n12{|}3", "<Ctrl-K><Ctrl-V>", "ad\n12{[}{|}bc{]}3"},
    {"OneLineToTheLineAbove", "12{|}3\na{[}bc{]}d", "<Ctrl-K><Ctrl-V>", "12{[}{|}bc{]}3\nad"},
    {"WholeLinesDown", "{[}one\ntwo\n{]}three\nfour{|}", "<Ctrl-K><Ctrl-V>",
     "three\nfour{[}{|}one\ntwo\n{]}"},
    {"WholeLinesToTheFirstLine", "{|}zero\n{[}one\ntwo\n{]}three", "<Ctrl-K><Ctrl-V>",
     "{[}{|}one\ntwo\n{]}zero\nthree"},
    {"InLineCarriesTheMarkers", "a{[}b{0}c{]}d{1}e{|}f", "<Ctrl-K><Ctrl-V>",
     "ad{1}e{[}{|}b{0}c{]}f"},
    {"InLineLeftCarriesTheMarkers", "{|}a{0}b{[}c{1}d{]}e", "<Ctrl-K><Ctrl-V>",
     "{[}{|}c{1}d{]}a{0}be"},
    {"LinesCarryTheirMarkers", "a{[}b{0}x\nc{]}d{1}\nxy{|}z", "<Ctrl-K><Ctrl-V>",
     "ad{1}\nxy{[}{|}b{0}x\nc{]}z"},
    {"WithoutABlockDoesNothing", "ab{|}c", "<Ctrl-K><Ctrl-V>", "ab{|}c"},
};

// Where the cursor ends depends on the block. After a deletion within one line, a cursor on that
// line goes to the block begin from either side. Over several lines, a cursor before the begin
// stays, one inside or behind the end on the end line goes to the begin, and one below stays with
// its text. Undeleting brings the pieces back last first, w, line3, line2, then cdef, each above
// the one before. HiddenBlockIsNotDeleted shows the block again at the end so that its marks can
// be compared.
const ScenarioCase kDelete[] = {
    {"InLine", "a{[}bc{]}d{|}e", "<F3>", "a{|}de"},
    {"InLinePastTheText", "a{[}bc  {]}\n{|}x", "<F3>", "a\n{|}x"},
    {"InLineClearsTheMarkerInside", "{|}a{[}b{0}c{]}d{1}e", "<F3>", "a{|}d{1}e"},
    {"OverFourLinesAndUndeletedBack",
     "{|}ab{[}cdef\nline2\nline3\nw{]}xyz",
     "<F3><Alt-U><Alt-U><Alt-U><Alt-U>",
     "{|}cdef\nline2\nline3\nw\nabxyz",
     {},
     {},
     kKeys},
    {"OverFourLines", "{|}ab{[}cdef\nline2\nline3\nw{]}xyz", "<F3>", "{|}abxyz"},
    {"CursorInsideGoesToTheBegin", "ab{[}cd\nef{|}gh\nij{]}kl", "<F3>", "ab{|}kl"},
    {"CursorAfterTheBlockOnItsEndLine", "a{[}b\ncd{]}e{|}f", "<F3>", "a{|}ef"},
    {"CursorBelowStays", "a{[}b\nc{]}d\nxy{|}z", "<F3>", "ad\nxy{|}z"},
    {"MarkersOnTheLinesAreCleared", "a{[}b{0}\nc{1}\nd{]}e{2}\n{|}", "<F3>", "ae{2}\n{|}"},
    {"WithoutABlockDoesNothing", "ab{|}c", "<F3>", "ab{|}c"},
    {"HiddenBlockIsNotDeleted",
     "a{[}bc{]}d{|}",
     "<Alt-H><F3><Alt-H>",
     "a{[}bc{]}d{|}",
     {},
     {},
     kKeys},
};

// The prefixes keep apart cases of the same name, such as WithoutABlockDoesNothing, which is in
// three of the arrays.
INSTANTIATE_TEST_SUITE_P(BlockMarking, ScenarioTest, ::testing::ValuesIn(kMarking), ScenarioName);
INSTANTIATE_TEST_SUITE_P(BlockCopy, ScenarioTest, ::testing::ValuesIn(kCopy), ScenarioName);
INSTANTIATE_TEST_SUITE_P(BlockMove, ScenarioTest, ::testing::ValuesIn(kMove), ScenarioName);
INSTANTIATE_TEST_SUITE_P(BlockDelete, ScenarioTest, ::testing::ValuesIn(kDelete), ScenarioName);

}  // namespace
}  // namespace pellomar
