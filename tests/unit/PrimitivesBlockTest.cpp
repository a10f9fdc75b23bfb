// Block queries, window detachment and the line snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

using test::LineAt;
using test::LineString;
using Lines = std::vector<std::string>;

// Sets window, block and flag fields by hand, calls a primitive on them and reads the fields back.
// Line turns a line number into a pointer by way of the current window's top line, so that window
// must stand on a line still in the text whenever it is called. Tests with several windows either
// share one text between them or give a window its own, to show which windows a call reaches.
// CheckTextStore returns an empty string when the records agree, so hand-made views have to keep
// cursorRow and lineNumber in step with the line pointers.
struct PrimitivesBlockTest : test::TextStoreTest {
  TextLine* Line(int n) { return LineAt(ed.text.CurrentWindow->topLine, n); }
};

TEST_F(PrimitivesBlockTest, PositionInAOneLineBlock) {
  Start({"abcdefgh"});
  ed.text.Block = {{Line(1), 3}, {Line(1), 6}};
  struct Case {
    int col;
    bool strict, inside;
  };
  // Strict leaves out both ends and the other mode takes both in. For a block from 3 to 6, strict
  // holds for 4 and 5, non-strict for 3 to 6.
  for (Case c :
       {Case{2, false, false}, Case{3, true, false}, Case{3, false, true}, Case{4, true, true},
        Case{5, true, true}, Case{6, true, false}, Case{6, false, true}, Case{7, false, false}}) {
    EXPECT_EQ(PositionInBlock(ed.text, Line(1), c.col, c.strict), c.inside)
        << "col " << c.col << (c.strict ? " strict" : "");
  }
}

TEST_F(PrimitivesBlockTest, PositionInABlockOverLines) {
  Start({"one", "two", "three", "four"});
  ed.text.Block = {{Line(2), 2}, {Line(3), 4}};
  EXPECT_FALSE(PositionInBlock(ed.text, Line(1), 5, false));
  EXPECT_FALSE(PositionInBlock(ed.text, Line(2), 1, false));
  EXPECT_FALSE(PositionInBlock(ed.text, Line(2), 2, true));
  EXPECT_TRUE(PositionInBlock(ed.text, Line(2), 2, false));
  // On the first line of a longer block only the begin column limits, so even a column far past
  // the text is inside. On the last line only the end column limits.
  EXPECT_TRUE(PositionInBlock(ed.text, Line(2), 900, true));
  EXPECT_TRUE(PositionInBlock(ed.text, Line(3), 1, true));
  EXPECT_FALSE(PositionInBlock(ed.text, Line(3), 4, true));
  EXPECT_TRUE(PositionInBlock(ed.text, Line(3), 4, false));
  EXPECT_FALSE(PositionInBlock(ed.text, Line(4), 1, false));
  // With the begin line gone there is no block, although the end is still set.
  ed.text.Block.begin.line = nullptr;
  EXPECT_FALSE(PositionInBlock(ed.text, Line(3), 1, false));
}

TEST_F(PrimitivesBlockTest, DisplayableAndInvalid) {
  Start({"one", "two"});
  struct Case {
    int beginLine, beginCol, endLine, endCol;
    bool hidden, displayable, invalid;
  };
  // The two answers are not opposites. A hidden block is neither displayable nor invalid, and one
  // whose begin line comes after its end line is both. An empty block, or one with either line
  // missing, is invalid and not displayable.
  for (Case c : {Case{1, 1, 1, 3, false, true, false}, Case{1, 3, 1, 3, false, false, true},
                 Case{1, 1, 2, 1, true, false, false}, Case{2, 1, 1, 3, false, true, true},
                 Case{0, 1, 2, 1, false, false, true}, Case{1, 2, 0, 1, false, false, true}}) {
    ed.text.Block.begin = {c.beginLine == 0 ? nullptr : Line(c.beginLine), c.beginCol};
    ed.text.Block.end = {c.endLine == 0 ? nullptr : Line(c.endLine), c.endCol};
    ed.text.BlockHidden = c.hidden;
    EXPECT_EQ(BlockDisplayable(ed.text), c.displayable)
        << c.beginLine << ":" << c.beginCol << " " << c.endLine << ":" << c.endCol;
    EXPECT_EQ(BlockInvalid(ed.text), c.invalid)
        << c.beginLine << ":" << c.beginCol << " " << c.endLine << ":" << c.endCol;
  }
}

TEST_F(PrimitivesBlockTest, DropEmptyBlockClearsTheFlagsOfEveryWindow) {
  EditWindow* top = Start({"one", "two"});
  EditWindow* below = Split(1);
  test::ShowText(ed, below, {"other"});
  // This line belongs to another text and lies outside the block, so its flag is cleared only if
  // the call goes through all the windows.
  below->topLine->SetFlags(BlockFlag);
  top->topLine->SetFlags(BlockFlag);
  ed.text.Block = {{Line(1), 3}, {Line(1), 4}};
  ed.text.BlockHidden = false;
  DropEmptyBlock(ed.text);  // not empty
  EXPECT_EQ(ed.text.Block.begin.line, Line(1));
  // Columns 3 to 4 held one character; 3 to 3 holds none, and now the block is dropped.
  ed.text.Block.end.col = 3;
  DropEmptyBlock(ed.text);
  EXPECT_EQ(ed.text.Block.begin.line, nullptr);
  EXPECT_EQ(ed.text.Block.end.line, nullptr);
  EXPECT_FALSE(ed.text.BlockHidden);
  EXPECT_FALSE(top->topLine->HasFlags(BlockFlag));
  EXPECT_FALSE(below->topLine->HasFlags(BlockFlag));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesBlockTest, ClearBlockFlagsReachesLinesAboveTheView) {
  EditWindow* w = Start({"a", "b", "c", "d"});
  // Both flags are set so that the final comparison shows the marker flag surviving while the
  // block flag goes.
  for (int n = 1; n <= 4; ++n) Line(n)->SetFlags(BlockFlag | MarkerFlag);
  w->topLine = Line(3);
  w->curLine = w->topLine;
  ClearBlockFlags(ed.text);
  for (TextLine* p = test::LineAt(w->topLine, 1); p != nullptr; p = p->next()) {
    EXPECT_EQ(p->flags, MarkerFlag);
  }
}

TEST_F(PrimitivesBlockTest, MoveWindowsOutOfBlock) {
  EditWindow* top = Start({"l1", "l2 block", "l3 block", "l4 block", "l5"});
  EditWindow* middle = Split(1);
  EditWindow* other = Split(2);
  test::ShareText(ed, middle, top);
  // This window has a text of its own, so its view must come through unchanged.
  test::ShowText(ed, other, {"elsewhere"});
  ed.text.Block = {{Line(2), 4}, {Line(4), 3}};
  top->curLine = Line(3);  // inside
  top->lineNumber = 3;
  top->cursorRow = 3;
  top->cursorCol = 1;
  middle->topLine = Line(4);  // the end line, after the end column
  middle->curLine = Line(5);
  middle->lineNumber = 5;
  middle->cursorRow = 2;
  middle->cursorCol = 2;
  TextLine* otherTop = other->topLine;
  MoveWindowsOutOfBlock(ed.text, top);
  EXPECT_EQ(top->topLine, Line(1));
  EXPECT_EQ(top->curLine, Line(2));
  EXPECT_EQ(top->cursorCol, 4);
  EXPECT_EQ(middle->topLine, Line(2));
  EXPECT_EQ(middle->curLine, Line(5));  // after the block: stays
  EXPECT_EQ(other->topLine, otherTop);
  // The moves changed top and cursor lines, so the rows are worked out again before the store is
  // checked: 2 - 1 + 1 = 2 for the first window and 5 - 2 + 1 = 4 for the second.
  FitCursorRows(ed.text);
  EXPECT_EQ(top->cursorRow, 2);
  EXPECT_EQ(middle->cursorRow, 4);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

// Another window on the same text, with its view and cursor at given lines.
struct DetachCase {
  const char* name;
  Lines text;
  int top, cur;                   // the other window's view before
  int line;                       // the line that leaves the text
  int wantTop, wantCur, wantRow;  // after, as line numbers of the old text
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct DetachTest : PrimitivesBlockTest, ::testing::WithParamInterface<DetachCase> {};

TEST_P(DetachTest, MovesTheOtherWindowOffTheLine) {
  const DetachCase& c = GetParam();
  EditWindow* mine = Start(c.text);
  EditWindow* other = Split(1);
  test::ShareText(ed, other, mine);
  other->topLine = Line(c.top);
  other->curLine = Line(c.cur);
  other->lineNumber = c.cur;
  other->cursorRow = c.cur - c.top + 1;
  // The current window stands on line 1 (or 2 when line 1 leaves).
  if (c.line == 1) {
    mine->topLine = mine->curLine = Line(2);
    mine->lineNumber = 2;
  }
  // The wanted lines are turned into pointers while the old numbering still holds; once the line
  // is unlinked the same numbers would mean other lines.
  TextLine* wantTop = Line(c.wantTop);
  TextLine* wantCur = Line(c.wantCur);
  TextLine* leaving = Line(c.line);
  // Called while the line is still linked, so its neighbours can be reached, and before the links
  // change, so that no window is left on a line outside the text.
  DetachFromWindows(ed.text, leaving);
  EXPECT_EQ(other->topLine, wantTop);
  EXPECT_EQ(other->curLine, wantCur);
  EXPECT_EQ(other->cursorRow, c.wantRow);
  // Unlink and keep the line, as delete line does, counting the lines that
  // move up; everything must hold.
  if (leaving->prev() != nullptr) leaving->prev()->setNext(leaving->next());
  if (leaving->next() != nullptr) leaving->next()->setPrev(leaving->prev());
  // Unlinking changed the neighbours only; the leaving line's own prev and next still tell whether
  // it was first or last, and which line takes over.
  if (leaving->prev() == nullptr) FirstLineBecomes(ed.text, leaving, leaving->next());
  if (leaving->next() == nullptr) LastLineBecomes(ed.text, leaving, leaving->prev());
  LinesAdded(ed.text, mine->textId, c.line + 1, -1, nullptr);
  EXPECT_EQ(CheckTextStore(ed.text), "");
  // Detaching and unlinking do not free the line, so the test does it last, once nothing refers to
  // it.
  FreeLine(ed.text, leaving);
}

const DetachCase kCasesCases[] = {
    // Under the other cursor: the next line takes the row.
    DetachCase{"CursorLine", {"a", "b", "c", "d"}, 1, 3, 3, 1, 4, 3},
    // Under the cursor on the last line: one row up.
    DetachCase{"CursorOnLastLine", {"a", "b", "c"}, 1, 3, 3, 1, 2, 2},
    // Above the cursor within the view: the cursor keeps its row.
    DetachCase{"AboveTheCursor", {"a", "b", "c", "d"}, 1, 3, 2, 1, 4, 3},
    DetachCase{"AboveTheCursorOnLastLine", {"a", "b", "c"}, 1, 3, 2, 1, 3, 2},
    // The view's top line with a line before it.
    DetachCase{"TopLine", {"a", "b", "c", "d"}, 2, 4, 2, 1, 4, 3},
    DetachCase{"TopAndCursorLine", {"a", "b", "c"}, 2, 2, 2, 1, 1, 1},
    // The first line of the text as the view's top.
    DetachCase{"FirstLineTop", {"a", "b", "c"}, 1, 3, 1, 2, 3, 2},
    DetachCase{"FirstLineTopAndCursor", {"a", "b", "c"}, 1, 1, 1, 2, 2, 1},
    // Below the cursor: nothing to do.
    DetachCase{"BelowTheCursor", {"a", "b", "c", "d"}, 1, 2, 4, 1, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, DetachTest, ::testing::ValuesIn(kCasesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrimitivesBlockTest, DetachTheOnlyLineTakesTheReplacement) {
  EditWindow* mine = Start({"only"});
  EditWindow* other = Split(1);
  test::ShareText(ed, other, mine);
  TextLine* old = mine->topLine;
  TextLine* replacement = NewLine(ed.text, 1);
  // The old line has no neighbour to move to and the call is not handed a replacement, so the
  // current window is put on the new line first. The other window must end up there too.
  mine->topLine = mine->curLine = replacement;
  DetachFromWindows(ed.text, old);
  EXPECT_EQ(other->topLine, replacement);
  EXPECT_EQ(other->curLine, replacement);
  EXPECT_EQ(other->cursorRow, 1);
  EXPECT_EQ(CheckTextStore(ed.text), "");
  FreeLine(ed.text, old);
}

TEST_F(PrimitivesBlockTest, TakeSnapshot) {
  EditWindow* w = Start({"first", "second line"});
  w->curLine = Line(2);
  w->cursorRow = 2;
  w->cursorCol = 4;
  Line(2)->SetFlags(BlockFlag);
  ed.text.Block = {{Line(1), 2}, {Line(2), 3}};
  ed.text.SavedBlockMarks.begin.col = 77;
  TakeSnapshot(ed.text);
  ASSERT_NE(ed.text.SavedLine, nullptr);
  // The snapshot takes over the line's capacity and flags along with its text.
  EXPECT_EQ(ed.text.SavedLine->capacity, Line(2)->capacity);
  EXPECT_EQ(ed.text.SavedLine->flags, BlockFlag);
  EXPECT_EQ(LineString(ed.text.SavedLine), "second line");
  EXPECT_EQ(ed.text.SavedLineCol, 4);
  EXPECT_EQ(ed.text.SavedBlockMarks.begin.line, Line(1));
  EXPECT_EQ(ed.text.SavedBlockMarks.begin.col, 77);  // not the cursor line: column not copied
  EXPECT_EQ(ed.text.SavedBlockMarks.end.line, Line(2));
  EXPECT_EQ(ed.text.SavedBlockMarks.end.col, 3);
}

}  // namespace
}  // namespace pellomar
