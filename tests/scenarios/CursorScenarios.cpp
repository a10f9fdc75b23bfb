// Cursor movement and scrolling on the shipped keys and on keys of a test
// table: the column limits, word motions over the word characters, paging and
// scrolling near both ends of the text.
#include "support/KeyTableArea.h"
#include "support/Scenario.h"

namespace pellomar {
namespace {

// Builds a case that runs on the editing keys table and leaves the prompt field empty. Pass rows
// where the text and cursor alone would not show whether the window scrolled.
ScenarioCase Move(std::string name, std::string before, std::string keys, std::string after,
                  std::vector<ScreenRow> rows = {}) {
  // The values go by position: the empty braces are the prompt, then come the rows and the setup.
  // A field added before the setup would shift them.
  return {std::move(name), std::move(before), std::move(keys), std::move(after), {},
          std::move(rows), WithEditingKeys()};
}

// The lines "L1" to "Ln", the cursor at the start of line `cursor` (0: none).
std::string Lines(int n, int cursor = 0) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    // The break goes before each line but the first, so the text ends right after the last line
    // and Lines(30) + "{|}" puts the cursor behind "L30".
    if (i > 1) text += "\n";
    if (i == cursor) text += "{|}";
    text += "L" + std::to_string(i);
  }
  return text;
}

// Row 3 is the first text row of the start-up window (20 text rows).
std::vector<ScreenRow> Top(int line) {
  // With 20 text rows, line n at the top puts line n + 19 on the last row, so Top(11) shows L11 to
  // L30.
  return {{3, "L" + std::to_string(line)}};
}

std::string Repeat(char c, int n) {
  // A negative count would turn into a huge one here and make the string constructor throw.
  return std::string(static_cast<std::size_t>(n), c);
}

// Blanks before the cursor mark in an expected text also stand for a cursor beyond the text. In
// RightStopsAtColumn999 the cursor starts at column 998, so the first step reaches 999 and the
// other two do nothing. End goes behind the last character that is not blank, but on a line of 999
// characters it stops on the last one.
const ScenarioCase kColumns[] = {
    Move("LeftAtColumnOneDoesNotWrap", "ab\n{|}cd", "<Left>", "ab\n{|}cd"),
    Move("LeftAndRight", "a{|}bc", "<Right><Right><Left>", "ab{|}c"),
    Move("RightPastTheEnd", "ab{|}", "<Right*3>", "ab   {|}"),
    Move("RightStopsAtColumn999", Repeat(' ', 997) + "{|}", "<Right*3>", Repeat(' ', 998) + "{|}"),
    Move("HomeAndEnd", "ab{|}cd  ", "<End>", "abcd{|}"),
    Move("HomeFromBeyondTheEnd", "ab      {|}", "<Home>", "{|}ab"),
    Move("EndOfAFullLineIsColumn999", "{|}" + Repeat('a', 999), "<End>", Repeat('a', 998) + "{|}a"),
    Move("EndOfAnEmptyLine", "ab\n    {|}", "<End>", "ab\n{|}"),
};
INSTANTIATE_TEST_SUITE_P(Columns, ScenarioTest, ::testing::ValuesIn(kColumns), ScenarioName);

// UpFromTheFirstRowScrolls starts with L11 to L30 showing; Alt-W takes the cursor to L11, and Up
// then has to scroll to L10. A column is kept over shorter lines: from column 7, Down onto "ab"
// stays at 7, four blanks past the text.
const ScenarioCase kLines[] = {
    Move("UpOnTheFirstLine", "a{|}b\ncd", "<Up>", "a{|}b\ncd"),
    Move("DownOnTheLastLine", "ab\nc{|}d", "<Down>", "ab\nc{|}d"),
    Move("DownKeepsTheColumnOverShortLines", "abcdef{|}\nab\nabcdefgh", "<Down>",
         "abcdef\nab    {|}\nabcdefgh"),
    Move("TwiceDownKeepsTheColumn", "abcdef{|}\nab\nabcdefgh", "<Down><Down>",
         "abcdef\nab\nabcdef{|}gh"),
    Move("DownFromTheLastRowScrolls", Lines(30, 20), "<Down>", Lines(30, 21), Top(2)),
    Move("UpFromTheFirstRowScrolls", Lines(30, 30), "<Alt-W><Up>", Lines(30, 10), Top(10)),
    Move("EndOfTextOnCtrlPgDnIsNeverReached", Lines(30, 1), "<Ctrl-PgDn>", Lines(30, 2), Top(2)),
};
INSTANTIATE_TEST_SUITE_P(Lines, ScenarioTest, ::testing::ValuesIn(kLines), ScenarioName);

// Left goes to a word start, else to column 1, and from there to the end of the line above. Right
// goes to the next word start, else behind the text, and from there to column 1 of the next line,
// not to its first word. RightAndLeftReturn therefore ends at the start of "two" and not on the
// blank it left.
const ScenarioCase kWords[] = {
    Move("LeftFromInsideAWord", "foo b{|}ar", "<Ctrl-Left>", "foo {|}bar"),
    Move("LeftFromAWordStart", "foo {|}bar", "<Ctrl-Left>", "{|}foo bar"),
    Move("LeftFromTheBlank", "foo{|} bar", "<Ctrl-Left>", "{|}foo bar"),
    Move("LeftOverPunctuation", "ab, ,{|}cd", "<Ctrl-Left>", "{|}ab, ,cd"),
    Move("LeftFromBeyondTheEnd", "ab cd     {|}", "<Ctrl-Left>", "ab {|}cd"),
    Move("LeftWithNoWordBefore", "  ,{|}ab", "<Ctrl-Left>", "{|}  ,ab"),
    Move("LeftAtColumnOneGoesUp", "ab\n{|}cd", "<Ctrl-Left>", "ab{|}\ncd"),
    Move("LeftAtTheTopDoesNothing", "{|}ab", "<Ctrl-Left>", "{|}ab"),
    Move("RightToTheNextWord", "{|}foo, bar", "<Ctrl-Right>", "foo, {|}bar"),
    Move("RightFromTheLastWordToTheEnd", "foo, {|}bar", "<Ctrl-Right>", "foo, bar{|}"),
    Move("RightPastTrailingSeparators", "a{|}b,,\nx", "<Ctrl-Right>", "ab,,{|}\nx"),
    Move("SemicolonJoinsAWord", "{|}a;b c", "<Ctrl-Right>", "a;b {|}c"),
    Move("CommaSplitsAWord", "{|}a,b c", "<Ctrl-Right>", "a,{|}b c"),
    Move("SevenPunctuationCharactersAreWordCharacters", "{|}a\"%;?@_|b c", "<Ctrl-Right>",
         "a\"%;?@_|b {|}c"),
    Move("UpperHalfIsWordCharacters", "{|}{0x80}{0xFE} x", "<Ctrl-Right>", "{0x80}{0xFE} {|}x"),
    Move("Byte255IsASeparator", "{|}a{0xFF}b", "<Ctrl-Right>", "a{0xFF}{|}b"),
    Move("Byte127IsASeparator", "{|}a{0x7F}b", "<Ctrl-Right>", "a{0x7F}{|}b"),
    Move("RightFromSeparatorsGoesToTheNextLine", "ab {|}  \n  cd", "<Ctrl-Right>", "ab\n{|}  cd"),
    Move("RightOnTheLastCharacterOfTheText", "ab{|}c", "<Ctrl-Right>", "ab{|}c"),
    Move("RightBeyondTheEndOfTheText", "ab   {|}", "<Ctrl-Right>", "ab   {|}"),
    Move("RightAndLeftReturn", "one two{|} three", "<Ctrl-Right><Ctrl-Left>", "one {|}two three"),
};
INSTANTIATE_TEST_SUITE_P(Words, ScenarioTest, ::testing::ValuesIn(kWords), ScenarioName);

// A page is 19 lines, one less than the window, so the old last row becomes the top: 1 to 20. The
// cursor keeps its row where it can. From L11 to L30, PgUp can scroll by 10 only, but the cursor
// still goes up 19, from 30 to 11. Scrolling by one line moves the cursor only when its line would
// leave the window, as from 30 to 29.
const ScenarioCase kPages[] = {
    Move("PgDnFromTheTop", Lines(60, 1), "<PgDn>", Lines(60, 20), Top(20)),
    Move("PgDnNearTheEndStopsAtTheLastLine", Lines(30, 1), "<PgDn><PgDn>", Lines(30, 30), Top(30)),
    Move("PgDnOnTheLastLineMovesTheCursorUp", Lines(25, 25), "<PgDn>", Lines(25, 25), Top(25)),
    Move("PgDnOnAOneLineText", "a{|}b", "<PgDn>", "a{|}b", {{3, "ab"}}),
    Move("PgDnThenPgUpReturns", Lines(60, 5), "<PgDn><PgUp>", Lines(60, 5), Top(1)),
    Move("PgUpInTheMiddle", Lines(60, 60), "<PgUp>", Lines(60, 41), Top(22)),
    Move("PgUpNearTheTopMovesTheCursorUp", Lines(30, 30), "<PgUp>", Lines(30, 11), Top(1)),
    Move("PgUpAtTheTopGoesToTheFirstLine", "L1\nL2\nL3\nL{|}4", "<PgUp>", "L{|}1\nL2\nL3\nL4"),
    Move("PgUpKeepsTheColumn", "L1\nL2\nL{|}3", "<PgUp>", "L{|}1\nL2\nL3"),
    Move("CtrlPgDnScrollsTheCursorAlong", Lines(30, 1), "<Ctrl-PgDn>", Lines(30, 2), Top(2)),
    Move("CtrlPgDnKeepsTheCursorLine", Lines(30, 5), "<Ctrl-PgDn>", Lines(30, 5), Top(2)),
    Move("CtrlPgDnStopsAtTheLastLine", "a\n{|}b", "<Ctrl-PgDn*3>", "a\n{|}b", {{3, "b"}}),
    Move("CtrlPgUpAtTheTop", Lines(30, 3), "<Ctrl-PgUp>", Lines(30, 3), Top(1)),
    Move("CtrlPgUpKeepsTheCursorInside", Lines(30, 30), "<Ctrl-PgUp>", Lines(30, 29), Top(10)),
    Move("CtrlPgUpKeepsTheCursorLine", Lines(30, 30), "<Alt-W><Ctrl-PgUp>", Lines(30, 11), Top(10)),
    Move("CtrlHome", Lines(30, 30), "<End><Ctrl-Home>", Lines(30, 1), Top(1)),
    Move("EndOfText", Lines(30, 2), "<Alt-E>", Lines(30) + "{|}", Top(11)),
    Move("EndOfTextOnTheLastLine", "a\nb{|}cd", "<Alt-E>", "a\nbcd{|}"),
    Move("TopOfWindow", Lines(30, 30), "<Alt-W>", Lines(30, 11), Top(11)),
    Move("TopOfWindowKeepsTheColumn", "ab\ncd{|}", "<Alt-W>", "ab{|}\ncd"),
    Move("BottomOfWindow", Lines(30, 1), "<Alt-B>", Lines(30, 20), Top(1)),
    Move("BottomOfWindowOnAShortText", Lines(5, 2), "<Alt-B>", Lines(5, 5), Top(1)),
};
// The prefix must differ from the others in this file, because the macro builds its function names
// from prefix and suite.
INSTANTIATE_TEST_SUITE_P(Pages, ScenarioTest, ::testing::ValuesIn(kPages), ScenarioName);

}  // namespace
}  // namespace pellomar
