// Window layout: the pool and ring, splitting and closing, numbering, and
// keeping views consistent with window heights.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

using test::LineAt;
using Lines = std::vector<std::string>;

struct WindowsLayoutTest : test::TextStoreTest {
  // (topRow, bottomRow) of every window from the top.
  std::vector<std::pair<int, int>> Layout() {
    std::vector<std::pair<int, int>> rows;
    EditWindow* w = ed.text.FirstWindow;
    // The ring has no null end, and the start is also the stop, so the test has to come after the
    // first step; a plain while loop would visit nothing.
    do {
      rows.emplace_back(w->topRow, w->bottomRow);
      w = w->next;
    } while (w != ed.text.FirstWindow);
    return rows;
  }
  // Moves the boundary between window n and the one below so that window n
  // gets the height, as resizing does.
  void Resize(int n, int height) {
    // There must be a window below n: for the last window, next is the first one again, and its
    // topRow would be overwritten.
    EditWindow* w = WindowAt(ed.text, n);
    // The height includes the row above the text. Height 13 from row 2 gives bottomRow 14, text
    // rows 3 to 14 and a next window that starts at row 15.
    w->bottomRow = w->topRow + height - 1;
    w->next->topRow = w->bottomRow + 1;
    SetFirstTextRow(w->next);
    // A smaller height can leave the cursor row below the last text row.
    ClampCursorRow(w);
  }
  Lines Many(int n) {
    Lines lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }
};

TEST_F(WindowsLayoutTest, OpenWindowTakesTheDefaults) {
  // The store without windows, as before the start-up opens its window.
  EditWindow* startUp = ed.text.CurrentWindow;
  // The text goes first, while the window record that leads to it is still in use; only then does
  // the record go back to the pool.
  FreeText(ed.text, startUp);
  ReleaseWindow(ed.text, startUp);
  // Nothing may go on pointing at the released record.
  ed.text.FirstWindow = ed.text.CurrentWindow = nullptr;
  ed.text.windowDefaults = WindowDefaults{.insertMode = false, .autoIndent = false};
  // Read before the opening, which takes this id for the new text and moves the counter on.
  int id = ed.text.NextTextId;
  EditWindow* w = OpenWindow(ed.text, 2, 21, 1, 1, std::string(70, 'n'));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->insertMode);
  EXPECT_FALSE(w->autoIndent);
  EXPECT_EQ(w->fileName, std::string(70, 'n'));  // full paths are never cut
  EXPECT_EQ(w->topRow, 2);
  // Top row 2 and height 21 end at row 2 + 21 - 1 = 22.
  EXPECT_EQ(w->bottomRow, 22);
  EXPECT_EQ(w->firstTextRow, 3);
  EXPECT_EQ(w->textId, id);
  EXPECT_EQ(ed.text.NextTextId, id + 1);
  EXPECT_EQ(w->topLine, w->curLine);
  EXPECT_EQ(w->topLine->next(), nullptr);
  EXPECT_EQ(w->topLine->prev(), nullptr);
  EXPECT_EQ(test::LineString(w->topLine), "");
  // The opened window is not yet in the ring, so the test links it to itself and makes it first
  // and current before the store is checked. An empty string from CheckTextStore means that
  // nothing was found wrong.
  w->next = w->prev = w;
  ed.text.FirstWindow = ed.text.CurrentWindow = w;
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, OneWindowRingsToItself) {
  EditWindow* w = Start();
  EXPECT_EQ(w->next, w);
  EXPECT_EQ(w->prev, w);
  int visits = 0;
  EditWindow* p = ed.text.FirstWindow;
  // Counts the steps until the walk is back at the first window; a ring of one must end after a
  // single visit.
  do {
    ++visits;
    p = p->next;
  } while (p != ed.text.FirstWindow);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(WindowNumber(ed.text), 1);
  EXPECT_FALSE(TextShared(ed.text, w));
}

TEST_F(WindowsLayoutTest, TextIdsWrapAfter32767) {
  EditWindow* w = Start();
  FreeText(ed.text, w);
  // The counter goes from 32766 straight to 0, so 32767 is not handed out here.
  ed.text.NextTextId = 32766;
  ASSERT_TRUE(NewText(ed.text, w));  // as opening a window gives it its text
  EXPECT_EQ(w->textId, 32766);
  EXPECT_EQ(ed.text.NextTextId, 0);
  // The window's text is freed before it is given another, so the old lines are not left without
  // an owner.
  FreeText(ed.text, w);
  ASSERT_TRUE(NewText(ed.text, w));
  EXPECT_EQ(w->textId, 0);
  EXPECT_EQ(ed.text.NextTextId, 1);
}

TEST_F(WindowsLayoutTest, SplittingTheStartUpWindow) {
  EditWindow* top = Start({"a", "b"});
  EditWindow* lower = Split(1);
  // The 21 rows divide into 11 and 10, with the odd row going to the upper window.
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 12}, {13, 22}}));
  EXPECT_EQ(top->firstTextRow, 3);     // text rows 3 to 12, status line 13
  EXPECT_EQ(lower->firstTextRow, 14);  // text rows 14 to 22, status line 23
  // A split does not share the text: the lower window gets one empty line under an id of its own,
  // and the upper window stays current.
  EXPECT_NE(lower->textId, top->textId);
  EXPECT_EQ(test::ReadText(lower->topLine), Lines{""});
  EXPECT_EQ(ed.text.CurrentWindow, top);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, SplitClampsTheUpperCursorRow) {
  EditWindow* top = Start(Many(30));
  // Kept from before the split, which moves topLine; the lines below are counted from the start of
  // the text.
  TextLine* first = top->topLine;
  top->curLine = LineAt(first, 15);
  top->cursorRow = 15;
  top->lineNumber = 15;
  Split(1);
  EXPECT_EQ(top->cursorRow, 10);
  EXPECT_EQ(top->curLine, LineAt(first, 15));
  EXPECT_EQ(top->topLine, LineAt(first, 6));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, HeightSixSplitsHeightFiveDoesNot) {
  Start();
  // Heights 11, 10 -> split the lower into 5 and 5, then the upper (11) into 6 and 5.
  Split(1);  // 11 + 10
  Split(2);  // 11 + 5 + 5
  EditWindow* third = WindowAt(ed.text, 3);
  // Five rows would divide into 3 and 2, and a window of 2 rows has a single text row, so the
  // split is refused.
  EXPECT_EQ(third->bottomRow - third->topRow + 1, 5);
  EXPECT_FALSE(SplitWindow(ed.text, 3));
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::WindowTooSmall);
  EXPECT_EQ(Layout().size(), 3u);
  // A window of height 6 gives two of height 3, two text rows each.
  EditWindow* first = WindowAt(ed.text, 1);
  // Window 1 shrinks from 11 rows to 6 and now ends at row 7. The window below has to start at row
  // 8, or the layout would have a gap.
  first->bottomRow = first->topRow + 5;
  WindowAt(ed.text, 2)->topRow = first->bottomRow + 1;
  SetFirstTextRow(WindowAt(ed.text, 2));
  Split(1);
  EXPECT_EQ(WindowAt(ed.text, 1)->TextRows(), 2);
  EXPECT_EQ(WindowAt(ed.text, 2)->TextRows(), 2);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, SixWindowsAreNumberedFromTheTop) {
  Start();
  Split(1);
  // Thirteen rows are needed to get four windows out of the upper part: 13 gives 7 and 6, then 4,
  // 3, 3 and 3. The default 11 would give 6 and 5, and 5 cannot be split.
  Resize(1, 13);  // 13 + 8
  Split(1);       // 7 + 6 + 8
  Split(1);       // 4 + 3 + 6 + 8
  Split(3);       // 4 + 3 + 3 + 3 + 8
  Split(5);       // 4 + 3 + 3 + 3 + 4 + 4
  ASSERT_EQ(Layout().size(), 6u);
  // Collecting the records shows that the six numbers stand for six different windows.
  std::set<EditWindow*> distinct;
  for (int n = 1; n <= 6; ++n) {
    MakeCurrent(ed.text, n);
    EXPECT_EQ(WindowNumber(ed.text), n);
    distinct.insert(ed.text.CurrentWindow);
  }
  EXPECT_EQ(distinct.size(), 6u);
  EXPECT_EQ(ed.text.WindowPool->next, nullptr);  // one record left
  EXPECT_EQ(CheckTextStore(ed.text), "");
  // No seventh window, even from a window large enough to split.
  int row = ed.text.WindowAreaTop;
  // Lays the windows out again without gaps: five of 3 rows and the last of 6, which is 21 rows in
  // all. The last one is then big enough to split, so the refusal below can come only from the
  // number of windows.
  for (int n = 1; n <= 6; ++n) {
    EditWindow* w = WindowAt(ed.text, n);
    w->topRow = row;
    SetFirstTextRow(w);
    w->bottomRow = row + (n == 6 ? 5 : 2);
    row = w->bottomRow + 1;
    ClampCursorRow(w);
  }
  ASSERT_EQ(CheckTextStore(ed.text), "");
  EXPECT_FALSE(SplitWindow(ed.text, 6));
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMoreWindows);
  EXPECT_EQ(Layout().size(), 6u);
}

TEST_F(WindowsLayoutTest, NextAndPreviousGoRoundTheRing) {
  Start();
  Split(1);
  Split(2);
  MakeCurrent(ed.text, 3);
  // From window 3 the next is 1, across the end of the ring; two steps back from there go through
  // 3 to 2.
  NextWindow(ed.text);
  EXPECT_EQ(WindowNumber(ed.text), 1);
  PreviousWindow(ed.text);
  PreviousWindow(ed.text);
  EXPECT_EQ(WindowNumber(ed.text), 2);
}

TEST_F(WindowsLayoutTest, WindowToSplit) {
  Start();
  Split(1);                 // 11 and 10
  Split(2);                 // 11, 5, 5
  MakeCurrent(ed.text, 3);  // too small: the first large enough is window 1
  EXPECT_EQ(WindowToSplit(ed.text), 1);
  MakeCurrent(ed.text, 1);
  EXPECT_EQ(WindowToSplit(ed.text), 1);
  Split(1);  // 6, 5, 5, 5
  MakeCurrent(ed.text, 4);
  EXPECT_EQ(WindowToSplit(ed.text), 1);
  Split(1);  // 3, 3, 5, 5, 5: none can split
  MakeCurrent(ed.text, 4);
  // When no window is large enough the answer is the current one, not the first.
  EXPECT_EQ(WindowToSplit(ed.text), 4);
}

TEST_F(WindowsLayoutTest, ClosingTheTopWindowGivesItsRowsBelow) {
  EditWindow* top = Start({"top text"});
  EditWindow* lower = Split(1);
  // Measured with both texts in memory, so closing a window on an unshared text must raise the
  // figure.
  std::size_t before = ed.text.heap.FreeBytes();
  CloseWindow(ed.text, 1);
  EXPECT_EQ(ed.text.FirstWindow, lower);
  EXPECT_EQ(ed.text.CurrentWindow, lower);
  // The lower window takes over rows 2 to 12 and so covers the whole area; its first text row has
  // to move up with it.
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 22}}));
  EXPECT_EQ(lower->firstTextRow, 3);
  EXPECT_GT(ed.text.heap.FreeBytes(), before);  // the unshared text was freed
  // The closed record returns to the front of the pool, ready to be the next one taken.
  EXPECT_EQ(ed.text.WindowPool, top);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, ClosingAnotherWindowGivesItsRowsAbove) {
  Start();
  Split(1);
  Split(2);
  MakeCurrent(ed.text, 2);
  EditWindow* above = WindowAt(ed.text, 1);
  CloseWindow(ed.text, 2);
  EXPECT_EQ(ed.text.CurrentWindow, above);
  // Window 1 had rows 2 to 12 and takes over 13 to 17. The third window keeps its place, and the
  // window above becomes current.
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 17}, {18, 22}}));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, ClosingAWindowOnASharedTextKeepsTheText) {
  EditWindow* top = Start({"shared", "text"});
  EditWindow* lower = Split(1);
  test::ShareText(ed, lower, top);
  // A marker is held in two places, the table entry that points at the line and the flag on the
  // line itself, so the test sets both.
  ed.text.MarkerTable[0] = {top->topLine, 2};
  top->topLine->SetFlags(MarkerFlag);
  EXPECT_TRUE(TextShared(ed.text, lower));
  CloseWindow(ed.text, 2);
  EXPECT_EQ(Text(), (Lines{"shared", "text"}));
  // The line must still be the same object: had the close freed the shared lines, the marker would
  // point at released memory.
  EXPECT_EQ(ed.text.MarkerTable[0].line, top->topLine);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, FindWindowShowingSearchesBothWays) {
  EditWindow* top = Start({"a", "b", "c"});
  EditWindow* lower = Split(1);
  test::ShowText(ed, lower, {"x", "y"});
  // The view now starts at b, so a lies before topLine and c after it; finding both takes a search
  // in each direction.
  top->topLine = top->curLine = LineAt(top->topLine, 2);
  EXPECT_EQ(FindWindowShowing(ed.text, LineAt(top->topLine, 1)), top);  // above the view
  EXPECT_EQ(FindWindowShowing(ed.text, LineAt(top->topLine, 3)), top);
  EXPECT_EQ(FindWindowShowing(ed.text, LineAt(lower->topLine, 2)), lower);
  // A line that is in neither window's text gives null.
  EXPECT_EQ(FindWindowShowing(ed.text, ed.text.SavedLine), nullptr);
}

TEST_F(WindowsLayoutTest, RenameTextNamesEveryWindowOfTheText) {
  EditWindow* top = Start();
  EditWindow* middle = Split(1);
  EditWindow* lower = Split(2);
  test::ShareText(ed, lower, top);
  RenameText(ed.text, "NEW.TXT");
  EXPECT_EQ(top->fileName, "NEW.TXT");
  EXPECT_EQ(lower->fileName, "NEW.TXT");
  // The middle window has a text of its own and keeps its name; lower is renamed because it shares
  // the text of top.
  EXPECT_EQ(middle->fileName, "NONAME");
}

TEST_F(WindowsLayoutTest, FitCursorRowsScrollsOnlyAsFarAsNeeded) {
  EditWindow* top = Start(Many(40));
  Split(1);  // 10 text rows
  ASSERT_EQ(top->TextRows(), 10);
  TextLine* first = top->topLine;
  top->curLine = LineAt(first, 16);  // 15 lines below topLine
  top->lineNumber = 0;               // moved by hand, not counted
  FitCursorRows(ed.text);
  EXPECT_EQ(top->topLine, LineAt(first, 7));  // down 6 lines
  EXPECT_EQ(top->cursorRow, 10);
  top->curLine = LineAt(first, 9);
  FitCursorRows(ed.text);
  EXPECT_EQ(top->topLine, LineAt(first, 7));
  EXPECT_EQ(top->cursorRow, 3);
  // A cursor line above the view is brought to the top row.
  top->curLine = LineAt(first, 2);
  FitCursorRows(ed.text);
  EXPECT_EQ(top->topLine, top->curLine);
  EXPECT_EQ(top->cursorRow, 1);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, ColumnsGoToLineAndReset) {
  EditWindow* w = Start({"abc", "def", "ghi"});
  w->cursorCol = 20;
  ClampCursorColumn(ed.text);
  // The column comes back from 20 to 7, which is still past the three characters of the line: the
  // cursor may stand beyond the end of the text.
  EXPECT_EQ(w->cursorCol, 7);
  SetCursorColumn(ed.text, 5);
  EXPECT_EQ(w->cursorCol, 5);
  GoToLine(ed.text, 2);
  EXPECT_EQ(test::LineString(w->topLine), "def");
  EXPECT_EQ(w->curLine, w->topLine);
  EXPECT_EQ(w->lineNumber, 2);
  GoToLine(ed.text, 2000000000);
  EXPECT_EQ(test::LineString(w->curLine), "ghi");
  EXPECT_EQ(w->lineNumber, 3);
  GoToLine(ed.text, 0);
  EXPECT_EQ(w->lineNumber, 1);
  // The cursor is moved by hand and lineNumber stays 1. That is right again after the reset, which
  // puts the cursor back on the top line.
  w->curLine = w->topLine->next();
  w->cursorRow = 2;
  w->firstCol = 9;
  ResetPosition(w);
  EXPECT_EQ(w->curLine, w->topLine);
  EXPECT_EQ(w->cursorRow, 1);
  EXPECT_EQ(w->cursorCol, 1);
  EXPECT_EQ(w->firstCol, 1);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(WindowsLayoutTest, NoMemoryForANewTextKeepsTheRecordInThePool) {
  Start();
  // With the whole budget held in reserve, the new text cannot get its first line.
  ed.text.MemoryReserve = static_cast<int>(ed.text.heap.Budget());  // nothing can be taken
  EditWindow* front = ed.text.WindowPool;
  int id = ed.text.NextTextId;
  EXPECT_FALSE(SplitWindow(ed.text, 1));
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  // A failed split must leave no trace: the same record is at the front of the pool, the text id
  // is not used up and the ring still has one window.
  EXPECT_EQ(ed.text.WindowPool, front);
  EXPECT_EQ(ed.text.NextTextId, id);
  EXPECT_EQ(Layout().size(), 1u);
  ed.text.MemoryReserve = 4000;
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

}  // namespace
}  // namespace pellomar
