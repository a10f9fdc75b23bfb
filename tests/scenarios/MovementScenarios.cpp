// Cursor movement, scrolling, go-to and markers, driven by keys. Most of these
// commands have no key of their own, so the cases run with a key table that
// adds bindings for them.
#include <string>
#include <vector>

#include "editor/InstallAreas.h"
#include "support/Scenario.h"

namespace pellomar {
namespace {

// The shipped key table plus Alt keys for the commands that have none:
// Alt-E end of text, Alt-T and Alt-B top and bottom of window, Alt-L go to
// line, Alt-C go to column, Alt-P previous position, Alt-Q and Alt-W the block
// ends, Alt-H show or hide the markers, Alt-0..Alt-9 set marker n, and Ctrl-J
// followed by a digit jumps to marker n.
std::vector<uint8_t> MovementKeyTable() {
  std::array<uint8_t, KeyboardAreaSize> area = ImageKeyboardArea();
  std::size_t at = 29;
  while (area[at] != 0) at += area[at] + 2u;
  auto add = [&](std::initializer_list<uint8_t> keys, int code) {
    area[at++] = static_cast<uint8_t>(keys.size());
    for (uint8_t k : keys) area[at++] = k;
    area[at++] = static_cast<uint8_t>(code);
  };
  add({0, 18}, 11);  // Alt-E
  add({0, 20}, 14);  // Alt-T
  add({0, 48}, 15);  // Alt-B
  add({0, 38}, 18);  // Alt-L
  add({0, 46}, 19);  // Alt-C
  add({0, 25}, 21);  // Alt-P
  add({0, 16}, 54);  // Alt-Q
  add({0, 17}, 55);  // Alt-W
  add({0, 35}, 61);  // Alt-H
  for (int n = 0; n <= 9; ++n) {
    add({0, static_cast<uint8_t>(n == 0 ? 129 : 119 + n)}, 62 + n);  // Alt-n
    add({10, static_cast<uint8_t>('0' + n)}, 72 + n);                // Ctrl-J n
  }
  area[at] = 0;
  return {area.begin(), area.end()};
}

// Lines "1" to "n", the cursor at the start of line `cursor`.
std::string Lines(int n, int cursor) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) s += "\n";
    if (i == cursor) s += "{|}";
    s += std::to_string(i);
  }
  return s;
}

std::vector<ScenarioCase> Cases() {
  std::vector<ScenarioCase> cases = {
      // Word motions over the word characters.
      {"WordRightSemicolonIsPartOfAWord", "{|}a;b c\nx", "<Ctrl-Right>", "a;b {|}c\nx"},
      {"WordRightCommaSeparates", "{|}a,b c\nx", "<Ctrl-Right>", "a,{|}b c\nx"},
      {"WordLeftSemicolonIsPartOfAWord", "a;b {|}c", "<Ctrl-Left>", "{|}a;b c"},
      {"WordLeftCommaSeparates", "a,b {|}c", "<Ctrl-Left>", "a,{|}b c"},
      {"WordRightFromTheLastWord", "foo, {|}bar\nx", "<Ctrl-Right>", "foo, bar{|}\nx"},
      {"WordRightToTheNextLine", "ab{|}  \n  cd", "<Ctrl-Right>", "ab  \n{|}  cd"},
      {"WordRightAtTheEndOfTheText", "x\nfo{|}o", "<Ctrl-Right>", "x\nfo{|}o"},
      {"WordRightOnlySeparatorsLeft", "x\nfoo{|} ,,", "<Ctrl-Right>", "x\nfoo{|} ,,"},
      {"WordLeftToTheLineAbove", "abc\n{|}def", "<Ctrl-Left>", "abc{|}\ndef"},
      // Character and line moves.
      {"LeftAtColumnOneStays", "ab\n{|}cd", "<Left>", "ab\n{|}cd"},
      {"UpKeepsTheColumnBeyondAShortLine", "x\nlong {|}line", "<Up>", "x    {|}\nlong line"},
      {"EndOfLine", "{|}hello", "<End>", "hello{|}"},
      {"HomeGoesToColumnOne", "  ab{|}c", "<Home>", "{|}  abc"},
      {"TopOfText", Lines(30, 25), "<Ctrl-Home>", Lines(30, 1)},
      {"EndOfText", Lines(30, 2), "<Alt-E>", Lines(30, 0) + "{|}", {}, {{3, "11"}}},
      // Scrolling and pages, checked on the first text row (row 3).
      {"DownFromTheLastRowScrolls",
       Lines(30, 20),
       "<Down>",
       Lines(30, 21),
       {},
       {{3, "2"}, {22, "21"}}},
      {"UpFromTheFirstRowScrolls", Lines(30, 21), "<Up*20>", Lines(30, 1), {}, {{3, "1"}}},
      {"DownOnTheLastLineStays", Lines(3, 3), "<Down>", Lines(3, 3)},
      {"ScrollUpWithTheCursorOnTheLastRow",
       Lines(30, 21),
       "<Ctrl-PgUp>",
       Lines(30, 20),
       {},
       {{3, "1"}, {22, "20"}}},
      {"ScrollDownKeepsTheLine", Lines(30, 5), "<Ctrl-PgDn>", Lines(30, 5), {}, {{3, "2"}}},
      {"PageDown", Lines(60, 1), "<PgDn>", Lines(60, 20), {}, {{3, "20"}}},
      {"PageDownNearTheEnd", Lines(25, 10), "<PgDn>", Lines(25, 25), {}, {{3, "20"}}},
      {"PageDownTwiceNearTheEnd", Lines(25, 10), "<PgDn><PgDn>", Lines(25, 25), {}, {{3, "25"}}},
      {"PageUp", Lines(60, 50), "<PgUp>", Lines(60, 31), {}, {{3, "12"}}},
      // The picture moves two lines, the cursor the other 17 rows.
      {"PageUpTwoLinesBelowTheTop", Lines(60, 22), "<PgUp>", Lines(60, 3), {}, {{3, "1"}}},
      {"PageUpNearTheTop", Lines(60, 5), "<PgUp>", Lines(60, 1), {}, {{3, "1"}}},
      {"TopAndBottomOfWindow", Lines(60, 30), "<Alt-T>", Lines(60, 11)},
      {"BottomOfWindow", Lines(60, 30), "<Alt-T><Alt-B>", Lines(60, 30)},
      // Go to line and column.
      {"GoToLine", Lines(30, 2), "<Alt-L>25<Enter>", Lines(30, 25), {}, {{3, "25"}}},
      {"GoToLineRelative", Lines(30, 10), "<Alt-L>+3<Enter>", Lines(30, 13)},
      {"GoToLineBeyondTheEnd", Lines(30, 2), "<Alt-L>100<Enter>", Lines(30, 30), {}, {{3, "30"}}},
      {"GoToLineZeroStays", Lines(30, 10), "<Alt-L>-10<Enter>", Lines(30, 10)},
      {"GoToLineAsksWithTheLineNumber", Lines(30, 10), "<Alt-L>", {}, " Go to Line number:  10"},
      {"GoToColumn", "ab{|}c", "<Alt-C>40<Enter>", "abc                                    {|}"},
      {"GoToColumn1000Ignored", "ab{|}c", "<Alt-C>1000<Enter>", "ab{|}c"},
      // Markers and jumps.
      {"SetAndJumpToAMarker", "ab{|}cd\nef", "<Alt-3><Down><Home><Ctrl-J>3", "ab{3}{|}cd\nef"},
      {"SetTwiceRemoves", "ab{|}cd", "<Alt-3><Alt-3>", "ab{|}cd"},
      {"SetElsewhereMoves", "ab{|}cd", "<Alt-3><Right><Alt-3>", "abc{3}{|}d"},
      {"JumpToAnUnsetMarker", "ab{|}cd", "<Ctrl-J>5", "ab{|}cd",
       "  Marker has not been set - Press <Esc> to continue"},
      {"JumpToTheBlockEndNeverMarked", "ab{|}cd", "<Alt-W>", "ab{|}cd",
       "  Marker has not been set - Press <Esc> to continue"},
      {"JumpToTheBlockEnds", "a{[}bc\nde{]}f\n{|}g", "<Alt-W>", "a{[}bc\nde{]}{|}f\ng"},
      {"ReturnToThePreviousPositionTwice", Lines(30, 3), "<Alt-L>25<Enter><Alt-P>", Lines(30, 3)},
      {"ReturnTwiceComesBack", Lines(30, 3), "<Alt-L>25<Enter><Alt-P><Alt-P>", Lines(30, 25)},
      {"MarkerFollowsTypedCharacters", "{|}ab{3}cd", "xy<Ctrl-J>3", "xyab{3}{|}cd"},
      {"HiddenMarkersShowAgainWhenOneIsSet",
       "{1}ab{|}cd",
       "<Alt-H><Alt-2>",
       "{1}ab{2}{|}cd",
       {},
       {{3, "1b2d"}}},
  };
  for (ScenarioCase& c : cases) c.setup.options.keyboardArea = MovementKeyTable();
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Movement, ScenarioTest, ::testing::ValuesIn(Cases()), ScenarioName);

}  // namespace
}  // namespace pellomar
