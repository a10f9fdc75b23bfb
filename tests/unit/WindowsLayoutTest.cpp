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
    EditWindow* w = ed.FirstWindow;
    do {
      rows.emplace_back(w->topRow, w->bottomRow);
      w = w->next;
    } while (w != ed.FirstWindow);
    return rows;
  }
  // Moves the boundary between window n and the one below so that window n
  // gets the height, as resizing does.
  void Resize(int n, int height) {
    EditWindow* w = WindowAt(ed, n);
    w->bottomRow = w->topRow + height - 1;
    w->next->topRow = w->bottomRow + 1;
    SetFirstTextRow(w->next);
    ClampCursorRow(w);
  }
  Lines Many(int n) {
    Lines lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }
};

TEST_F(WindowsLayoutTest, OpenWindowTakesTheDefaults) {
  ed.settings.insertDefault = false;
  ed.settings.autoIndentDefault = false;
  int id = ed.NextTextId;
  EditWindow* w = OpenWindow(ed, 2, 21, 1, 1, std::string(70, 'n'));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->insertMode);
  EXPECT_FALSE(w->autoIndent);
  EXPECT_EQ(w->fileName, std::string(70, 'n'));  // full paths are never cut
  EXPECT_EQ(w->topRow, 2);
  EXPECT_EQ(w->bottomRow, 22);
  EXPECT_EQ(w->firstTextRow, 3);
  EXPECT_EQ(w->textId, id);
  EXPECT_EQ(ed.NextTextId, id + 1);
  EXPECT_EQ(w->topLine, w->curLine);
  EXPECT_EQ(w->topLine->next(), nullptr);
  EXPECT_EQ(w->topLine->prev(), nullptr);
  EXPECT_EQ(test::LineString(w->topLine), "");
  w->next = w->prev = w;
  ed.FirstWindow = ed.CurrentWindow = w;
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, OneWindowRingsToItself) {
  EditWindow* w = Start();
  EXPECT_EQ(w->next, w);
  EXPECT_EQ(w->prev, w);
  int visits = 0;
  EditWindow* p = ed.FirstWindow;
  do {
    ++visits;
    p = p->next;
  } while (p != ed.FirstWindow);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(WindowNumber(ed), 1);
  EXPECT_FALSE(TextShared(ed, w));
}

TEST_F(WindowsLayoutTest, TextIdsWrapAfter32767) {
  ed.NextTextId = 32766;
  EditWindow* w = Start();
  EXPECT_EQ(w->textId, 32766);
  EXPECT_EQ(ed.NextTextId, 0);
  FreeText(ed, w);
  ASSERT_TRUE(NewText(ed, w));
  EXPECT_EQ(w->textId, 0);
  EXPECT_EQ(ed.NextTextId, 1);
}

TEST_F(WindowsLayoutTest, SplittingTheStartUpWindow) {
  EditWindow* top = Start({"a", "b"});
  EditWindow* lower = Split(1);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 12}, {13, 22}}));
  EXPECT_EQ(top->firstTextRow, 3);     // text rows 3 to 12, status line 13
  EXPECT_EQ(lower->firstTextRow, 14);  // text rows 14 to 22, status line 23
  EXPECT_NE(lower->textId, top->textId);
  EXPECT_EQ(test::ReadText(lower->topLine), Lines{""});
  EXPECT_EQ(ed.CurrentWindow, top);
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, SplitClampsTheUpperCursorRow) {
  EditWindow* top = Start(Many(30));
  TextLine* first = top->topLine;
  top->curLine = LineAt(first, 15);
  top->cursorRow = 15;
  Split(1);
  EXPECT_EQ(top->cursorRow, 10);
  EXPECT_EQ(top->curLine, LineAt(first, 15));
  EXPECT_EQ(top->topLine, LineAt(first, 6));
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, HeightSixSplitsHeightFiveDoesNot) {
  Start();
  // Heights 11, 10 -> split the lower into 5 and 5, then the upper (11) into 6 and 5.
  Split(1);  // 11 + 10
  Split(2);  // 11 + 5 + 5
  EditWindow* third = WindowAt(ed, 3);
  EXPECT_EQ(third->bottomRow - third->topRow + 1, 5);
  ExpectErrorBox();
  SplitWindow(ed, 3);
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(Layout().size(), 3u);
  ed.ErrorShown = false;
  // A window of height 6 gives two of height 3, two text rows each.
  EditWindow* first = WindowAt(ed, 1);
  first->bottomRow = first->topRow + 5;
  WindowAt(ed, 2)->topRow = first->bottomRow + 1;
  SetFirstTextRow(WindowAt(ed, 2));
  Split(1);
  EXPECT_EQ(WindowAt(ed, 1)->TextRows(), 2);
  EXPECT_EQ(WindowAt(ed, 2)->TextRows(), 2);
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, SixWindowsAreNumberedFromTheTop) {
  Start();
  Split(1);
  Resize(1, 13);  // 13 + 8
  Split(1);       // 7 + 6 + 8
  Split(1);       // 4 + 3 + 6 + 8
  Split(3);       // 4 + 3 + 3 + 3 + 8
  Split(5);       // 4 + 3 + 3 + 3 + 4 + 4
  ASSERT_EQ(Layout().size(), 6u);
  std::set<EditWindow*> distinct;
  for (int n = 1; n <= 6; ++n) {
    MakeCurrent(ed, n);
    EXPECT_EQ(WindowNumber(ed), n);
    distinct.insert(ed.CurrentWindow);
  }
  EXPECT_EQ(distinct.size(), 6u);
  EXPECT_EQ(ed.WindowPool->next, nullptr);  // one record left
  EXPECT_EQ(CheckTextStore(ed), "");
  // No seventh window, even from a window large enough to split.
  int row = ed.video.WindowAreaTop;
  for (int n = 1; n <= 6; ++n) {
    EditWindow* w = WindowAt(ed, n);
    w->topRow = row;
    SetFirstTextRow(w);
    w->bottomRow = row + (n == 6 ? 5 : 2);
    row = w->bottomRow + 1;
    ClampCursorRow(w);
  }
  ASSERT_EQ(CheckTextStore(ed), "");
  ExpectErrorBox();
  SplitWindow(ed, 6);
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(Layout().size(), 6u);
}

TEST_F(WindowsLayoutTest, NextAndPreviousGoRoundTheRing) {
  Start();
  Split(1);
  Split(2);
  MakeCurrent(ed, 3);
  NextWindow(ed);
  EXPECT_EQ(WindowNumber(ed), 1);
  PreviousWindow(ed);
  PreviousWindow(ed);
  EXPECT_EQ(WindowNumber(ed), 2);
}

TEST_F(WindowsLayoutTest, WindowToSplit) {
  Start();
  Split(1);            // 11 and 10
  Split(2);            // 11, 5, 5
  MakeCurrent(ed, 3);  // too small: the first large enough is window 1
  EXPECT_EQ(WindowToSplit(ed), 1);
  MakeCurrent(ed, 1);
  EXPECT_EQ(WindowToSplit(ed), 1);
  Split(1);  // 6, 5, 5, 5
  MakeCurrent(ed, 4);
  EXPECT_EQ(WindowToSplit(ed), 1);
  Split(1);  // 3, 3, 5, 5, 5: none can split
  MakeCurrent(ed, 4);
  EXPECT_EQ(WindowToSplit(ed), 4);
}

TEST_F(WindowsLayoutTest, ClosingTheTopWindowGivesItsRowsBelow) {
  EditWindow* top = Start({"top text"});
  EditWindow* lower = Split(1);
  std::size_t before = ed.heap.FreeBytes();
  CloseWindow(ed, 1);
  EXPECT_EQ(ed.FirstWindow, lower);
  EXPECT_EQ(ed.CurrentWindow, lower);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 22}}));
  EXPECT_EQ(lower->firstTextRow, 3);
  EXPECT_GT(ed.heap.FreeBytes(), before);  // the unshared text was freed
  EXPECT_EQ(ed.WindowPool, top);
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, ClosingAnotherWindowGivesItsRowsAbove) {
  Start();
  Split(1);
  Split(2);
  MakeCurrent(ed, 2);
  EditWindow* above = WindowAt(ed, 1);
  CloseWindow(ed, 2);
  EXPECT_EQ(ed.CurrentWindow, above);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 17}, {18, 22}}));
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, ClosingAWindowOnASharedTextKeepsTheText) {
  EditWindow* top = Start({"shared", "text"});
  EditWindow* lower = Split(1);
  test::ShareText(ed, lower, top);
  ed.MarkerTable[0] = {top->topLine, 2};
  top->topLine->SetFlags(MarkerFlag);
  EXPECT_TRUE(TextShared(ed, lower));
  CloseWindow(ed, 2);
  EXPECT_EQ(Text(), (Lines{"shared", "text"}));
  EXPECT_EQ(ed.MarkerTable[0].line, top->topLine);
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, FindWindowShowingSearchesBothWays) {
  EditWindow* top = Start({"a", "b", "c"});
  EditWindow* lower = Split(1);
  test::ShowText(ed, lower, {"x", "y"});
  top->topLine = top->curLine = LineAt(top->topLine, 2);
  EXPECT_EQ(FindWindowShowing(ed, LineAt(top->topLine, 1)), top);  // above the view
  EXPECT_EQ(FindWindowShowing(ed, LineAt(top->topLine, 3)), top);
  EXPECT_EQ(FindWindowShowing(ed, LineAt(lower->topLine, 2)), lower);
  EXPECT_EQ(FindWindowShowing(ed, ed.SavedLine), nullptr);
}

TEST_F(WindowsLayoutTest, RenameTextNamesEveryWindowOfTheText) {
  EditWindow* top = Start();
  EditWindow* middle = Split(1);
  EditWindow* lower = Split(2);
  test::ShareText(ed, lower, top);
  RenameText(ed, "NEW.TXT");
  EXPECT_EQ(top->fileName, "NEW.TXT");
  EXPECT_EQ(lower->fileName, "NEW.TXT");
  EXPECT_EQ(middle->fileName, "NONAME");
}

TEST_F(WindowsLayoutTest, FitCursorRowsScrollsOnlyAsFarAsNeeded) {
  EditWindow* top = Start(Many(40));
  Split(1);  // 10 text rows
  ASSERT_EQ(top->TextRows(), 10);
  TextLine* first = top->topLine;
  top->curLine = LineAt(first, 16);  // 15 lines below topLine
  FitCursorRows(ed);
  EXPECT_EQ(top->topLine, LineAt(first, 7));  // down 6 lines
  EXPECT_EQ(top->cursorRow, 10);
  top->curLine = LineAt(first, 9);
  FitCursorRows(ed);
  EXPECT_EQ(top->topLine, LineAt(first, 7));
  EXPECT_EQ(top->cursorRow, 3);
  // A cursor line above the view is brought to the top row.
  top->curLine = LineAt(first, 2);
  FitCursorRows(ed);
  EXPECT_EQ(top->topLine, top->curLine);
  EXPECT_EQ(top->cursorRow, 1);
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, ColumnsGoToLineAndReset) {
  EditWindow* w = Start({"abc", "def", "ghi"});
  w->cursorCol = 20;
  ClampCursorColumn(ed);
  EXPECT_EQ(w->cursorCol, 7);
  SetCursorColumn(ed, 5);
  EXPECT_EQ(w->cursorCol, 5);
  GoToLine(ed, 2);
  EXPECT_EQ(test::LineString(w->topLine), "def");
  EXPECT_EQ(w->curLine, w->topLine);
  EXPECT_EQ(w->lineNumber, 2);
  GoToLine(ed, 2000000000);
  EXPECT_EQ(test::LineString(w->curLine), "ghi");
  EXPECT_EQ(w->lineNumber, 3);
  GoToLine(ed, 0);
  EXPECT_EQ(w->lineNumber, 1);
  w->curLine = w->topLine->next();
  w->cursorRow = 2;
  w->firstCol = 9;
  ResetPosition(w);
  EXPECT_EQ(w->curLine, w->topLine);
  EXPECT_EQ(w->cursorRow, 1);
  EXPECT_EQ(w->cursorCol, 1);
  EXPECT_EQ(w->firstCol, 1);
  EXPECT_EQ(CheckTextStore(ed), "");
}

TEST_F(WindowsLayoutTest, NoMemoryForANewTextKeepsTheRecordInThePool) {
  Start();
  ed.MemoryReserve = static_cast<int>(ed.heap.Budget());  // nothing can be taken
  EditWindow* front = ed.WindowPool;
  int id = ed.NextTextId;
  ExpectErrorBox();
  SplitWindow(ed, 1);
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(ed.WindowPool, front);
  EXPECT_EQ(ed.NextTextId, id);
  EXPECT_EQ(Layout().size(), 1u);
  ed.MemoryReserve = 4000;
  EXPECT_EQ(CheckTextStore(ed), "");
}

}  // namespace
}  // namespace pellomar
