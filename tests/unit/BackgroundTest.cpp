// The work between keystrokes: horizontal scroll, block flags, modified marks
// of shared texts, line counting, and the step that runs them in turn.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "screen/Background.h"
#include "screen/Display.h"

namespace pellomar {
namespace {

// Runs background steps until one reports that nothing is left; the number of
// steps it took (a bound keeps a spinning step from hanging the test).
int RunUntilIdle(EditorState& ed) {
  // Counting starts at 1, so an editor that is idle at once gives 1, and the callers can test for
  // a result above 0.
  for (int steps = 1; steps <= 10; ++steps) {
    if (BackgroundStep(ed.screen)) return steps;
  }
  // Negative, so that ASSERT_GT(..., 0) in the callers fails when ten steps were not enough.
  return -1;
}

// The window shows 80 columns, and the view moves just far enough to bring the cursor back to the
// nearer edge.
TEST_F(ScreenTest, FitColumnsKeepsTheCursorOnScreen) {
  editor.SetText(window, {std::string(200, 'x')});
  window->cursorCol = 120;
  ASSERT_GT(RunUntilIdle(ed), 0);
  // The cursor stands in the last visible column: 120 - 80 + 1 = 41, and on screen 120 - 41 + 1 =
  // 80.
  EXPECT_EQ(window->firstCol, 41);
  EXPECT_EQ(ed.screen.video.cursorCol, 80);
  EXPECT_EQ(ed.screen.video.cursorRow, 3);

  window->cursorCol = 30;
  ASSERT_GT(RunUntilIdle(ed), 0);
  // Column 30 lies left of column 41, so it becomes the first column shown and the cursor lands in
  // screen column 1.
  EXPECT_EQ(window->firstCol, 30);
  EXPECT_EQ(ed.screen.video.cursorCol, 1);
}

// Checks both sides of the right edge: column 80 still fits with firstCol 1, column 81 is the
// first that needs a scroll by one.
TEST_F(ScreenTest, FitColumnsAsksForARedrawOnlyWhenItScrolls) {
  window->cursorCol = 80;
  // Both requests are cleared first, so that one found set later can only come from FitColumns.
  ed.screen.RedrawNeeded = false;
  ed.screen.CursorPending = false;
  FitColumns(ed.screen, window);
  EXPECT_EQ(window->firstCol, 1);
  EXPECT_FALSE(ed.screen.RedrawNeeded);
  EXPECT_FALSE(ed.screen.CursorPending);
  window->cursorCol = 81;
  FitColumns(ed.screen, window);
  EXPECT_EQ(window->firstCol, 2);
  EXPECT_TRUE(ed.screen.RedrawNeeded);
  EXPECT_TRUE(ed.screen.CursorPending);
}

TEST_F(ScreenTest, BlockFlagsGoOnTheBlockLinesOnly) {
  editor.SetNumberedText(window, 6);
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {ScreenEditor::LineAt(window, 2), 3};
  ed.text.Block.end = {ScreenEditor::LineAt(window, 4), 1};
  ed.screen.RedrawNeeded = false;
  UpdateBlockFlags(ed.screen);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(ScreenEditor::LineAt(window, n)->HasFlags(BlockFlag), n >= 2 && n <= 4) << n;
  }
  EXPECT_TRUE(ed.screen.RedrawNeeded);
  // The flags are already in place, so the second walk has no line to change and must not ask for
  // another redraw.
  ed.screen.RedrawNeeded = false;
  UpdateBlockFlags(ed.screen);
  EXPECT_FALSE(ed.screen.RedrawNeeded) << "no line changed";
}

TEST_F(ScreenTest, NoBlockFlagsForABlockThatIsNotShown) {
  editor.SetNumberedText(window, 3);
  TextLine* line = ScreenEditor::LineAt(window, 2);
  ed.text.Block.begin = {line, 1};
  ed.text.Block.end = {line, 5};
  // The marks are in order and not empty here, so only BlockHidden can keep the flag off.
  ed.text.BlockHidden = true;
  UpdateBlockFlags(ed.screen);
  EXPECT_FALSE(line->HasFlags(BlockFlag));
  // Now the block may be shown, which leaves its empty range as the only reason for no flag.
  ed.text.BlockHidden = false;
  ed.text.Block.end.col = 1;  // empty: begin not before end
  UpdateBlockFlags(ed.screen);
  EXPECT_FALSE(line->HasFlags(BlockFlag));
}

TEST_F(ScreenTest, BlockFlagWalkGivesWayToAKey) {
  editor.SetNumberedText(window, 20);
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {ScreenEditor::LineAt(window, 1), 1};
  ed.text.Block.end = {ScreenEditor::LineAt(window, 20), 1};
  editor.console.Feed("k");
  UpdateBlockFlags(ed.screen);
  int flagged = 0;
  for (TextLine* l = window->topLine; l != nullptr; l = l->next())
    flagged += l->HasFlags(BlockFlag);
  // The waiting key ends the walk after four of the twenty lines; the flags set by then stay.
  EXPECT_EQ(flagged, 4);
  // Once the keys are handled the walk completes.
  DiscardTypeahead(ed.input);
  // A new call needs no memory of where the last one stopped: it covers the whole block, the four
  // flagged lines included.
  UpdateBlockFlags(ed.screen);
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(ScreenEditor::LineAt(window, n)->HasFlags(BlockFlag));
}

TEST_F(ScreenTest, ModifiedSpreadsToWindowsOnTheSameText) {
  editor.SetNumberedText(window, 3);
  EditWindow* sharing = editor.OpenSecondWindow(true);
  // A third window on a text of its own.
  sharing->bottomRow = 17;
  EditWindow* other = OpenWindow(ed.text, 18, 5, 1, 1, "OTHER");
  // Links the ring by hand as window, sharing, other and back to window, so that a walk along next
  // meets the window on the other text too.
  other->prev = sharing;
  other->next = window;
  sharing->next = other;
  window->prev = other;
  ASSERT_NE(other->textId, window->textId);

  ed.screen.RedrawNeeded = false;
  SpreadModified(ed.screen);
  EXPECT_FALSE(sharing->modified) << "the current window is not modified";
  EXPECT_FALSE(ed.screen.RedrawNeeded);

  // The mark travels by text: sharing has the textId of the current window and takes it, other has
  // its own and stays unmarked.
  window->modified = true;
  SpreadModified(ed.screen);
  EXPECT_TRUE(sharing->modified);
  EXPECT_FALSE(other->modified);
  EXPECT_TRUE(ed.screen.RedrawNeeded);

  ed.screen.RedrawNeeded = false;
  SpreadModified(ed.screen);
  EXPECT_FALSE(ed.screen.RedrawNeeded) << "nothing new to mark";
}

TEST_F(ScreenTest, ModifiedSharedTextShowsInBothWindowsAtTheNextIdleMoment) {
  editor.SetNumberedText(window, 3);
  EditWindow* sharing = editor.OpenSecondWindow(true);
  // Uses up the work left by the setup, so that the second run has only the new modified mark to
  // act on.
  ASSERT_GT(RunUntilIdle(ed), 0);
  window->modified = true;
  ASSERT_GT(RunUntilIdle(ed), 0);
  EXPECT_TRUE(sharing->modified);
}

// A cursor place, given as line and column, and the two numbers CountLines must store for it.
struct CountCase {
  const char* name;
  int line, col;
  int32_t lineNumber;
  int64_t charOffset;
};

class LineCounts : public ScreenTest, public ::testing::WithParamInterface<CountCase> {};

// Lines "abc", "", "hello", "x": each line end counts two bytes.
TEST_P(LineCounts, NumberTheLineAndPlaceTheCursorInBytes) {
  const CountCase& c = GetParam();
  editor.SetText(window, {"abc", "", "hello", "x"});
  ScreenEditor::PutCursorOn(window, c.line, c.col);
  CountLines(ed.screen, window);
  EXPECT_EQ(window->lineNumber, c.lineNumber);
  EXPECT_EQ(window->charOffset, c.charOffset);
}

const CountCase kBackgroundCases[] = {
    CountCase{"FirstColumnOfTheText", 1, 1, 1, 1},
    CountCase{"EndOfTheFirstLine", 1, 3, 1, 3},
    CountCase{"PastTheFirstLineIsClamped", 1, 50, 1, 3},
    CountCase{"EmptyLine", 2, 1, 2, 5},
    CountCase{"EmptyLineAnyColumn", 2, 9, 2, 5},
    CountCase{"InsideTheThirdLine", 3, 3, 3, 10},
    CountCase{"PastTheThirdLine", 3, 9, 3, 12},
    CountCase{"LastLine", 4, 1, 4, 15},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Background, LineCounts, ::testing::ValuesIn(kBackgroundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, CountLinesAsksForARedrawOnlyOnAChange) {
  editor.SetNumberedText(window, 30);
  ScreenEditor::PutCursorOn(window, 12, 3);
  ed.screen.RedrawNeeded = false;
  CountLines(ed.screen, window);
  EXPECT_EQ(window->lineNumber, 12);
  EXPECT_TRUE(ed.screen.RedrawNeeded);
  ed.screen.RedrawNeeded = false;
  CountLines(ed.screen, window);
  EXPECT_FALSE(ed.screen.RedrawNeeded);
  // The line number stays 12 and only the byte offset moves, which is enough to need a redraw.
  window->cursorCol = 4;  // same line, other column
  CountLines(ed.screen, window);
  EXPECT_TRUE(ed.screen.RedrawNeeded);
}

TEST_F(ScreenTest, CountLinesStoresNothingWhenAKeyStopsIt) {
  editor.SetNumberedText(window, 30);
  window->topLine = ScreenEditor::LineAt(window, 20);
  ScreenEditor::PutCursorOn(window, 25, 2);
  editor.console.Feed("k");
  CountLines(ed.screen, window);
  // A walk cut short leaves both fields at 0 instead of storing the count reached so far, which
  // would belong to another line.
  EXPECT_EQ(window->lineNumber, 0);
  EXPECT_EQ(window->charOffset, 0);
  // A short walk (up to four lines) finishes before it looks at the keyboard.
  editor.SetNumberedText(window, 4);
  ScreenEditor::PutCursorOn(window, 4, 1);
  // The key fed above is still waiting, yet the count is stored.
  CountLines(ed.screen, window);
  EXPECT_EQ(window->lineNumber, 4);
}

TEST_F(ScreenTest, LineNumberOfALongTextShowsOnceCounted) {
  editor.SetNumberedText(window, 2000);
  TextLine* last = ScreenEditor::LineAt(window, 2000);
  window->topLine = window->curLine = last;  // jumped there without counting
  window->lineNumber = 0;
  ASSERT_GT(RunUntilIdle(ed), 0);
  EXPECT_EQ(window->lineNumber, 2000);
  // The label "Line " begins at index 63 of the status row, so the number begins at index 68.
  EXPECT_EQ(editor.Row(23).substr(68, 5), "2000 ");
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("line 2000"));
}

// The count of a number not known comes after the frame is shown: the
// frame shows the new rows at once, its status line without a number.
TEST_F(ScreenTest, AFrameIsShownBeforeACount) {
  editor.SetNumberedText(window, 2000);
  window->topLine = window->curLine = ScreenEditor::LineAt(window, 2000);
  window->lineNumber = 0;
  ed.screen.RedrawNeeded = true;
  // Taken before the step, so that the difference counts the frames of this one step.
  const int presents = editor.console.Presents();
  BackgroundStep(ed.screen);
  ASSERT_EQ(editor.console.Presents(), presents + 1);
  std::string shownStatus;
  for (int c = 0; c < 80; ++c) {
    // ShownCells holds the last presented frame row by row, 80 cells each and counted from 0, so
    // screen row 23 starts at 22 * 80.
    shownStatus += static_cast<char>(editor.console.ShownCells()[22 * 80 + c].ch);
  }
  EXPECT_EQ(shownStatus.substr(63, 10), "Line      ") << "shown before the count";
  std::string shownTop;
  for (int c = 0; c < 9; ++c)
    shownTop += static_cast<char>(editor.console.ShownCells()[2 * 80 + c].ch);
  EXPECT_EQ(shownTop, "line 2000");
  // Row already has the number although only one frame was presented: the count is drawn after
  // that frame and waits for the next one.
  EXPECT_EQ(editor.Row(23).substr(63, 10), "Line 2000 ") << "then counted and drawn";
}

// The setup gives each kind of work something to do: a shared modified text, a block, a marker and
// a line count. Once settled, none of them may start again by itself.
TEST_F(ScreenTest, AnIdleEditorDoesNothingOnTheNextStep) {
  editor.SetNumberedText(window, 50);
  ScreenEditor::PutCursorOn(window, 7, 4);
  window->modified = true;
  editor.OpenSecondWindow(true);
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {ScreenEditor::LineAt(window, 3), 2};
  ed.text.Block.end = {ScreenEditor::LineAt(window, 9), 5};
  ed.text.MarkerTable[4] = {ScreenEditor::LineAt(window, 5), 2};
  ScreenEditor::LineAt(window, 5)->SetFlags(MarkerFlag);
  ASSERT_GT(RunUntilIdle(ed), 0);
  EXPECT_FALSE(ed.screen.RedrawNeeded);
  // Brings the console up to date before the frames are counted, so that the later PresentScreen
  // has nothing left to show.
  PresentScreen(ed.screen);
  int presents = editor.console.Presents();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(BackgroundStep(ed.screen));
    EXPECT_FALSE(ed.screen.RedrawNeeded);
    EXPECT_FALSE(ed.screen.video.dirty) << "nothing was drawn";
  }
  PresentScreen(ed.screen);
  EXPECT_EQ(editor.console.Presents(), presents);
}

TEST_F(ScreenTest, NewCountsShowInTheSamePassWithoutCountingAgain) {
  editor.SetNumberedText(window, 50);
  ScreenEditor::PutCursorOn(window, 7, 4);
  EditWindow* second = editor.OpenSecondWindow(true);
  // The windows share the text but have their own cursors, so each needs its own count: 7 in the
  // upper, 12 in the lower.
  ScreenEditor::PutCursorOn(second, 12, 1);
  ed.screen.RedrawNeeded = true;
  // One pass counts, finds the numbers changed and shows them: nothing is
  // left for another pass.
  EXPECT_TRUE(BackgroundStep(ed.screen));
  EXPECT_FALSE(ed.screen.RedrawNeeded);
  EXPECT_EQ(editor.Row(13).substr(63, 9), "Line 7   ");
  EXPECT_EQ(editor.Row(23).substr(63, 9), "Line 12  ");
}

TEST_F(ScreenTest, StepWithAKeyWaitingStopsAndKeepsTheRedraw) {
  editor.SetNumberedText(window, 30);
  ed.screen.RedrawNeeded = true;
  editor.console.Feed("k");
  EXPECT_FALSE(BackgroundStep(ed.screen));
  // The request must outlive the interrupted step, or the change would not be drawn after the key
  // is handled.
  EXPECT_TRUE(ed.screen.RedrawNeeded);
  // Looking for a key moves it from the console to the typeahead without consuming it.
  EXPECT_EQ(ed.input.typeahead.Count(), 1) << "the key is left for the main loop";
  DiscardTypeahead(ed.input);
  EXPECT_GT(RunUntilIdle(ed), 0);
}

TEST_F(ScreenTest, StepPlacesThePendingCursor) {
  editor.SetNumberedText(window, 30);
  ScreenEditor::PutCursorOn(window, 6, 9);
  window->insertMode = false;
  ed.screen.CursorPending = true;
  ASSERT_GT(RunUntilIdle(ed), 0);
  EXPECT_FALSE(ed.screen.CursorPending);
  EXPECT_EQ(ed.screen.video.cursorRow, 8);
  EXPECT_EQ(ed.screen.video.cursorCol, 9);
  EXPECT_EQ(ed.screen.video.cursorShape, ed.screen.video.NormalCursorShape);
}

TEST_F(ScreenTest, StepHighlightsANewBlock) {
  editor.SetText(window, {"one", "two", "three"});
  // Draws the text without a block first, so that the highlight must come from noticing the new
  // marks.
  ASSERT_GT(RunUntilIdle(ed), 0);
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {ScreenEditor::LineAt(window, 1), 2};
  ed.text.Block.end = {ScreenEditor::LineAt(window, 3), 3};
  ASSERT_GT(RunUntilIdle(ed), 0);
  EXPECT_EQ(CellAt(ed.screen, 3, 1).attr, editor.Attr(AttrText));
  EXPECT_EQ(CellAt(ed.screen, 3, 2).attr, editor.Attr(AttrBlock));
  // A line inside the block is highlighted across the whole row, also in the blanks after its
  // text.
  EXPECT_TRUE(editor.RowAllIn(4, editor.Attr(AttrBlock)));
  EXPECT_EQ(CellAt(ed.screen, 5, 2).attr, editor.Attr(AttrBlock));
  EXPECT_EQ(CellAt(ed.screen, 5, 3).attr, editor.Attr(AttrText));
}

}  // namespace
}  // namespace pellomar
