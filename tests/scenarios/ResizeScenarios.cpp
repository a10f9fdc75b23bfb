// The screen following the terminal's size: the windows share a window area
// of a new height, every row is as wide as the terminal, and a terminal too
// small gets only a line asking for more, taking no command until it grows.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/KeyTableArea.h"
#include "support/Scenario.h"
#include "support/TestEditor.h"
#include "support/TestWindows.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

std::vector<int> Heights(const EditorState& ed) {
  std::vector<int> heights;
  const EditWindow* w = ed.text.FirstWindow;
  do {
    heights.push_back(w->bottomRow - w->topRow + 1);
    w = w->next;
  } while (w != ed.text.FirstWindow);
  return heights;
}

// Windows of the given heights over the window area, from its top (the
// windows are made by splitting the largest, as long as there are fewer).
void Layout(EditorState& ed, const std::vector<int>& heights) {
  for (std::vector<int> now = Heights(ed); now.size() < heights.size(); now = Heights(ed)) {
    const auto largest = std::max_element(now.begin(), now.end()) - now.begin();
    ASSERT_NE(OpenWindowBelow(ed, static_cast<int>(largest) + 1), nullptr);
  }
  int top = ed.text.WindowAreaTop;
  EditWindow* w = ed.text.FirstWindow;
  for (int height : heights) {
    w->topRow = top;
    w->bottomRow = top + height - 1;
    SetFirstTextRow(w);
    ClampCursorRow(w);
    top += height;
    w = w->next;
  }
  ed.text.WindowAreaHeight = top - ed.text.WindowAreaTop;
}

struct ShareCase {
  const char* name;
  std::vector<int> before;
  int height;              // of the new area
  std::vector<int> after;  // empty: refused, nothing changed
};

class WindowShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(WindowShares, FollowTheAreaHeight) {
  const ShareCase& c = GetParam();
  TestEditor t({.rows = 50});
  Layout(t.ed, c.before);
  const int area = t.ed.text.WindowAreaHeight;
  EXPECT_EQ(FitWindowsToArea(t.ed.text, c.height), !c.after.empty());
  EXPECT_EQ(Heights(t.ed), c.after.empty() ? c.before : c.after);
  EXPECT_EQ(t.ed.text.WindowAreaHeight, c.after.empty() ? area : c.height);
}

const ShareCase kShares[] = {
    {"TwoGrow", {11, 10}, 36, {19, 17}},
    {"TwoShrink", {11, 10}, 10, {5, 5}},
    {"EvenSharesGiveTheOddRowToTheUpper", {5, 5}, 21, {11, 10}},
    {"ASmallWindowKeepsItsMinimum", {3, 18}, 8, {3, 5}},
    {"ThreeAtTheirMinimum", {7, 7, 7}, 9, {3, 3, 3}},
    {"ThreeDoNotFitInEight", {7, 7, 7}, 8, {}},
    {"SixAtTheirMinimum", {3, 3, 3, 3, 3, 6}, 18, {3, 3, 3, 3, 3, 3}},
    {"OneTakesAll", {21}, 36, {36}},
};

INSTANTIATE_TEST_SUITE_P(Resize, WindowShares, ::testing::ValuesIn(kShares),
                         [](const auto& info) { return std::string(info.param.name); });

// Two windows on texts of numbered lines, the lower one current with its
// cursor on its 12th line.
struct TwoWindows {
  TwoWindows() : t({.rows = 25}) {
    t.SetText(Numbered("top", 30));
    OpenWindowBelow(t.ed, 1);
    t.SetText(Numbered("low", 30));
    t.Type("<Down*11>");
  }
  static std::string Numbered(const std::string& word, int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += word + std::to_string(i) + (i < lines ? "\n" : "");
    return text;
  }
  TestEditor t;
};

struct SizeStep {
  int columns, rows;
  bool tooSmall;
  std::vector<int> heights;  // when not too small
  int cursorRow;             // of the lower window
};

const std::string kLabels =
    "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10";

// Each step: the screen has the terminal's size, the title, labels and status
// lines are where the rows put them, padded to the width, and the text shows.
TEST(ResizeScenario, TwoWindowsFollowTheTerminal) {
  TwoWindows w;
  TestEditor& t = w.t;
  ASSERT_EQ(t.Window(2)->cursorRow, 9);
  const SizeStep steps[] = {
      {120, 40, false, {19, 17}, 9}, {80, 14, false, {5, 5}, 4},    {60, 10, true, {}, 0},
      {80, 25, false, {11, 10}, 4},  {80, 11, true, {}, 0},         {80, 12, false, {4, 4}, 3},
      {79, 25, true, {}, 0},         {200, 60, false, {28, 28}, 3},
  };
  for (const SizeStep& step : steps) {
    SCOPED_TRACE(std::to_string(step.columns) + "x" + std::to_string(step.rows));
    t.console.Resize(step.rows, step.columns);
    t.Settle();
    const VideoState& v = t.ed.screen.video;
    ASSERT_EQ(v.ScreenRows, step.rows);
    ASSERT_EQ(v.ScreenColumns, step.columns);
    EXPECT_EQ(t.ed.screen.TooSmall, step.tooSmall);
    if (step.tooSmall) {
      const std::string line = " Please enlarge the terminal to 80 x 12";
      EXPECT_EQ(t.Row(1), (line + std::string(80, ' ')).substr(0, step.columns));
      for (int r = 2; r <= step.rows; ++r) EXPECT_EQ(t.Row(r), std::string(step.columns, ' '));
      continue;
    }
    const std::string pad(step.columns - 80, ' ');
    EXPECT_EQ(t.Row(1), "  Pellomar Editor" + std::string(58, ' ') + "EDIT " + pad);
    EXPECT_EQ(t.Row(step.rows - 1), kLabels + "  " + pad);
    EXPECT_EQ(t.Attr(step.rows, step.columns), t.ed.screen.video.Attributes[AttrLabels]);
    EXPECT_EQ(Heights(t.ed), step.heights);
    EditWindow* top = t.Window(1);
    EditWindow* low = t.Window(2);
    EXPECT_EQ(t.Status(1).substr(0, 8), "  NONAME");
    EXPECT_EQ(t.Status(1).size(), static_cast<std::size_t>(step.columns));
    EXPECT_EQ(t.Attr(top->bottomRow + 1, step.columns), v.Attributes[AttrStatus]);
    EXPECT_EQ(low->bottomRow + 1, step.rows - 2);
    EXPECT_EQ(t.Row(top->firstTextRow).substr(0, 5), "top1 ");
    // The cursor line stays in view, on the row it had as far as the rows
    // allow.
    EXPECT_EQ(t.Row(low->firstTextRow + low->cursorRow - 1).substr(0, 6), "low12 ");
    EXPECT_EQ(low->cursorRow, step.cursorRow);
  }
}

// While the terminal is too small, keys and pastes are no commands; once it
// is large enough the texts and windows are as they were.
TEST(ResizeScenario, ATooSmallTerminalTakesNoCommand) {
  TwoWindows w;
  TestEditor& t = w.t;
  const std::string before = t.Text(2);
  t.console.Resize(10, 60);
  t.Settle();
  ASSERT_TRUE(t.ed.screen.TooSmall);
  t.TypeBytes("xyz\r");
  t.console.FeedPaste("pasted");
  t.Settle();
  EXPECT_EQ(t.console.PendingPastes(), 0u);
  t.console.Resize(25, 80);
  t.Type("!");
  EXPECT_FALSE(t.ed.screen.TooSmall);
  EXPECT_EQ(t.Text(2),
            before.substr(0, before.find("{|}")) + "!{|}" + before.substr(before.find("{|}") + 3));
}

// Six windows need 22 rows: fewer ask for them, and keep every window.
TEST(ResizeScenario, SixWindowsAskForTheRowsTheyNeed) {
  TestEditor t({.rows = 40});
  Layout(t.ed, {6, 6, 6, 6, 6, 6});
  t.Settle();
  t.console.Resize(21, 80);
  t.Settle();
  EXPECT_TRUE(t.ed.screen.TooSmall);
  EXPECT_EQ(t.Row(1).substr(0, 39), " Please enlarge the terminal to 80 x 22");
  EXPECT_EQ(Heights(t.ed).size(), 6u);
  t.console.Resize(22, 80);
  t.Settle();
  EXPECT_FALSE(t.ed.screen.TooSmall);
  EXPECT_EQ(Heights(t.ed), std::vector<int>(6, 3));
}

// A resize during a command waits for the command to end: the prompt goes on
// as it was, and the screen follows after.
TEST(ResizeScenario, AResizeInAPromptIsFollowedAfterTheCommand) {
  TestEditor t(WithEditingKeys());
  t.SetText("a\nb\nc\nd\ne\nf");
  t.console.ResizeWhenWaiting(30, 100);
  t.Type("<Alt-G><Wait>5<Enter>");
  EXPECT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.screen.video.ScreenRows, 30);
  EXPECT_EQ(t.ed.screen.video.ScreenColumns, 100);
  ExpectText(t, "a\nb\nc\nd\n{|}e\nf");
}

// On a wide screen the cursor scrolls the view sideways only past the last
// column, and text rows show every column.
TEST(ResizeScenario, WideTextRowsShowEveryColumn) {
  TestEditor t({.columns = 120});
  t.SetText(std::string(130, 'a') + "{|}");
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 131 - 119);
  t.Type("<Home>");
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 1);
  EXPECT_EQ(t.Row(3), std::string(120, 'a'));
  t.Type("<Right*119>");
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 1);
  t.Type("<Right>");
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 2);
  // A line inside the block is block-coloured to the last column.
  t.SetText("a{[}b\nc\nd{]}{|}e");
  const uint8_t block = t.ed.screen.video.Attributes[AttrBlock];
  EXPECT_EQ(t.Attr(4, 120), block);
  EXPECT_EQ(t.Attr(3, 120), block);
  EXPECT_NE(t.Attr(5, 2), block);
}

// The text found by a search is shown with one column of room at the right
// edge of a wide screen.
TEST(ResizeScenario, AFoundTextShowsAtTheWideEdge) {
  TestEditor t({.columns = 120});
  t.SetText("{|}" + std::string(140, 'x') + "find");
  t.Type("<F9>find<Enter><Enter>");
  ASSERT_TRUE(t.Waiting());  // the match shows until the next key
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 144 - 118);
  const uint8_t found = t.ed.screen.video.Attributes[AttrStatus];
  EXPECT_NE(t.Attr(3, 115), found);
  for (int c = 116; c <= 119; ++c) EXPECT_EQ(t.Attr(3, c), found) << c;
  EXPECT_NE(t.Attr(3, 120), found);
}

struct RandomResizeRun {
  unsigned seed;
  int steps;
};

void PrintTo(const RandomResizeRun& c, std::ostream* os) {
  *os << "seed " << c.seed;
}

class RandomResizes : public ::testing::TestWithParam<RandomResizeRun> {};

// Resizes, among them too small ones, mixed with window commands: the text
// store's layout holds after every command and at every idle moment (the test
// editor checks), the screen always has the terminal's size, and no window is
// ever closed by a resize.
TEST_P(RandomResizes, KeepTheLayoutSound) {
  std::mt19937 random(GetParam().seed);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  TestEditor t(WithEditingKeys());
  t.Otherwise("<Esc>");  // a box (one window only to resize) is closed
  std::ostringstream history;
  static const char* const kCommands[] = {
      "<Alt-N>",
      "<Alt-P>",
      "<Alt-Z><Up><Up><Enter>",
      "<Alt-Z><Down><Down><Down><Enter>",
      "<Enter*7>",
      "<Down*9>",
      "<Up*4>",
      "word",
      "<Ctrl-PgDn>",
      "<Ctrl-Home>",
  };
  for (int step = 0; step < GetParam().steps; ++step) {
    const int kind = pick(10);
    const int windows = static_cast<int>(Heights(t.ed).size());
    int expected = windows;
    if (kind < 4) {
      const int rows = 8 + pick(40);
      const int columns = 60 + pick(100);
      history << " resize " << columns << "x" << rows;
      t.console.Resize(rows, columns);
      t.Settle();
    } else if (kind < 6 && !t.ed.screen.TooSmall && windows < 6) {
      history << " split";
      if (OpenWindowBelow(t.ed, 1 + pick(windows)) != nullptr) ++expected;
      t.Settle();
    } else if (kind < 7 && !t.ed.screen.TooSmall && windows > 1) {
      history << " close";
      CloseWindow(t.ed.text, 1 + pick(windows));
      --t.ed.text.WindowCount;
      --expected;
      t.Settle();
    } else if (!t.ed.screen.TooSmall) {
      const char* keys = kCommands[pick(static_cast<int>(std::size(kCommands)))];
      history << " " << keys;
      t.Type(keys);
    }
    ASSERT_FALSE(t.Waiting()) << history.str();
    const VideoState& v = t.ed.screen.video;
    ASSERT_EQ(v.ScreenRows, t.console.Rows()) << history.str();
    ASSERT_EQ(v.ScreenColumns, t.console.Columns()) << history.str();
    ASSERT_EQ(static_cast<int>(Heights(t.ed).size()), expected) << history.str();
    if (!t.ed.screen.TooSmall) {
      for (int h : Heights(t.ed)) ASSERT_GE(h, MinimumWindowHeight) << history.str();
      ASSERT_EQ(t.ed.text.WindowAreaHeight, v.ScreenRows - 4) << history.str();
    }
  }
}

const RandomResizeRun kResizeRuns[] = {{1, 300}, {2, 300}, {3, 300}, {4, 300}};

INSTANTIATE_TEST_SUITE_P(Runs, RandomResizes, ::testing::ValuesIn(kResizeRuns),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace pellomar
