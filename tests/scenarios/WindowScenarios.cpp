// Window commands through keys of a test table: resizing and its limits,
// next and previous window, two windows on one text, the version, the free
// memory and the undo limit.
#include <regex>

#include "support/KeyTableArea.h"
#include "support/Scenario.h"
#include "support/TestWindows.h"
#include "support/TextNotation.h"

namespace pellomar {
namespace {

// Lines are counted from 1, so the default cursor of 0 marks none. There is no newline after the
// last line. L1 to L9 take three characters each with their newline, so substr(12) of the result
// starts at L5.
std::string Lines(int n, int cursor = 0) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += "\n";
    if (i == cursor) text += "{|}";
    text += "L" + std::to_string(i);
  }
  return text;
}

// Only trailing spaces go. Prompts keep their leading ones, so the expected strings must start
// with them.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The start-up window split once: window 1 has text rows 3 to 12 and its
// status line on row 13, window 2 text rows 14 to 22 and status line 23.
struct WindowPair : ::testing::Test {
  TestEditor t{WithEditingKeys()};
  EditWindow* upper = nullptr;
  EditWindow* lower = nullptr;

  void SetUp() override {
    // The split makes the lower window current, so upper has to be taken before it.
    upper = t.ed.text.CurrentWindow;
    lower = OpenWindowBelow(t.ed, 1);
    ASSERT_NE(lower, nullptr);
    t.Settle();
  }
  // Text rows of a window.
  static int Rows(const EditWindow* w) { return w->bottomRow - w->topRow; }
  // The two counts must add up to 19: the outer edges are fixed at 2 and 22, and the upper status
  // line takes one row between them.
  void ExpectLayout(int upperRows, int lowerRows) {
    EXPECT_EQ(upper->topRow, 2);
    EXPECT_EQ(Rows(upper), upperRows);
    EXPECT_EQ(lower->topRow, upper->bottomRow + 1);
    EXPECT_EQ(lower->firstTextRow, lower->topRow + 1);
    EXPECT_EQ(Rows(lower), lowerRows);
    EXPECT_EQ(lower->bottomRow, 22);
  }
};

TEST(Resize, WithOneWindowIsRefused) {
  TestEditor t(WithEditingKeys());
  t.SetText("a{|}b");
  t.Type("<Alt-Z>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(Trim(t.PromptRow()), "  You only have one window open! - Press <Esc> to continue");
  EXPECT_EQ(t.Text(), "a{|}b");
}

TEST_F(WindowPair, SplitGivesTheLayout) {
  ExpectLayout(10, 9);
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  EXPECT_EQ(t.Status(1).substr(2, 6), "NONAME");
  EXPECT_EQ(t.Status(2).substr(2, 6), "NONAME");
  EXPECT_EQ(t.Row(13), t.Status(1));
}

TEST_F(WindowPair, ResizeShowsItsPrompt) {
  t.Type("<Alt-Z>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(Trim(t.PromptRow()), " Use \x18\x19 to resize window, <Enter> to accept");
}

TEST_F(WindowPair, DownOnTheTopWindowMovesTheBoundaryBelowIt) {
  t.Type("<Alt-P><Alt-Z><Down><Enter>");
  ExpectLayout(11, 8);
  t.Type("<Alt-Z><Up><Up><Enter>");
  ExpectLayout(9, 10);
  EXPECT_EQ(Trim(t.PromptRow()), "");
}

TEST_F(WindowPair, UpOnTheBottomWindowMovesTheBoundaryAboveIt) {
  t.Type("<Alt-Z><Up><Up><Up><Enter>");
  ExpectLayout(7, 12);
  // Esc ends the resizing but keeps the move already made: 7 and 12 become 8 and 11.
  t.Type("<Alt-Z><Down><Esc>");
  ExpectLayout(8, 11);
}

TEST_F(WindowPair, EveryWindowKeepsTwoTextRows) {
  // Eight steps bring the upper window from 10 rows down to 2; the other twelve change nothing.
  // The way back stops at 17, which leaves 2 of the 19 rows below.
  t.Type("<Alt-Z><Up*20><Enter>");
  ExpectLayout(2, 17);
  t.Type("<Alt-Z><Down*30><Enter>");
  ExpectLayout(17, 2);
  EXPECT_EQ(t.Status(1).substr(2, 6), "NONAME");
  // With 17 text rows the upper bottomRow is 19, which is screen row 20.
  EXPECT_EQ(t.Row(20).substr(2, 6), "NONAME");
}

TEST_F(WindowPair, OtherKeysWhileResizingAreDropped) {
  t.SetText("{|}");
  // The x after Enter shows that typing reaches the text again once the resizing has ended.
  t.Type("<Alt-Z>ab<Tab><Left><Del><Down><Enter>x");
  ExpectLayout(11, 8);
  EXPECT_EQ(t.Text(), "x{|}");
}

TEST_F(WindowPair, ShrinkingScrollsToKeepTheCursorInside) {
  t.Type("<Alt-P>");
  t.SetText(Lines(30, 10));
  // The cursor has to stand on the last of the ten text rows, or losing one row would not force a
  // scroll.
  ASSERT_EQ(upper->cursorRow, 10);
  t.Type("<Alt-Z><Up><Enter>");
  ExpectLayout(9, 10);
  EXPECT_EQ(upper->cursorRow, 9);
  // The view moved by one line: L2 is now on top at row 3, and L10 is on the ninth and last text
  // row, 11.
  EXPECT_EQ(t.Row(3).substr(0, 2), "L2");
  EXPECT_EQ(t.Row(11).substr(0, 3), "L10");
  EXPECT_EQ(t.Text(), Lines(30, 10));
}

TEST_F(WindowPair, NextAndPreviousGoRound) {
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  t.Type("<Alt-N>");
  EXPECT_EQ(t.ed.text.CurrentWindow, upper);
  t.Type("<Alt-N>");
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  t.Type("<Alt-P>");
  EXPECT_EQ(t.ed.text.CurrentWindow, upper);
  t.Type("<Alt-P>");
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
}

TEST_F(WindowPair, EachKeepsItsCursorAndText) {
  t.Type("ab<Alt-N>cd<Enter>e<Alt-N>");
  EXPECT_EQ(t.Text(1), "cd\ne{|}");
  EXPECT_EQ(t.Text(2), "ab{|}");
  // Without a number, Text() gives the current window, which is the lower one again after two
  // moves.
  EXPECT_EQ(t.Text(), "ab{|}");
  EXPECT_EQ(t.Row(3).substr(0, 2), "cd");
  EXPECT_EQ(t.Row(14).substr(0, 2), "ab");
}

TEST_F(WindowPair, ReturnGoesBackToTheWindowLeft) {
  // The second Alt-N leaves the upper window, so the first Alt-R goes there, and the next one
  // returns to the lower.
  t.Type("ab<Alt-N>cd<Left><Alt-N><Alt-R>");
  EXPECT_EQ(t.ed.text.CurrentWindow, upper);
  EXPECT_EQ(t.Text(), "c{|}d");
  t.Type("<Alt-R>");
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  EXPECT_EQ(t.Text(), "ab{|}");
}

TEST_F(WindowPair, AMarkerInTheOtherTextSwitchesWindows) {
  t.Type("abc<Left><Ctrl-K>4<Alt-N>xy");
  t.Type("<Ctrl-J>4");
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  EXPECT_EQ(t.Text(), "ab{4}{|}c");
  EXPECT_EQ(t.Text(1), "xy{|}");
}

// Two windows on one text, the way opening one file twice makes them.
struct SharedWindows : WindowPair {
  void SetUp() override {
    WindowPair::SetUp();
    t.Type("<Alt-P>");
    t.SetText(Lines(30, 1));
    t.Type("<Alt-N>");
    // The current window takes over the text of upper, so the move down has to come first. The
    // lower window stays current for the tests.
    ShowTextOf(t.ed, upper);
    t.Settle();
  }
};

TEST_F(SharedWindows, ShowsTheSameLines) {
  EXPECT_EQ(t.Text(), Lines(30, 1));
  EXPECT_EQ(t.Row(14).substr(0, 2), "L1");
  t.Type("<Down*3>x");
  // L4 is the fourth text row in both windows: row 6 counted from 3, and row 17 counted from 14.
  EXPECT_EQ(t.Row(6).substr(0, 3), "xL4");
  EXPECT_EQ(t.Row(17).substr(0, 3), "xL4");
  EXPECT_EQ(t.Text(1), NormalText("{|}L1\nL2\nL3\nxL4\n" + Lines(30).substr(12)));
}

TEST_F(SharedWindows, DeletingTheOtherCursorLineMovesItDown) {
  t.Type("<Alt-N><Down*4><Alt-N><Down*4><Alt-Y>");
  // Both cursors were on L5. The upper one passes to L6, which moves up into the same row.
  EXPECT_EQ(t.Window(1)->cursorRow, 5);
  std::string rest = Lines(30, 6);
  rest.erase(rest.find("L5\n"), 3);
  EXPECT_EQ(t.Text(1), NormalText(rest));
}

TEST_F(SharedWindows, DeletingTheOtherCursorLineAtTheEndMovesItUp) {
  t.Type("<Alt-N><Alt-E><Alt-N><Alt-E><Alt-Y>");
  EXPECT_EQ(t.Text(1), NormalText(Lines(29) + "{|}\n"));
}

TEST_F(SharedWindows, JoiningTheOtherCursorLineMovesIt) {
  // The upper window's cursor line leaves the text: its cursor goes to the
  // line that follows, on the same row.
  t.Type("<Alt-N><Down>xy<Alt-N><Down><Backspace>");
  EXPECT_EQ(t.Text(), NormalText("L1{|}xyL2\n" + Lines(30).substr(6)));
  // After xy the upper cursor was in column 3. It keeps that column on the new line, which is just
  // behind L3.
  EXPECT_EQ(t.Text(1), NormalText("L1xyL2\nL3{|}\n" + Lines(30).substr(9)));
  EXPECT_EQ(t.Window(1)->cursorRow, 2);
}

TEST_F(SharedWindows, JumpingToAMarkerStaysInTheCurrentWindow) {
  t.Type("<Down*2><Ctrl-K>2<Alt-N><Alt-E><Ctrl-J>2");
  EXPECT_EQ(t.ed.text.CurrentWindow, upper);
  // Equal pointers mean that both windows refer to the same line object, not to copies with equal
  // text.
  EXPECT_EQ(t.Window(2)->curLine, t.Window(1)->curLine);
}

TEST_F(SharedWindows, SplittingTheTopLineOfTheOtherKeepsItsPicture) {
  // PgDn puts L10 on top of the upper window. The lower cursor then goes down to L10 and splits it
  // behind the L.
  t.Type("<Alt-N><PgDn><Alt-N><Down*9><Home><Right><Enter>");
  EXPECT_EQ(t.Row(3).substr(0, 3), "L  ");
  EXPECT_EQ(t.Row(4).substr(0, 3), "10 ");
  EXPECT_EQ(t.Row(5).substr(0, 3), "L11");
  // The lower window scrolls to keep its cursor in view: L3 to L9 fill rows 14 to 20, then L is on
  // 21 and 10 on 22.
  EXPECT_EQ(t.Row(14).substr(0, 3), "L3 ");
  EXPECT_EQ(t.Row(22).substr(0, 3), "10 ");
  EXPECT_EQ(t.ed.text.CurrentWindow->cursorRow, 9);
}

TEST(Version, ShowsItsTextAndWaitsForEsc) {
  TestEditor t(WithEditingKeys());
  t.Type("x<Alt-V>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(Trim(t.PromptRow()), " Tavrino Version 4.00A- Press <Esc> to continue");
}

TEST(Version, DropsOtherKeysUntilEsc) {
  TestEditor t(WithEditingKeys());
  // Had Alt-Y been run instead of dropped, it would have deleted the line with the x.
  t.Type("x<Alt-V>ab<Enter><Alt-Y><Esc>y");
  EXPECT_EQ(t.Text(), "xy{|}");
  EXPECT_EQ(Trim(t.PromptRow()), "");
}

TEST(FreeMemory, ShowsTheFreeBytes) {
  TestEditor t(WithEditingKeys());
  t.Type("<Alt-F>");
  EXPECT_TRUE(t.Waiting());
  std::string prompt = Trim(t.PromptRow());
  EXPECT_TRUE(
      std::regex_match(prompt, std::regex(" [1-9][0-9]* RAM bytes free - Press <Esc> to continue")))
      << prompt;
}

TEST(FreeMemory, FallsWhenTheTextGrows) {
  TestEditor small(WithEditingKeys());
  small.Type("<Alt-F>");
  TestEditor large(WithEditingKeys());
  large.SetText(Lines(2000));
  large.Type("<Alt-F>");
  // stol stops at the first character that is no digit, so the words after the number need no
  // cutting.
  auto bytes = [](const std::string& row) { return std::stol(row.substr(1)); };
  EXPECT_GT(bytes(small.PromptRow()), bytes(large.PromptRow()));
}

TEST(FreeMemory, EndsOnEscOnly) {
  TestEditor t(WithEditingKeys());
  t.Type("<Alt-F>ab<Enter><Esc>c");
  EXPECT_EQ(t.Text(), "c{|}");
}

struct UndoLimitCase {
  std::string answer;
  int limit;
};

TEST(UndoLimit, TakesItsAnswers) {
  // A refused or cancelled answer leaves the limit at 20, as 32768 and Esc do, while letters end
  // with 0.
  const UndoLimitCase cases[] = {
      {"5<Enter>", 5},   {"0<Enter>", 0}, {"32767<Enter>", 32767}, {"32768<Enter>", 20},
      {"-1<Enter>", 20}, {"<Enter>", 20}, {"7<Esc>", 20},          {"abc<Enter><Wait><Esc>", 0},
  };
  for (const UndoLimitCase& c : cases) {
    // A new editor for each case starts at 20 again, so an unchanged limit can be told from one
    // set by the case before.
    TestEditor t(WithEditingKeys());
    ASSERT_EQ(t.ed.text.undo.limit, 20);
    t.Type("<Alt-X>" + c.answer);
    EXPECT_FALSE(t.Waiting()) << c.answer;
    EXPECT_EQ(t.ed.text.undo.limit, c.limit) << c.answer;
  }
}

TEST(UndoLimit, ShowsTheCurrentLimit) {
  TestEditor t(WithEditingKeys());
  t.Type("<Alt-X>");
  EXPECT_EQ(Trim(t.PromptRow()).substr(0, 12), " Undo limit:");
  EXPECT_NE(t.PromptRow().find("20"), std::string::npos) << t.PromptRow();
}

TEST(UndoLimit, LoweringTrimsAtTheNextDelete) {
  TestEditor t(WithEditingKeys());
  t.SetText("{|}a\nb\nc\nd\ne");
  t.Type("<Alt-Y><Alt-Y><Alt-Y><Alt-X>1<Enter>");
  // The lower limit alone discards nothing: all three deleted lines are still held.
  EXPECT_EQ(t.ed.text.undo.count, 3);
  // Deleting d trims the store to one entry, so three undos bring back d alone. Without the trim,
  // b and c would return too.
  t.Type("<Alt-Y><Alt-U><Alt-U><Alt-U>");
  EXPECT_EQ(t.Text(), "{|}d\ne");
}

}  // namespace
}  // namespace pellomar
