// Line editing primitives: lengths, blanks, splits and joins, with their
// fix-ups of markers, block marks and windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

using test::BuildText;
using test::LineAt;
using test::LineString;
using test::ReadText;
using Lines = std::vector<std::string>;

struct PrimitivesLineTest : test::TextStoreTest {
  TextLine* Line(int n) { return LineAt(ed.text.CurrentWindow->topLine, n); }
  // The table entry and the line's flag are set together, because ShiftMarkerColumns passes over a
  // line without the flag, whatever the table says.
  void SetMarker(int n, TextLine* line, int col) {
    ed.text.MarkerTable[static_cast<std::size_t>(n)] = {line, col};
    line->SetFlags(MarkerFlag);
  }
  // This sets the marks but not BlockFlag on the lines between them; a test that depends on the
  // flag sets it itself.
  void ShowBlock(TextPosition begin, TextPosition end) {
    ed.text.Block = {begin, end};
    ed.text.BlockHidden = false;
  }
};

TEST_F(PrimitivesLineTest, LengthAndFirstNonBlank) {
  struct Case {
    std::string text;
    int length;
    int firstNonBlank;
  };
  // Columns count from 1, so 0 is free to mean that no non-blank was found: in "   x y" the x is
  // at column 4.
  for (const Case& c : {Case{"ab", 2, 1}, Case{"", 0, 0}, Case{"   x y", 6, 4},
                        Case{"      x", 7, 0} /* only the last cell of capacity 7 */}) {
    TextLine* line = BuildText(ed, {c.text});
    EXPECT_EQ(LineLength(line), c.length) << '"' << c.text << '"';
    EXPECT_EQ(FirstNonBlank(line), c.firstNonBlank) << '"' << c.text << '"';
    FreeLine(ed.text, line);
  }
  // With this option a capacity of 0 gives a line without storage, and both functions have to
  // answer 0 before they look at a cell.
  ed.text.ExactLineBuffers = true;
  TextLine* empty = NewLine(ed.text, 0);  // no cell at all
  EXPECT_EQ(LineLength(empty), 0);
  EXPECT_EQ(FirstNonBlank(empty), 0);
  FreeLine(ed.text, empty);
}

TEST_F(PrimitivesLineTest, InsertBlanksBeyondTheEndOnlyWidens) {
  Start({"abc"});
  ASSERT_TRUE(InsertBlanks(ed.text, Line(1), 10, 3));
  // The blanks would fill columns 10 to 12, but they show up in the capacity alone: trailing
  // blanks are not part of the text that is read back.
  EXPECT_GE(Line(1)->capacity, 14);
  EXPECT_EQ(Text(), Lines{"abc"});
}

TEST_F(PrimitivesLineTest, InsertBlanksMovesTextMarkersAndBlock) {
  Start({"abcdef", "next"});
  ShowBlock({Line(1), 3}, {Line(1), 5});  // "cd"
  SetMarker(0, Line(1), 3);               // on c: moves with it
  SetMarker(1, Line(1), 2);               // before: stays
  // A block begin and a marker that share the insertion column are treated differently. The begin
  // stays at 3 while the marker goes to 3 + 2 = 5; the end, beyond the column, goes from 5 to 7.
  ASSERT_TRUE(InsertBlanks(ed.text, Line(1), 3, 2));
  EXPECT_EQ(Text(), (Lines{"ab  cdef", "next"}));
  EXPECT_EQ(ed.text.Block.begin.col, 3);  // at the column: the blanks join the block
  EXPECT_EQ(ed.text.Block.end.col, 7);
  EXPECT_EQ(ed.text.MarkerTable[0].col, 5);
  EXPECT_EQ(ed.text.MarkerTable[1].col, 2);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, ColumnShiftsNeverGoBelowOne) {
  Start({"abcdef"});
  ed.text.Block = {{Line(1), 4}, {Line(1), 6}};
  SetMarker(2, Line(1), 3);
  // The sums would be 4 - 5 = -1 for the begin, 6 - 5 = 1 for the end and 3 - 5 = -2 for the
  // marker. Each result below 1 is raised to 1, the first column.
  ShiftBlockColumns(ed.text, Line(1), 2, -5);
  ShiftMarkerColumns(ed.text, Line(1), 2, -5);
  EXPECT_EQ(ed.text.Block.begin.col, 1);
  EXPECT_EQ(ed.text.Block.end.col, 1);
  EXPECT_EQ(ed.text.MarkerTable[2].col, 1);
  // Without the flag (markers hidden) markers stay where they are.
  Line(1)->ClearFlags(MarkerFlag);
  ShiftMarkerColumns(ed.text, Line(1), 1, 4);
  EXPECT_EQ(ed.text.MarkerTable[2].col, 1);
}

TEST_F(PrimitivesLineTest, SplitLineMovesTheTailAndItsMarkers) {
  Start({"abcdef"});
  SetMarker(3, Line(1), 5);
  SetMarker(4, Line(1), 1);
  // The character at the split column starts the new line, so a marker at column 5 lands on 5 - 3
  // + 1 = 3. The marker at column 1 lies before the split and stays.
  TextLine* tail = SplitLine(ed.text, {Line(1), 3});
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(Text(), (Lines{"ab", "cdef"}));
  EXPECT_EQ(Line(2), tail);
  EXPECT_EQ(ed.text.MarkerTable[3].line, tail);
  EXPECT_EQ(ed.text.MarkerTable[3].col, 3);
  EXPECT_EQ(ed.text.MarkerTable[4].line, Line(1));
  // Each half still holds a marker, so both lines need the flag; a line keeps it just as long as a
  // marker is on it.
  EXPECT_TRUE(Line(1)->HasFlags(MarkerFlag));
  EXPECT_TRUE(tail->HasFlags(MarkerFlag));
  // A split before every marker takes the flag off the old line.
  TextLine* rest = SplitLine(ed.text, {tail, 1});
  EXPECT_FALSE(tail->HasFlags(MarkerFlag));
  EXPECT_TRUE(rest->HasFlags(MarkerFlag));
  EXPECT_EQ(ed.text.MarkerTable[3].line, rest);
  EXPECT_EQ(Text(), (Lines{"ab", "", "cdef"}));
  // Beyond the end the new line is empty.
  SplitLine(ed.text, {rest, 20});
  EXPECT_EQ(Text(), (Lines{"ab", "", "cdef", ""}));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

struct IndentCase {
  const char* name;
  bool autoIndent;
  int col;
  Lines after;
  // The column expected after the split, which with autoIndent can lie beyond the end of an empty
  // line.
  int cursorCol;
};

struct SplitAtCursorTest : PrimitivesLineTest, ::testing::WithParamInterface<IndentCase> {};

TEST_P(SplitAtCursorTest, Indents) {
  const IndentCase& c = GetParam();
  EditWindow* w = Start({"    abcd", "last"});
  w->autoIndent = c.autoIndent;
  w->cursorCol = c.col;
  EXPECT_TRUE(SplitAtCursor(ed.text));
  // The row is checked after this call, as in the other tests that split at the cursor.
  FitCursorRows(ed.text);
  EXPECT_EQ(Text(), c.after);
  EXPECT_EQ(w->curLine, Line(2));
  EXPECT_EQ(w->cursorRow, 2);
  EXPECT_EQ(w->cursorCol, c.cursorCol);
  EXPECT_TRUE(w->modified);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

// The first line starts at column 5, hence the four blanks of indent. A split at column 1 moves
// the whole line with the blanks it already has, so none are added and the cursor stays at 1.
// After the text nothing moves, yet the cursor still goes to column 5.
const IndentCase kCasesCases[] = {
    IndentCase{"InsideText", true, 7, {"    ab", "    cd", "last"}, 5},
    IndentCase{"AtColumnOne", true, 1, {"", "    abcd", "last"}, 1},
    IndentCase{"AfterText", true, 12, {"    abcd", "", "last"}, 5},
    IndentCase{"NoAutoIndent", false, 7, {"    ab", "cd", "last"}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitAtCursorTest, ::testing::ValuesIn(kCasesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrimitivesLineTest, SplitAtCursorMovesTheBlockMarks) {
  EditWindow* w = Start({"    abcdefgh", "tail"});
  // Block from e (col 9) to before g (col 11): after the split at col 7
  // (before c), with four blanks of indent, e is at col 7 of the new line.
  ShowBlock({Line(1), 9}, {Line(1), 11});
  Line(1)->SetFlags(BlockFlag);
  w->cursorCol = 7;
  SplitAtCursor(ed.text);
  FitCursorRows(ed.text);
  EXPECT_EQ(Text(), (Lines{"    ab", "    cdefgh", "tail"}));
  EXPECT_EQ(ed.text.Block.begin.line, Line(2));
  EXPECT_EQ(ed.text.Block.begin.col, 7);
  EXPECT_EQ(ed.text.Block.end.line, Line(2));
  // The end follows the same sum as the begin: 11 - 7 + 1 = 5 on the new line, plus 4 for the
  // indent, is 9.
  EXPECT_EQ(ed.text.Block.end.col, 9);
  // The whole block has gone to the new line, so the flag has to go with it.
  EXPECT_FALSE(Line(1)->HasFlags(BlockFlag));
  EXPECT_TRUE(Line(2)->HasFlags(BlockFlag));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, SplitAtCursorAfterTheBlockEndLeavesTheNewLineUnflagged) {
  EditWindow* w = Start({"abcdef"});
  ShowBlock({Line(1), 2}, {Line(1), 4});
  Line(1)->SetFlags(BlockFlag);
  // The split lies after the end mark at column 4, so both marks stay and the new line has no part
  // in the block.
  w->cursorCol = 5;
  SplitAtCursor(ed.text);
  FitCursorRows(ed.text);
  EXPECT_EQ(ed.text.Block.begin.line, Line(1));
  EXPECT_EQ(ed.text.Block.end.line, Line(1));
  EXPECT_TRUE(Line(1)->HasFlags(BlockFlag));
  EXPECT_FALSE(Line(2)->HasFlags(BlockFlag));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, SplitAtTheColumnOfAnEmptyBlockKeepsTheMarksTogether) {
  // Marking a word where there is none leaves both marks at one column, shown.
  EditWindow* w = Start({"abcd", "next"});
  // Both marks are exactly at the split column. If one moved to the new line and the other stayed,
  // the block would stop being empty.
  ShowBlock({Line(1), 3}, {Line(1), 3});
  w->cursorCol = 3;
  SplitAtCursor(ed.text);
  FitCursorRows(ed.text);
  EXPECT_EQ(ed.text.Block.begin.line, Line(2));
  EXPECT_EQ(ed.text.Block.end.line, Line(2));
  EXPECT_EQ(ed.text.Block.begin.col, ed.text.Block.end.col);
  EXPECT_FALSE(BlockDisplayable(ed.text));  // still empty, not a block to the end of the text
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, JoiningAnEmptyBlockFlagsNothing) {
  EditWindow* w = Start({"ab", "cd"});
  ShowBlock({Line(2), 1}, {Line(2), 1});
  w->cursorCol = 3;
  JoinAtCursor(ed.text);
  EXPECT_EQ(Text(), Lines{"abcd"});
  // The joined line starts at column 3, so its column 1 becomes 3 for both marks. As they still
  // enclose nothing, the joined line gets no flag.
  EXPECT_EQ(ed.text.Block.begin.col, 3);
  EXPECT_EQ(ed.text.Block.end.col, 3);
  EXPECT_FALSE(Line(1)->HasFlags(BlockFlag));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, JoinNextLeavesTheGapBlank) {
  Start({"ab", "cd", "ef"});
  SetMarker(5, Line(2), 2);
  // The column is the number of cells kept before the joined text, not the place where it starts:
  // with 4, the c lands on column 5 and the marker at 2 goes to 4 + 2 = 6.
  JoinNext(ed.text, Line(1), 4);
  EXPECT_EQ(Text(), (Lines{"ab  cd", "ef"}));
  EXPECT_EQ(ed.text.MarkerTable[5].line, Line(1));
  EXPECT_EQ(ed.text.MarkerTable[5].col, 6);
  EXPECT_TRUE(Line(1)->HasFlags(MarkerFlag));
  JoinNext(ed.text, Line(2), 2);  // the last line has nothing to join
  EXPECT_EQ(Text(), (Lines{"ab  cd", "ef"}));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, JoinNextNeverOverwritesText) {
  Start({"abcdef", "gh"});
  // The given 2 is less than the length of 6, so the text is joined after column 6 instead.
  JoinNext(ed.text, Line(1), 2);
  EXPECT_EQ(Text(), Lines{"abcdefgh"});
}

TEST_F(PrimitivesLineTest, JoinNextTooLongChangesNothing) {
  Start({std::string(500, 'a'), std::string(600, 'b')});
  // The result would need 500 + 600 = 1100 columns. The refusal is kept in the text store, from
  // where TakeRefusal fetches it, and both lines are left as they were.
  JoinNext(ed.text, Line(1), 500);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::LineTooLong);
  EXPECT_EQ(Text(), (Lines{std::string(500, 'a'), std::string(600, 'b')}));
}

TEST_F(PrimitivesLineTest, JoinAtCursorMovesBlockMarksAndOtherWindows) {
  EditWindow* top = Start({"ab", "cdef", "gh"});
  EditWindow* below = Split(1);
  test::ShareText(ed, below, top);
  below->curLine = Line(2);
  below->cursorRow = 2;
  ShowBlock({Line(2), 2}, {Line(3), 2});
  top->cursorCol = 4;  // beyond "ab"
  // A cursor at column 4 keeps three cells, "ab" and a blank, so the mark on d goes from column 2
  // to 3 + 2 = 5.
  JoinAtCursor(ed.text);
  FitCursorRows(ed.text);
  EXPECT_EQ(Text(), (Lines{"ab cdef", "gh"}));
  EXPECT_EQ(ed.text.Block.begin.line, Line(1));
  EXPECT_EQ(ed.text.Block.begin.col, 5);  // still on d
  EXPECT_TRUE(Line(1)->HasFlags(BlockFlag));
  EXPECT_EQ(ed.text.Block.end.line, Line(2));
  EXPECT_EQ(below->curLine, Line(2));  // off the joined line, onto the next
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(PrimitivesLineTest, JoinAtCursorThatCannotBeMadeMovesNothing) {
  EditWindow* top = Start({std::string(500, 'a'), std::string(600, 'b')});
  EditWindow* below = Split(1);
  test::ShareText(ed, below, top);
  below->curLine = Line(2);
  below->lineNumber = 2;
  below->cursorRow = 2;
  ShowBlock({Line(2), 10}, {Line(2), 20});
  top->cursorCol = 501;
  JoinAtCursor(ed.text);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::LineTooLong);
  EXPECT_EQ(ed.text.Block.begin.line, Line(2));
  EXPECT_EQ(ed.text.Block.begin.col, 10);
  EXPECT_EQ(below->curLine, Line(2));
  EXPECT_EQ(Text(), (Lines{std::string(500, 'a'), std::string(600, 'b')}));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

// A small size, so that the filler loops below soon come to the point where MemoryCheck refuses.
struct TinySplitTest : test::TextStoreTest {
  TinySplitTest() : TextStoreTest(64 * 1024) {}
};

TEST_F(TinySplitTest, SplitAtCursorKeepsTheSplitWhenTheIndentDoesNotFit) {
  EditWindow* w = Start({std::string(500, ' ') + "abcdef"});
  std::size_t reserve = static_cast<std::size_t>(ed.text.MemoryReserve);
  std::vector<TextLine*> filler;
  while (MemoryCheck(ed.text, 512, reserve)) filler.push_back(NewLine(ed.text, 0));
  // There is now no room for 512 bytes but still some for 24. The short new line can be made,
  // while widening it for 500 blanks of indent can't.
  ASSERT_TRUE(MemoryCheck(ed.text, 24, reserve));
  ed.text.Block = {{w->topLine, 505}, {w->topLine, 507}};  // "ef"
  ed.text.BlockHidden = false;
  w->cursorCol = 503;  // before "cdef"
  SplitAtCursor(ed.text);
  FitCursorRows(ed.text);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  EXPECT_EQ(Text(), (Lines{std::string(500, ' ') + "ab", "cdef"}));
  EXPECT_EQ(w->cursorCol, 1);
  EXPECT_EQ(ed.text.Block.begin.line, w->curLine);
  // Without the indent the marks get the plain split columns: 505 - 503 + 1 = 3 and 507 - 503 + 1
  // = 5.
  EXPECT_EQ(ed.text.Block.begin.col, 3);
  EXPECT_EQ(ed.text.Block.end.col, 5);
  EXPECT_TRUE(w->modified);
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(TinySplitTest, RefusedSplitAndBlanksChangeNothing) {
  EditWindow* w = Start({"abcdef", "x"});
  std::size_t reserve = static_cast<std::size_t>(ed.text.MemoryReserve);
  // Large lines use up most of the memory quickly, then the smallest ones take what is left, until
  // not even an empty new line fits.
  std::vector<TextLine*> filler;
  while (MemoryCheck(ed.text, 1016, reserve)) filler.push_back(NewLine(ed.text, 999));
  while (MemoryCheck(ed.text, 24, reserve)) filler.push_back(NewLine(ed.text, 0));
  w->cursorCol = 3;
  SplitAtCursor(ed.text);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  EXPECT_EQ(Text(), (Lines{"abcdef", "x"}));
  // A refused split has to leave the cursor and the modified mark alone too, not just the text.
  EXPECT_EQ(w->curLine, w->topLine);
  EXPECT_EQ(w->cursorCol, 3);
  EXPECT_FALSE(w->modified);
  EXPECT_FALSE(InsertBlanks(ed.text, w->topLine, 2, 600));
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  EXPECT_EQ(Text(), (Lines{"abcdef", "x"}));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

}  // namespace
}  // namespace pellomar
