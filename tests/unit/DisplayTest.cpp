// The title and label lines, text rows with the block and the markers, status
// lines, and the drawing that yields to the keyboard.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "screen/Display.h"

namespace pellomar {
namespace {

// Draws into the cells of a memory screen and reads them back, characters through Row and colours
// through CellAt or RowAllIn. Most tests set up text, block, markers or scroll state by hand, call
// one drawing function and compare rows. On 25 rows the title is row 1, the prompt row 2, a single
// window's text rows 3 to 22, its status line row 23, and the labels the last two. Tests of
// interrupted drawing smudge the rows first, let a key arrive at a chosen moment and count the
// rows drawn over. The last ones time Pause on the console's own clock.
const std::string kFirstLabels =
    "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10  ";

class FixedLines : public ::testing::TestWithParam<int> {};

TEST_P(FixedLines, TitleOnTopAndLabelsOnTheLastTwoRows) {
  const int rows = GetParam();
  ScreenEditor editor(rows);
  DrawTitleLine(editor.ed.screen);
  DrawLabelLines(editor.ed.screen);
  // Padded puts the text at the given screen column and fills up to 80 cells. String indexes are
  // one less than columns, so index 75 below is column 76.
  std::string title = ScreenEditor::Padded("Pellomar Editor", 3);
  title.replace(75, 4, "EDIT");
  EXPECT_EQ(editor.Row(1), title);
  EXPECT_TRUE(editor.RowAllIn(1, 0x17));
  EXPECT_EQ(editor.Row(rows - 1), kFirstLabels);
  std::string second = ScreenEditor::Padded("Save", 42);
  second.replace(75, 4, "Quit");
  EXPECT_EQ(editor.Row(rows), second);
  EXPECT_TRUE(editor.RowAllIn(rows - 1, editor.Attr(AttrLabels)));
  EXPECT_TRUE(editor.RowAllIn(rows, editor.Attr(AttrLabels)));
  // Nothing between them was touched.
  EXPECT_EQ(editor.Row(rows - 2), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Display, FixedLines, ::testing::Values(25, 24, 30));

TEST(StartUpWindow, StatusLineSitsAboveTheLabelsOnAnyHeight) {
  for (int rows : {25, 24}) {
    ScreenEditor editor(rows);
    RedrawAllWindows(editor.ed.screen);
    // Two label rows lie below the status line: it is row 23 of 25, or row 22 of 24.
    int status = rows - 2;
    EXPECT_EQ(editor.window->bottomRow + 1, status);
    std::string expected = ScreenEditor::Padded("NONAME", 3);
    expected.replace(63, 4, "Line");
    expected.replace(68, 1, "1");
    EXPECT_EQ(editor.Row(status), expected) << rows << " rows";
    EXPECT_TRUE(editor.RowAllIn(status, editor.Attr(AttrStatus)));
    EXPECT_TRUE(editor.RowAllIn(3, editor.Attr(AttrText)));
    // A redraw that ran to its end leaves nothing marked as still to do.
    EXPECT_FALSE(editor.ed.screen.RedrawNeeded);
  }
}

struct StatusCase {
  const char* name;
  std::string fileName;
  int32_t lineNumber;
  std::string expected;  // the 80 cells of the status line
};

// The order of the writes matters: the name goes in first, then "Line" over columns 64 to 67, then
// the number from column 69. A name of 64 characters fills columns 3 to 66 and so loses its last
// three to "Line". An empty number changes nothing.
std::string StatusRow(const std::string& name, const std::string& number) {
  std::string s = ScreenEditor::Padded(name, 3);
  s.replace(63, 4, "Line");
  s.replace(68, number.size(), number);
  return s;
}

class StatusLines : public ScreenTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLines, ShowNameLineAndNumber) {
  const StatusCase& c = GetParam();
  window->fileName = c.fileName;
  window->lineNumber = c.lineNumber;
  // The window's text ends at row 22, so its status line is row 23.
  DrawStatusLine(ed.screen, window);
  EXPECT_EQ(editor.Row(23), c.expected);
  EXPECT_TRUE(editor.RowAllIn(23, editor.Attr(AttrStatus)));
}

const std::string k64 =
    "C:\\SOME\\RATHER\\LONG\\PATH\\TO\\A\\FILE\\THAT\\FILLS\\THE\\ROW\\NAMED.TXT!";
// Six characters longer than k64 and ending in it, so a name cut to its last 64 characters gives
// the same row as k64 itself.
const std::string k70 = "ABCDEF" + k64;

// The control-character name is split into two literals because B is a hex digit and would
// otherwise be read as part of the escape before it.
const StatusCase kDisplayCases[] = {
    StatusCase{"ShortName", "NONAME", 1, StatusRow("NONAME", "1")},
    StatusCase{"BigLineNumber", "A.TXT", 1234567, StatusRow("A.TXT", "1234567")},
    // A number not known yet is left off.
    StatusCase{"NumberNotKnown", "A.TXT", 0, StatusRow("A.TXT", "")},
    // "Line" covers the name's characters in columns 64 to 67.
    StatusCase{"SixtyFourCharacters", k64, 42, StatusRow(k64, "42")},
    // A longer name shows by its last 64 characters.
    StatusCase{"LongerNameShowsItsEnd", k70, 7, StatusRow(k64, "7")},
    // No control-character mapping on the status line.
    StatusCase{"ControlCharacterUnmapped",
               std::string("A\x01"
                           "B"),
               3,
               StatusRow(std::string("A\x01"
                                     "B"),
                         "3")},
};

INSTANTIATE_TEST_SUITE_P(Display, StatusLines, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, SixtyFourCharacterNameIsCoveredByLine) {
  // The status cases rely on this length too; a changed literal would shift what "Line" covers.
  ASSERT_EQ(k64.size(), 64u);
  window->fileName = k64;
  DrawStatusLine(ed.screen, window);
  std::string row = editor.Row(23);
  EXPECT_EQ(row.substr(2, 61), k64.substr(0, 61));
  EXPECT_EQ(row.substr(63, 4), "Line");
}

TEST_F(ScreenTest, StatusLineIsNotDrawnWhileAKeyWaits) {
  // Smudge fills the rows with '#', and RowsDrawn counts those that have been drawn over since.
  // With a key waiting the count must stay 0.
  editor.Smudge(23, 23);
  editor.console.Feed("a");
  DrawStatusLine(ed.screen, window);
  EXPECT_EQ(editor.RowsDrawn(23, 23), 0);
}

// Block painting on one line of a three-line text, the block's begin and end
// given by line index (0 = none) and column.
struct BlockCase {
  const char* name;
  int beginLine, beginCol, endLine, endCol;
  int shownLine;  // the line drawn
  int firstCol;
  int paintFrom, paintTo;  // screen columns in AttrBlock; paintFrom 0 = none
};

class BlockPainting : public ScreenTest, public ::testing::WithParamInterface<BlockCase> {};

// The end column lies outside the block: begin 5 and end 9 paint columns 5 to 8.
TEST_P(BlockPainting, PaintsTheCellsInsideTheBlock) {
  const BlockCase& c = GetParam();
  editor.SetText(window, {"abcdefghijklmnop", "second line of the block", "third"});
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {ScreenEditor::LineAt(window, c.beginLine), c.beginCol};
  ed.text.Block.end = {ScreenEditor::LineAt(window, c.endLine), c.endCol};
  TextLine* shown = ScreenEditor::LineAt(window, c.shownLine);
  // The block's ends are set by hand here, so the flag that marks the line as part of the block
  // has to be set by hand as well.
  shown->SetFlags(BlockFlag);
  DrawTextRow(ed.screen, shown, 5, c.firstCol);
  for (int col = 1; col <= 80; ++col) {
    bool inside = c.paintFrom != 0 && col >= c.paintFrom && col <= c.paintTo;
    EXPECT_EQ(CellAt(ed.screen, 5, col).attr, editor.Attr(inside ? AttrBlock : AttrText))
        << "column " << col;
  }
}

// Screen columns are text columns less firstCol plus 1: with firstCol 3, text columns 5 to 8 paint
// 3 to 6. A begin line or a line between is painted to column 80 whatever its length. The last row
// ends at column 90 on the five-character line "third", and with firstCol 50 it paints 1 to 89 -
// 50 + 1 = 40.
const BlockCase kDisplayCases_[] = {
    BlockCase{"OneLineBlockEndsBeforeItsEndColumn", 1, 5, 1, 9, 1, 1, 5, 8},
    BlockCase{"OneLineBlockScrolledRight", 1, 5, 1, 9, 1, 3, 3, 6},
    BlockCase{"OneLineBlockLeftOfTheWindow", 1, 2, 1, 5, 1, 10, 0, 0},
    BlockCase{"BeginLineToTheRightEdge", 1, 5, 3, 2, 1, 1, 5, 80},
    BlockCase{"BeginLineStartingLeftOfTheWindow", 1, 5, 3, 2, 1, 20, 1, 80},
    BlockCase{"EndLineFromTheLeftEdge", 1, 5, 3, 4, 3, 1, 1, 3},
    BlockCase{"EndLineColumnOneHoldsNothing", 1, 5, 3, 1, 3, 1, 0, 0},
    BlockCase{"LineBetweenFully", 1, 5, 3, 2, 2, 1, 1, 80},
    BlockCase{"LineBetweenBeyondItsLength", 1, 5, 3, 2, 2, 200, 1, 80},
    BlockCase{"EndLineScrolledRight", 1, 5, 3, 90, 3, 50, 1, 40},
};

INSTANTIATE_TEST_SUITE_P(Display, BlockPainting, ::testing::ValuesIn(kDisplayCases_),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, LineBeyondItsLengthShowsBlankInBlockColour) {
  editor.SetText(window, {"first", "short", "last"});
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {ScreenEditor::LineAt(window, 1), 1};
  ed.text.Block.end = {ScreenEditor::LineAt(window, 3), 3};
  TextLine* middle = ScreenEditor::LineAt(window, 2);
  middle->SetFlags(BlockFlag);
  // Drawing starts at column 30, past the five characters of "short", so the row has no text at
  // all but keeps the block's colour.
  DrawTextRow(ed.screen, middle, 4, 30);
  EXPECT_EQ(editor.Row(4), std::string(80, ' '));
  EXPECT_TRUE(editor.RowAllIn(4, editor.Attr(AttrBlock)));
}

TEST_F(ScreenTest, TextRowShowsItsColumnsFromFirstCol) {
  std::string text;
  for (int i = 0; i < 120; ++i) text.push_back(static_cast<char>('a' + i % 26));
  editor.SetText(window, {text});
  DrawTextRow(ed.screen, window->topLine, 3, 1);
  EXPECT_EQ(editor.Row(3), text.substr(0, 80));
  // Columns 41 to 120 fill the 80 cells exactly; from column 100 only 21 characters are left and
  // blanks follow.
  DrawTextRow(ed.screen, window->topLine, 3, 41);
  EXPECT_EQ(editor.Row(3), text.substr(40, 80));
  DrawTextRow(ed.screen, window->topLine, 3, 100);
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded(text.substr(99)));
  // A null line stands for a row below the end of the text: blank, in the text colour.
  DrawTextRow(ed.screen, nullptr, 3, 1);
  EXPECT_EQ(editor.Row(3), std::string(80, ' '));
  EXPECT_TRUE(editor.RowAllIn(3, editor.Attr(AttrText)));
}

TEST_F(ScreenTest, HigherMarkerWinsAndDigitsGoOverTheBlock) {
  editor.SetText(window, {"abcdefghij"});
  TextLine* line = window->topLine;
  line->SetFlags(MarkerFlag | BlockFlag);
  ed.text.BlockHidden = false;
  ed.text.Block.begin = {line, 1};
  ed.text.Block.end = {line, 8};
  // Markers 7 and 2 share column 4, and the digit 7 must show whatever the order in which they
  // were set.
  ed.text.MarkerTable[7] = {line, 4};
  ed.text.MarkerTable[2] = {line, 4};
  ed.text.MarkerTable[3] = {line, 6};
  ed.text.MarkerTable[5] = {line, 90};  // not in the shown columns
  DrawTextRow(ed.screen, line, 3, 1);
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("abc7e3ghij"));
  EXPECT_EQ(CellAt(ed.screen, 3, 4).attr, editor.Attr(AttrStatus));
  EXPECT_EQ(CellAt(ed.screen, 3, 6).attr, editor.Attr(AttrStatus));
  // The block covers columns 1 to 7, so column 5, between the two digits, keeps the block's colour
  // and column 9 is plain text.
  EXPECT_EQ(CellAt(ed.screen, 3, 5).attr, editor.Attr(AttrBlock));
  EXPECT_EQ(CellAt(ed.screen, 3, 9).attr, editor.Attr(AttrText));
}

TEST_F(ScreenTest, MarkersShowOnlyOnLinesWithTheMarkerFlag) {
  editor.SetText(window, {"abcdefghij"});
  // The table entry alone is not enough: the same line is drawn first without the flag, then with
  // it.
  ed.text.MarkerTable[1] = {window->topLine, 2};
  DrawTextRow(ed.screen, window->topLine, 3, 1);
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("abcdefghij"));
  window->topLine->SetFlags(MarkerFlag);
  // Drawn from column 2, the marker's column becomes the first cell.
  DrawTextRow(ed.screen, window->topLine, 3, 2);
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("1cdefghij"));
}

TEST_F(ScreenTest, ControlCharactersShowAsLetters) {
  // The literal is split because b and c are hex digits and would lengthen the escapes. Each
  // control byte shows as the letter 64 above it: 1 as A, 26 as Z, 9 as I.
  editor.SetText(window, {std::string("a\x01"
                                      "b\x1a\x09"
                                      "c")});
  DrawTextRow(ed.screen, window->topLine, 3, 1);
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("aAbZIc"));
  for (int col : {2, 4, 5})
    EXPECT_EQ(CellAt(ed.screen, 3, col).attr, ed.screen.video.ControlCharAttr);
  // Column 7 lies past the text; the blank there must not take the control-character colour.
  for (int col : {1, 3, 6, 7}) EXPECT_EQ(CellAt(ed.screen, 3, col).attr, editor.Attr(AttrText));
}

TEST_F(ScreenTest, WindowTextShowsTheLinesFromTheTopLine) {
  editor.SetNumberedText(window, 30);
  window->topLine = ScreenEditor::LineAt(window, 5);
  ScreenEditor::PutCursorOn(window, 9, 1);
  EXPECT_TRUE(DrawWindowText(ed.screen, window));
  for (int row = 3; row <= 22; ++row) {
    EXPECT_EQ(editor.Row(row), ScreenEditor::Padded("line " + std::to_string(row + 2)));
  }
  editor.SetNumberedText(window, 3);
  DrawWindowText(ed.screen, window);
  EXPECT_EQ(editor.Row(5), ScreenEditor::Padded("line 3"));
  // The shorter text ends in row 5; the rows below must be cleared of the old lines.
  for (int row = 6; row <= 22; ++row) EXPECT_EQ(editor.Row(row), std::string(80, ' '));
}

TEST_F(ScreenTest, RowsBelowTheCursorAreDrawnFirst) {
  editor.SetNumberedText(window, 30);
  ScreenEditor::PutCursorOn(window, 11, 1);
  editor.Smudge(3, 22);
  // Without this flag the waiting key would be ignored and the window drawn to its end.
  ed.screen.RedisplayInterruptible = true;
  editor.console.Feed("k");  // waiting from the start: the first checkpoint stops
  EXPECT_FALSE(DrawWindowText(ed.screen, window));
  for (int row = 3; row <= 22; ++row) {
    bool drawn = CellAt(ed.screen, row, 1).ch != '#';
    EXPECT_EQ(drawn, row >= 14 && row <= 17) << "row " << row;
  }
}

// A key arrives once `after` rows of the 20-row window have been drawn.
class YieldingRedraw : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(YieldingRedraw, StopsWithinFourRowsOfAKey) {
  const int after = GetParam();
  editor.SetNumberedText(window, 40);
  // The limits below and the values the test is run with count on a window of 20 rows.
  ASSERT_EQ(window->TextRows(), 20);
  editor.Smudge(3, 23);
  editor.console.FeedWhen([&] { return editor.RowsDrawn(3, 22) >= after; }, "x");
  RedrawAllWindows(ed.screen);
  int drawn = editor.RowsDrawn(3, 22);
  EXPECT_GE(drawn, after);
  // The keyboard is looked at after every fourth row, so up to four more rows may be drawn once
  // the condition holds.
  EXPECT_LE(drawn, after + 4);
  EXPECT_LT(drawn, 20);
  EXPECT_EQ(editor.RowsDrawn(23, 23), 0) << "the status line waits";
  EXPECT_TRUE(ed.screen.RedrawNeeded);
}

// The largest value must stay at 15: 15 + 4 = 19 rows is still less than the full 20, so the
// redraw is seen to stop early.
INSTANTIATE_TEST_SUITE_P(Display, YieldingRedraw, ::testing::Values(1, 2, 5, 8, 10, 15));

// The redraw polls the keyboard at its checkpoints only: every fourth row,
// after each window's rows, and in each status line.
struct TwoWindowRedraw : ScreenTest {
  EditWindow* second = nullptr;
  int polls = 0;  // polls of the keyboard once the condition held
  void SetUp() override {
    editor.SetNumberedText(window, 40);
    // The second window takes the lower part: the upper text keeps rows 3 to 12 with its status
    // line in row 13, the lower has rows 14 to 22 with its own in row 23.
    second = editor.OpenSecondWindow(false);
    editor.SetNumberedText(second, 40);
    editor.Smudge(3, 23);
  }
  // The key arrives at the n-th poll made once `when` holds.
  void KeyAtPoll(int n, std::function<bool()> when) {
    // The short circuit keeps polls at 0 until the condition holds; from then on every look at the
    // keyboard counts, and the key comes at exactly the n-th.
    editor.console.FeedWhen([this, n, when] { return when() && ++polls == n; }, "x");
  }
};

TEST_F(TwoWindowRedraw, AKeyAfterAStatusLineStopsTheNextWindowWithinFourRows) {
  // The first poll after the upper window's status line is the one after the
  // lower window's fourth row.
  KeyAtPoll(1, [&] { return editor.RowsDrawn(13, 13) == 1; });
  RedrawAllWindows(ed.screen);
  // Ten text rows and the status line in row 13.
  EXPECT_EQ(editor.RowsDrawn(3, 13), 11) << "the upper window and its status line";
  EXPECT_EQ(editor.RowsDrawn(14, 22), 4);
  EXPECT_EQ(editor.RowsDrawn(23, 23), 0);
  EXPECT_TRUE(ed.screen.RedrawNeeded);
}

TEST_F(TwoWindowRedraw, AStatusLineLeftOutForAKeyLeavesTheRedrawToDo) {
  // The key comes at the last status line's own look at the keyboard, just
  // after the check that follows the window's rows.
  editor.Smudge(2, 2);
  // With all nine lower rows drawn, the first poll is the check after the window's rows and the
  // second the one inside DrawStatusLine.
  KeyAtPoll(2, [&] { return editor.RowsDrawn(14, 22) == 9; });
  RedrawAllWindows(ed.screen);
  // Rows 3 to 22 are both texts and the upper status line, so only the last status line is
  // missing.
  EXPECT_EQ(editor.RowsDrawn(3, 22), 20);
  EXPECT_EQ(editor.RowsDrawn(23, 23), 0);
  EXPECT_TRUE(ed.screen.RedrawNeeded) << "the status line must be drawn by a later pass";
  EXPECT_EQ(editor.Row(2).substr(0, 1), "#") << "nor is the prompt line drawn";
}

TEST_F(ScreenTest, CurrentLineNeverLandsOutsideItsWindow) {
  editor.SetNumberedText(window, 40);
  // Taken as it is, this row would lie below the window, over the status line or the labels; the
  // current line must go to the window's last row, 22, instead.
  window->cursorRow = 30;  // past the window's 20 rows, as a shrunk window may leave it
  editor.Smudge(3, 25);
  editor.console.Feed("k");  // only the current line is drawn
  RedrawAllWindows(ed.screen);
  EXPECT_EQ(editor.Row(22), ScreenEditor::Padded("line 1"));
  EXPECT_EQ(editor.RowsDrawn(23, 25), 0) << "status and label rows untouched";
}

TEST_F(ScreenTest, RedrawRunsToItsEndWhenNotInterruptible) {
  editor.SetNumberedText(window, 40);
  editor.Smudge(3, 23);
  editor.console.Feed("abc");
  // The setting holds for one redraw: it is back to true afterwards, so the next one yields to
  // keys again.
  ed.screen.RedisplayInterruptible = false;
  // A full redraw shows the lines where they belong, so a scroll still pending must be dropped or
  // the rows would move a second time.
  ed.screen.ScrollPending = 3;
  RedrawAllWindows(ed.screen);
  // Twenty text rows and the status line.
  EXPECT_EQ(editor.RowsDrawn(3, 23), 21);
  EXPECT_EQ(editor.Row(22), ScreenEditor::Padded("line 20"));
  EXPECT_FALSE(ed.screen.RedrawNeeded);
  EXPECT_TRUE(ed.screen.RedisplayInterruptible);
  EXPECT_EQ(ed.screen.ScrollPending, 0);
  EXPECT_EQ(editor.console.PendingKeys(), 3u) << "no key is taken";
}

TEST_F(ScreenTest, RedrawShowsEveryWindowAndThePromptLine) {
  editor.SetNumberedText(window, 5);
  EditWindow* second = editor.OpenSecondWindow(false);
  editor.SetText(second, {"other text"});
  // The lower window is made the current one; the upper must be drawn all the same.
  ed.text.CurrentWindow = second;
  ed.screen.PromptText.fill('?');
  RedrawAllWindows(ed.screen);
  EXPECT_EQ(editor.Row(2), std::string(80, '?'));
  EXPECT_TRUE(editor.RowAllIn(2, editor.Attr(AttrPrompt)));
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("line 1"));
  EXPECT_EQ(editor.Row(13).substr(0, 9), "  NONAME ");
  EXPECT_EQ(editor.Row(14), ScreenEditor::Padded("other text"));
  EXPECT_EQ(editor.Row(23).substr(0, 9), "  SECOND ");
  EXPECT_FALSE(ed.screen.RedrawNeeded);
}

TEST_F(ScreenTest, ScrollOneLineMovesTheRowsAndDrawsTheNewLine) {
  editor.SetNumberedText(window, 30);
  RedrawAllWindows(ed.screen);
  // Drawing the row anew would wipe this mark, so finding it one row higher shows that the cells
  // were moved. The row comparisons leave out column 80 because of it.
  CellAt(ed.screen, 10, 80).ch = '#';  // moves with its row
  // The text moved up: line 2 is now on top, line 21 comes in at the bottom.
  window->topLine = ScreenEditor::LineAt(window, 2);
  window->curLine = window->topLine;
  // A negative count moves the text up, a positive one down. The top line is set first, since the
  // row that comes in is drawn from it.
  ed.screen.ScrollPending = -1;
  ScrollOneLine(ed.screen);
  EXPECT_EQ(ed.screen.ScrollPending, 0);
  EXPECT_EQ(CellAt(ed.screen, 9, 80).ch, '#');
  for (int row = 3; row <= 22; ++row) {
    EXPECT_EQ(editor.Row(row).substr(0, 79),
              ScreenEditor::Padded("line " + std::to_string(row - 1)).substr(0, 79));
  }
  EXPECT_EQ(editor.Row(23).substr(63, 4), "Line") << "the status line stays";
  // And down again, twice pending: one step shows line 1 on top.
  window->topLine = window->curLine = ScreenEditor::LineAt(window, 1);
  ed.screen.ScrollPending = 2;
  ScrollOneLine(ed.screen);
  // One call takes one line off the count, whatever is pending; the mark is back in row 10 after a
  // single move.
  EXPECT_EQ(ed.screen.ScrollPending, 1);
  EXPECT_EQ(CellAt(ed.screen, 10, 80).ch, '#');
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("line 1"));
  EXPECT_EQ(editor.Row(22), ScreenEditor::Padded("line 20"));
}

TEST_F(ScreenTest, ScrollUpAtTheEndOfTheTextExposesABlankRow) {
  editor.SetNumberedText(window, 10);
  RedrawAllWindows(ed.screen);
  window->topLine = window->curLine = ScreenEditor::LineAt(window, 2);
  // Ten lines reach only row 12, so the move has no line for row 22 and must leave it blank.
  ed.screen.ScrollPending = -1;
  ed.screen.CursorPending = true;
  ScrollOneLine(ed.screen);
  EXPECT_EQ(editor.Row(3), ScreenEditor::Padded("line 2"));
  EXPECT_EQ(editor.Row(22), std::string(80, ' '));
  EXPECT_TRUE(editor.RowAllIn(22, editor.Attr(AttrText)));
  // The scroll also settles a cursor move that was waiting.
  EXPECT_FALSE(ed.screen.CursorPending);
}

struct SpanCase {
  const char* name;
  int firstCol, first, last;
  int newFirstCol, paintFrom, paintTo;
};

class Spans : public ScreenTest, public ::testing::WithParamInterface<SpanCase> {};

// ShowSpan may move the window sideways; the span is then looked for at its new place, and all
// cells outside it must have the text colour.
TEST_P(Spans, ShowTheSpanWithRoomAroundIt) {
  const SpanCase& c = GetParam();
  // Longer than the largest span end in the table, 200, so there is text under every painted cell.
  editor.SetText(window, {std::string(300, 'x')});
  window->firstCol = c.firstCol;
  ShowSpan(ed.screen, c.first, c.last, 0x4A);
  EXPECT_EQ(window->firstCol, c.newFirstCol);
  for (int col = 1; col <= 80; ++col) {
    bool inside = col >= c.paintFrom && col <= c.paintTo;
    EXPECT_EQ(CellAt(ed.screen, 3, col).attr, inside ? 0x4A : editor.Attr(AttrText)) << col;
  }
  EXPECT_FALSE(ed.screen.RedrawNeeded);
}

// Moving right puts the span's end in column 79, so firstCol is last - 78: for 100 to 105 that is
// 27, painted 74 to 79. A span of 80 columns or more loses its start: 5 to 84 gives firstCol 6.
// Moving left leaves one column of room, so a span from 10 gets firstCol 9, but firstCol never
// goes below 1.
const SpanCase kDisplayCases__[] = {
    SpanCase{"Visible", 1, 10, 14, 1, 10, 14},
    SpanCase{"AtTheLeftEdge", 10, 10, 12, 9, 2, 4},
    SpanCase{"LeftOfTheWindow", 50, 5, 7, 4, 2, 4},
    SpanCase{"ColumnOne", 5, 1, 3, 1, 1, 3},
    SpanCase{"RightOfTheWindow", 1, 100, 105, 27, 74, 79},
    SpanCase{"LongerThanTheScreenKeepsItsEnd", 1, 60, 200, 122, 1, 79},
    SpanCase{"EightyColumnsCutAtColumnOne", 3, 5, 84, 6, 1, 79},
};

INSTANTIATE_TEST_SUITE_P(Display, Spans, ::testing::ValuesIn(kDisplayCases__),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ShowSpanWaitsForAKeyWithoutTakingIt) {
  editor.console.Feed("y");
  ShowSpan(ed.screen, 1, 2, 0x4A);
  WaitForKeyOrAbort(ed.input);
  // The wait moves the key into the typeahead and leaves it there, so the next read gets it.
  EXPECT_EQ(ed.input.typeahead.Count(), 1);
  EXPECT_EQ(NextKey(ed.input), 'y');
}

TEST_F(ScreenTest, PauseWaitsInFiveMillisecondStepsUntilAKey) {
  uint64_t start = editor.console.Millis();
  Pause(ed.input, 100);
  // The time is the memory console's own, so it can be compared exactly.
  EXPECT_EQ(editor.console.Millis() - start, 100u);
  EXPECT_FALSE(ed.screen.RedrawNeeded);
  EXPECT_GE(editor.console.Presents(), 1) << "the screen is shown while waiting";

  start = editor.console.Millis();
  editor.console.Feed("q");
  Pause(ed.input, 100);
  // A key that is already there ends the pause before its first step.
  EXPECT_EQ(editor.console.Millis() - start, 0u);
  EXPECT_EQ(ed.input.typeahead.Count(), 1) << "the key is left for the caller";

  // The key left over from the last pause would end the next one as well and hide the effect of
  // the abort request.
  DiscardTypeahead(ed.input);
  ed.input.AbortRequested = true;
  start = editor.console.Millis();
  Pause(ed.input, 100);
  EXPECT_EQ(editor.console.Millis() - start, 0u);
}

// A console that can block on its keyboard with a time limit, as the
// terminal does: it records each wait and each plain delay.
class TimedWaitConsole : public MemoryConsole {
 public:
  std::vector<int> waits;
  int delays = 0;
  void WaitForKeyFor(int milliseconds) override {
    waits.push_back(milliseconds);
    // Calls the base class by name so that the time passed here is not counted in delays. With a
    // key pending no time passes.
    if (PendingKeys() == 0) MemoryConsole::Delay(milliseconds);
  }
  void Delay(int milliseconds) override {
    ++delays;
    MemoryConsole::Delay(milliseconds);
  }
};

// The fixture brings its own console, so this test builds the editor around the recording one and
// starts screen and keyboard itself.
TEST(PauseWait, BlocksInTheConsoleForTheWholeStepsInsteadOfWakingEveryStep) {
  TimedWaitConsole console;
  EditorOptions options;
  options.heapBudget = 4 << 20;
  EditorState ed(console, nullptr, options);
  VideoStartUp(ed.screen, ed.screenSettings);
  KeyboardStartUp(ed.input);
  Pause(ed.input, 1500);
  // One wait for the whole time, not 300 waits of 5 milliseconds.
  EXPECT_EQ(console.waits, std::vector<int>{1500});
  EXPECT_EQ(console.delays, 0);
  console.waits.clear();
  Pause(ed.input, 7);  // two steps of 5 milliseconds
  // A time that is no multiple of 5 is rounded up: 7 becomes 10, still in a single wait.
  EXPECT_EQ(console.waits, std::vector<int>{10});
}

TEST_F(ScreenTest, PauseEndsWhenAKeyArrives) {
  const uint64_t start = editor.console.Millis();
  // 40 is a multiple of the 5-millisecond step, so the pause can end at exactly that time, long
  // before its 1000.
  editor.console.FeedWhen([&] { return editor.console.Millis() - start >= 40; }, "x");
  Pause(ed.input, 1000);
  EXPECT_EQ(editor.console.Millis() - start, 40u);
  EXPECT_EQ(ed.input.typeahead.Count(), 1);
}

}  // namespace
}  // namespace pellomar
