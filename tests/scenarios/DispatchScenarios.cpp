// The bookkeeping around every command: the previous position, the saved
// line, the prompt line and the one-line scroll.
#include "app/Startup.h"
#include "input/Keyboard.h"
#include "input/Prompt.h"
#include "screen/PromptRow.h"
#include "support/KeyNotation.h"
#include "support/Scenario.h"
#include "support/TestKeyTables.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

// Commands without a default key, on function keys the shipped table leaves
// free: F1 sets marker 0, F4 restores the line, F8 goes to the next window,
// F11 returns to the previous position, F12 is a code without an operation.
TestEditorSetup Bound() {
  return {.options = KeyTableOptions(KeyTableWithFirst({
              {{0, 59}, 62},
              {{0, 62}, 23},
              {{0, 66}, 49},
              {{0, 133}, 21},
              {{0, 134}, 16},
          }))};
}

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i)
    text += (i > from ? "\n" : "") + std::string("l") + std::to_string(i);
  return text;
}

// The previous position as (line number in the current text, column).
std::pair<int, int> Previous(const TestEditor& t) {
  int n = 1;
  for (TextLine* line = FirstLineOf(t.ed.text.CurrentWindow->curLine); line != nullptr;
       line = line->next(), ++n) {
    if (line == t.ed.text.PreviousPosition.line) return {n, t.ed.text.PreviousPosition.col};
  }
  return {0, t.ed.text.PreviousPosition.col};
}

auto PreviousIs(int line, int col) {
  return [line, col](TestEditor& t) { EXPECT_EQ(Previous(t), std::make_pair(line, col)); };
}

const ScenarioCase kDispatch[] = {
    // The previous position is where the cursor was before the last command
    // that moved it.
    {.name = "RightRecordsTheStart",
     .before = "a{|}bc",
     .keys = "<Right>",
     .after = "ab{|}c",
     .setup = Bound(),
     .check = PreviousIs(1, 2)},
    {.name = "RightThenLeftRecordsTheMiddle",
     .before = "a{|}bc",
     .keys = "<Right><Left>",
     .after = "a{|}bc",
     .setup = Bound(),
     .check = PreviousIs(1, 3)},
    {.name = "ReturnGoesBackAcrossLines",
     .before = "a{|}b\ncd",
     .keys = "<Down><F11>",
     .after = "a{|}b\ncd",
     .setup = Bound(),
     .check = PreviousIs(2, 2)},
    {.name = "ACommandThatStaysKeepsThePosition",
     .before = "a{|}bc",
     .keys = "<Right><Ins><F11>",
     .after = "a{|}bc",
     .setup = Bound()},
    {.name = "TypingRecordsThePlaceBeforeTheCharacter",
     .before = "ab{|}",
     .keys = "<Home>c",
     .after = "c{|}ab",
     .setup = Bound(),
     .check = PreviousIs(1, 1)},
    {.name = "ReturnAfterTypingGoesBeforeTheCharacter",
     .before = "ab{|}",
     .keys = "<Home>c<F11>",
     .after = "{|}cab",
     .setup = Bound()},

    // The saved line is taken when the cursor comes onto a line, and again
    // after a marker or block command on it.
    {.name = "RestoreBringsBackTheLineAsEntered",
     .before = "ab{|}c",
     .keys = "xy<F4>",
     .after = "ab{|}c",
     .setup = Bound()},
    {.name = "MarkerTakesTheSavedLineAgain",
     .before = "ab{|}c",
     .keys = "x<F1>y<F4>",
     .after = "abx{|}c{0}",
     .setup = Bound()},
    {.name = "ALineChangeTakesTheSavedLineAgain",
     .before = "ab{|}c\nde",
     .keys = "x<Down>y<F4>",
     .after = "abxc\nde {|}",
     .setup = Bound()},

    // A code without an operation, and the abort key outside a prompt, only
    // clear the prompt line.
    {.name = "CodeWithoutAnOperationChangesNothing",
     .before = "a{|}bc",
     .keys = "<Right><F12>",
     .after = "ab{|}c",
     .prompt = "",
     .setup = Bound(),
     .check = PreviousIs(1, 2)},
};

INSTANTIATE_TEST_SUITE_P(Dispatch, ScenarioTest, ::testing::ValuesIn(kDispatch), ScenarioName);

TEST(DispatchScenario, AbortKeyOutsideAPromptOnlyClearsThePromptLine) {
  TestEditor t;
  t.SetText("a{|}bc");
  PromptMessage(t.ed.screen, " a notice");
  TextPosition before = t.ed.text.PreviousPosition;
  t.Type("<Ctrl-U>");
  ExpectRow(t, 2, "");
  ExpectText(t, "a{|}bc");
  EXPECT_FALSE(t.ed.text.CurrentWindow->modified);
  EXPECT_EQ(t.ed.text.PreviousPosition.line, before.line);
  EXPECT_EQ(t.ed.text.PreviousPosition.col, before.col);
  EXPECT_FALSE(t.ed.input.AbortRequested);
}

// Going to another window records the place left in the window left.
TEST(DispatchScenario, SwitchingWindowsRecordsThePlaceLeft) {
  TestEditor t(Bound());
  t.Type("<Ctrl-O><Ctrl-A>two<Enter>xy");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  EditWindow* second = t.ed.text.CurrentWindow;
  ASSERT_EQ(second, t.Window(2));
  t.Type("<F8>");
  EXPECT_EQ(t.ed.text.CurrentWindow, t.Window(1));
  EXPECT_EQ(t.ed.text.PreviousPosition.line, second->curLine);
  EXPECT_EQ(t.ed.text.PreviousPosition.col, 3);
  t.Type("<F11>");
  EXPECT_EQ(t.ed.text.CurrentWindow, second);
  ExpectText(t, "xy{|}");
}

// Every typed character is followed by the same check as every command.
TEST(DispatchScenario, TypedCharactersAreFollowedByTheCommandCheck) {
  TestEditor t;
  int checks = 0;
  auto check = t.ed.afterCommand;
  t.ed.afterCommand = [&](EditorState& ed) {
    ++checks;
    check(ed);
  };
  t.Type("ab<Left>c");
  EXPECT_EQ(checks, 4);
}

// Runs the main loop until the keys fed are all taken, without the idle
// redisplay that would follow.
void TakeKeys(TestEditor& t) {
  while (!t.ed.input.typeahead.Empty() || t.console.PendingKeys() > 0)
    ASSERT_TRUE(MainLoopStep(t.ed));
}

std::vector<Cell> WindowCells(const TestEditor& t) {
  const VideoState& v = t.ed.screen.video;
  EditWindow* w = t.ed.text.CurrentWindow;
  return {v.cells.begin() + (w->firstTextRow - 1) * 80, v.cells.begin() + w->bottomRow * 80};
}

bool SameCells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
  }
  return true;
}

// Down on the last text row moves the rows up at once, before any redraw,
// and draws only the line that came in.
TEST(DispatchScenario, DownAtTheLastRowScrollsTheRows) {
  TestEditor t;
  EditWindow* w = t.ed.text.CurrentWindow;
  const int last = w->bottomRow;
  t.SetText(Lines(1, 19) + "\n{|}l20\n" + Lines(21, 30), w->TextRows());
  ExpectRow(t, last, "l20");
  // A cell no line explains: moved by the scroll, it shows the rows moved.
  t.ed.screen.video.cells[static_cast<std::size_t>((last - 2) * 80 + 79)].ch = '#';
  t.console.Feed(KeyBytes("<Down>"));
  TakeKeys(t);
  EXPECT_TRUE(t.ed.screen.RedrawNeeded);
  EXPECT_EQ(t.ed.screen.ScrollPending, 0);
  ExpectRow(t, w->firstTextRow, "l2");
  ExpectRow(t, last - 2, std::string("l19") + std::string(76, ' ') + "#");
  ExpectRow(t, last, "l21");
  t.Settle();
  ExpectRow(t, last - 2, "l19");
  ExpectText(t, Lines(1, 20) + "\n{|}l21\n" + Lines(22, 30));
}

// While stuffed keys are pending the steps add up and nothing scrolls; the
// redraw after them shows the place reached.
TEST(DispatchScenario, CursorUpsDuringStuffedKeysAddUpUnshown) {
  TestEditor t;
  EditWindow* w = t.ed.text.CurrentWindow;
  t.SetText(Lines(1, 20) + "\n{|}l21\n" + Lines(22, 40), 1);
  std::vector<Cell> shown = WindowCells(t);
  std::string ups;
  for (int i = 0; i < 10; ++i) ups += KeyBytes("<Up>");
  StuffKeys(t.ed.input, ups + "x");
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(MainLoopStep(t.ed));
  EXPECT_EQ(t.ed.input.StuffedKeyCount, 1);
  EXPECT_EQ(t.ed.screen.ScrollPending, 10);
  EXPECT_TRUE(SameCells(WindowCells(t), shown)) << "a scroll was shown";
  t.Settle();
  EXPECT_EQ(t.ed.screen.ScrollPending, 0);
  ExpectRow(t, w->firstTextRow, "xl11");
  ExpectText(t, Lines(1, 10) + "\nx{|}l11\n" + Lines(12, 40));
}

// The same steps typed: each is shown as it comes.
TEST(DispatchScenario, CursorUpsTypedScrollOneByOne) {
  TestEditor t;
  EditWindow* w = t.ed.text.CurrentWindow;
  t.SetText(Lines(1, 20) + "\n{|}l21\n" + Lines(22, 40), 1);
  t.console.Feed(KeyBytes("<Up*3>"));
  TakeKeys(t);
  EXPECT_EQ(t.ed.screen.ScrollPending, 0);
  ExpectRow(t, w->firstTextRow, "l18");
  ExpectRow(t, w->firstTextRow + 3, "l21");
}

}  // namespace
}  // namespace pellomar
