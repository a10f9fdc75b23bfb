// Cursor movement and scrolling, run directly on a window of a built text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovementTestEditor.h"
#include "commands/Movement.h"
#include "text/WordChars.h"

namespace pellomar {
namespace {

using testing::MovementTestEditor;

using Command = void (*)(EditorState&);

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Marks a case whose ScrollStep is not compared. It must differ from any value a case expects, and
// those are -1, 0 and 1.
constexpr int kUnchecked = 1000;

// Where the cursor stands: the first line shown, the cursor's line, column.
struct Where {
  int top, line, col;
};

struct MoveCase {
  const char* name;
  std::vector<std::string> text;
  int rows;  // text rows of the window
  Where before;
  Command command;
  Where after;
  int scrollStep = kUnchecked;  // ScrollStep after the command
  int scrollPending = 0;        // ScrollPending after the command (from 0)
  int lineNumber = 0;           // lineNumber after; 0 = the line's own number
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class MovementCases : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovementCases, MovesTheCursor) {
  const MoveCase& c = GetParam();
  MovementTestEditor t;
  t.Show(c.text, c.rows, c.before.top, c.before.line, c.before.col);
  t.ExpectStoreValid();
  // A value that no case expects, so a ScrollStep of 0 afterwards proves that the command wrote
  // it.
  t.ed.ScrollStep = 77;
  c.command(t.ed);
  EditWindow* w = t.Window();
  EXPECT_EQ(MovementTestEditor::NumberOf(w->topLine), c.after.top) << "top line";
  EXPECT_EQ(MovementTestEditor::NumberOf(w->curLine), c.after.line) << "cursor line";
  // The row is stored in the window separately from the lines, so a command that moves one and
  // forgets the other fails here.
  EXPECT_EQ(w->cursorRow, c.after.line - c.after.top + 1) << "cursor row";
  EXPECT_EQ(w->cursorCol, c.after.col) << "cursor column";
  EXPECT_EQ(w->lineNumber, c.lineNumber == 0 ? c.after.line : c.lineNumber) << "line number";
  if (c.scrollStep != kUnchecked) {
    EXPECT_EQ(t.ed.ScrollStep, c.scrollStep) << "scroll step";
  }
  // Compared in every case, unlike the scroll step: a command that leaves no scroll pending has to
  // leave 0.
  EXPECT_EQ(t.ed.screen.ScrollPending, c.scrollPending) << "scroll pending";
  EXPECT_FALSE(w->modified);
  t.ExpectStoreValid();
}

const std::vector<std::string> kFooBar = {"foo bar", "second"};

// The cursor may stand beyond the text, but not right of column 999. End of line is one past the
// last character that is not blank: 6 for "hello", 3 for "ab" with trailing blanks and 1 for an
// empty line. A line of 999 characters would give 1000 and is held at 999.
const MoveCase kCharacterMovesCases[] = {
    MoveCase{"LeftAtColumnOneStays", {"ab", "cd"}, 20, {1, 2, 1}, CursorLeft, {1, 2, 1}},
    MoveCase{"LeftMovesOne", {"abcdef"}, 20, {1, 1, 5}, CursorLeft, {1, 1, 4}},
    MoveCase{"LeftBeyondTheText", {"ab"}, 20, {1, 1, 300}, CursorLeft, {1, 1, 299}},
    MoveCase{"RightMovesOne", {"ab"}, 20, {1, 1, 1}, CursorRight, {1, 1, 2}},
    MoveCase{"RightPastTheEndOfText", {"ab"}, 20, {1, 1, 3}, CursorRight, {1, 1, 4}},
    MoveCase{"RightUpTo999", {"ab"}, 20, {1, 1, 998}, CursorRight, {1, 1, 999}},
    MoveCase{"RightAt999Stays", {"ab"}, 20, {1, 1, 999}, CursorRight, {1, 1, 999}},
    MoveCase{"StartOfLine", {"  abc"}, 20, {1, 1, 40}, StartOfLine, {1, 1, 1}},
    MoveCase{"EndOfLine", {"hello", "x"}, 20, {1, 1, 2}, EndOfLine, {1, 1, 6}},
    MoveCase{"EndOfLineFromBeyond", {"hello"}, 20, {1, 1, 50}, EndOfLine, {1, 1, 6}},
    MoveCase{"EndOfBlankLine", {"", "x"}, 20, {1, 1, 9}, EndOfLine, {1, 1, 1}},
    MoveCase{
        "EndOfLineOf999Characters", {std::string(999, 'x')}, 20, {1, 1, 1}, EndOfLine, {1, 1, 999}},
    MoveCase{"EndOfLineAfterTrailingBlanksIgnored", {"ab   "}, 20, {1, 1, 1}, EndOfLine, {1, 1, 3}},
};

// The same test body runs for all four tables of moves; the first argument keeps their names
// apart.
INSTANTIATE_TEST_SUITE_P(CharacterMoves, MovementCases, ::testing::ValuesIn(kCharacterMovesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Word left goes to the start of the word, or of the one before if it is already there: from
// column 6 to 5, then to 1. In column 1 it goes behind the end of the line above. Word right from
// the last word goes behind the line's text, and from there to column 1 of the next line; on the
// last line it stays. The literal with \xff is in two pieces because a and b would otherwise be
// read as further hex digits.
const MoveCase kWordMovesCases[] = {
    // foo, a blank in column 4, bar.
    MoveCase{"LeftFromInsideWord", kFooBar, 20, {1, 1, 6}, WordLeft, {1, 1, 5}},
    MoveCase{"LeftFromWordStart", kFooBar, 20, {1, 1, 5}, WordLeft, {1, 1, 1}},
    MoveCase{"LeftFromSeparator", kFooBar, 20, {1, 1, 4}, WordLeft, {1, 1, 1}},
    MoveCase{"LeftFromBeyondTheText", kFooBar, 20, {1, 1, 30}, WordLeft, {1, 1, 5}},
    MoveCase{"LeftWithNoWordBefore", {"   abc"}, 20, {1, 1, 3}, WordLeft, {1, 1, 1}},
    MoveCase{
        "LeftAtColumnOneGoesToEndOfLineAbove", {"abc", "def"}, 20, {1, 2, 1}, WordLeft, {1, 1, 4}},
    MoveCase{"LeftAtColumnOneAboveTheWindowScrolls",
             {"abcd", "def"},
             20,
             {2, 2, 1},
             WordLeft,
             {1, 1, 5}},
    MoveCase{"LeftAtColumnOneOfFirstLine", {"abc", "def"}, 20, {1, 1, 1}, WordLeft, {1, 1, 1}},
    MoveCase{"LeftSemicolonJoinsAWord", {"a;b c"}, 20, {1, 1, 5}, WordLeft, {1, 1, 1}},
    MoveCase{"LeftCommaSeparatesWords", {"a,b c"}, 20, {1, 1, 5}, WordLeft, {1, 1, 3}},
    MoveCase{
        "LeftHighCharactersAreWordCharacters", {"x \x80\xfe"}, 20, {1, 1, 4}, WordLeft, {1, 1, 3}},
    MoveCase{"LeftCharacter255Separates",
             {"x\xff"
              "ab"},
             20,
             {1, 1, 4},
             WordLeft,
             {1, 1, 3}},
    // foo, a comma, a blank and bar in columns 6 to 8.
    MoveCase{"RightToNextWord", {"foo, bar", "x"}, 20, {1, 1, 1}, WordRight, {1, 1, 6}},
    MoveCase{
        "RightFromLastWordToEndOfLine", {"foo, bar", "x"}, 20, {1, 1, 6}, WordRight, {1, 1, 9}},
    MoveCase{"RightFromLastWordOfLastLine", {"x", "foo, bar"}, 20, {1, 2, 6}, WordRight, {1, 2, 9}},
    MoveCase{
        "RightLastWordThenSeparators", {"foo bar,, ", "x"}, 20, {1, 1, 5}, WordRight, {1, 1, 10}},
    MoveCase{"RightSemicolonJoinsAWord", {"a;b c", "x"}, 20, {1, 1, 1}, WordRight, {1, 1, 5}},
    MoveCase{"RightCommaSeparatesWords", {"a,b c", "x"}, 20, {1, 1, 1}, WordRight, {1, 1, 3}},
    MoveCase{"RightFromSeparatorToWord", {"ab  cd"}, 20, {1, 1, 3}, WordRight, {1, 1, 5}},
    MoveCase{"RightFromTrailingSeparatorsToNextLine",
             {"ab  ", "   cd"},
             20,
             {1, 1, 3},
             WordRight,
             {1, 2, 1},
             kUnchecked},
    MoveCase{"RightBeyondTheTextToNextLine", {"ab", "cd"}, 20, {1, 1, 40}, WordRight, {1, 2, 1}},
    MoveCase{
        "RightToNextLineScrollsAtTheBottom", {"a", "b  ", "c"}, 2, {1, 2, 2}, WordRight, {2, 3, 1}},
    MoveCase{"RightFromLastCharacterOfLastLine", {"x", "foo"}, 20, {1, 2, 3}, WordRight, {1, 2, 3}},
    MoveCase{"RightBeyondTheEndOfLastLine", {"x", "foo"}, 20, {1, 2, 9}, WordRight, {1, 2, 9}},
    // Only separators after the cursor on the last line: it stays.
    MoveCase{
        "RightOnlySeparatorsLeftOnLastLine", {"x", "foo ,,,"}, 20, {1, 2, 4}, WordRight, {1, 2, 4}},
};

INSTANTIATE_TEST_SUITE_P(WordMoves, MovementCases, ::testing::ValuesIn(kWordMovesCases),
                         [](const auto& info) { return std::string(info.param.name); });

const MoveCase kLineMovesCases[] = {
    MoveCase{"UpOnFirstLine", Numbered(3), 20, {1, 1, 4}, CursorUp, {1, 1, 4}, 0},
    MoveCase{"UpInsideWindow", Numbered(5), 20, {1, 3, 4}, CursorUp, {1, 2, 4}, 0},
    MoveCase{"UpFromFirstRowScrolls", Numbered(5), 3, {3, 3, 2}, CursorUp, {2, 2, 2}, 1},
    MoveCase{
        "UpKeepsColumnBeyondShortLine", {"x", "long line"}, 20, {1, 2, 8}, CursorUp, {1, 1, 8}, 0},
    MoveCase{"DownOnLastLine", Numbered(3), 20, {1, 3, 4}, CursorDown, {1, 3, 4}, 0},
    MoveCase{"DownInsideWindow", Numbered(5), 20, {1, 2, 4}, CursorDown, {1, 3, 4}, 0},
    MoveCase{"DownFromLastRowScrolls", Numbered(6), 3, {1, 3, 5}, CursorDown, {2, 4, 5}, -1},
    MoveCase{"DownKeepsColumnBeyondShortLine",
             {"long line", "x"},
             20,
             {1, 1, 8},
             CursorDown,
             {1, 2, 8},
             0},
    MoveCase{"ScrollUpAtTopOfText", Numbered(5), 3, {1, 2, 1}, ScrollUp, {1, 2, 1}, kUnchecked, 0},
    MoveCase{"ScrollUpKeepsTheLine", Numbered(8), 3, {3, 4, 1}, ScrollUp, {2, 4, 1}, kUnchecked, 1},
    MoveCase{"ScrollUpFromLastRowTakesTheLineAbove",
             Numbered(8),
             3,
             {3, 5, 1},
             ScrollUp,
             {2, 4, 1},
             kUnchecked,
             1},
    MoveCase{
        "ScrollDownKeepsTheLine", Numbered(8), 3, {1, 3, 1}, ScrollDown, {2, 3, 1}, kUnchecked, -1},
    MoveCase{"ScrollDownFromFirstRowTakesTheLineBelow",
             Numbered(8),
             3,
             {2, 2, 1},
             ScrollDown,
             {3, 3, 1},
             kUnchecked,
             -1},
    MoveCase{"ScrollDownUntilTopIsLastLine",
             Numbered(3),
             3,
             {2, 3, 1},
             ScrollDown,
             {3, 3, 1},
             kUnchecked,
             -1},
    MoveCase{"ScrollDownWithLastLineOnTop",
             Numbered(3),
             3,
             {3, 3, 1},
             ScrollDown,
             {3, 3, 1},
             kUnchecked,
             0},
};

INSTANTIATE_TEST_SUITE_P(LineMoves, MovementCases, ::testing::ValuesIn(kLineMovesCases),
                         [](const auto& info) { return std::string(info.param.name); });

const MoveCase kPageMovesCases[] = {
    // A page is one line less than the window.
    MoveCase{"PageDown", Numbered(30), 5, {1, 2, 3}, PageDown, {5, 6, 3}},
    MoveCase{"PageDownFullWindow", Numbered(60), 20, {1, 1, 1}, PageDown, {20, 20, 1}},
    MoveCase{"PageDownNearTheEndMovesTheCursorUp", Numbered(6), 5, {1, 3, 1}, PageDown, {5, 6, 1}},
    MoveCase{"PageDownStopsWithLastLineOnTop", Numbered(3), 5, {1, 3, 1}, PageDown, {3, 3, 1}},
    MoveCase{"PageDownOnLastLineOnTop", Numbered(3), 5, {3, 3, 1}, PageDown, {3, 3, 1}},
    MoveCase{"PageUp", Numbered(30), 5, {10, 12, 7}, PageUp, {6, 8, 7}},
    MoveCase{"PageUpTwoLinesBelowTheTop", Numbered(30), 10, {3, 4, 1}, PageUp, {1, 1, 1}},
    MoveCase{
        "PageUpTwoLinesBelowTheTopDeepCursor", Numbered(30), 10, {3, 10, 1}, PageUp, {1, 1, 1}},
    MoveCase{"PageUpCursorMovesTheRowsLeft", Numbered(30), 10, {3, 12, 1}, PageUp, {1, 3, 1}},
    MoveCase{"PageUpAtTopOfText", Numbered(30), 5, {1, 4, 2}, PageUp, {1, 1, 2}},
    MoveCase{"TopOfText", Numbered(30), 5, {10, 12, 7}, TopOfText, {1, 1, 1}},
    MoveCase{"EndOfText", Numbered(30), 5, {1, 1, 1}, EndOfText, {26, 30, 8}},
    MoveCase{"EndOfTextShown", Numbered(3), 5, {1, 1, 1}, EndOfText, {1, 3, 7}},
    MoveCase{"TopOfWindow", Numbered(30), 5, {3, 6, 2}, TopOfWindow, {3, 3, 2}, kUnchecked, 0, 0},
    MoveCase{
        "BottomOfWindow", Numbered(30), 5, {3, 4, 2}, BottomOfWindow, {3, 7, 2}, kUnchecked, 0, 0},
    MoveCase{"BottomOfWindowOnShortText",
             Numbered(4),
             10,
             {2, 2, 2},
             BottomOfWindow,
             {2, 4, 2},
             kUnchecked,
             0,
             0},
};

INSTANTIATE_TEST_SUITE_P(PageMoves, MovementCases, ::testing::ValuesIn(kPageMovesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WordChars, HoldExactlyTheWordCharacters) {
  std::string expected;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int ch = 0; ch < 256; ++ch) {
    // Written out independently of the editor's own table, so that a change to one character there
    // is noticed. 255 is left out although 128 to 254 count as word characters, and the semicolon
    // is in while the comma is not, as the word moves above rely on.
    bool word = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                std::string("\"%;?@_|").find(static_cast<char>(ch)) != std::string::npos ||
                (ch >= 128 && ch <= 254);
    if (ch == 0) word = false;
    EXPECT_EQ(IsWordChar(static_cast<uint8_t>(ch)), word) << "character " << ch;
  }
}

TEST(WordRight, WordFillingTheLineEndsAfterItsLastCell) {
  MovementTestEditor t;
  t.Show({"x", "y"}, 20, 1, 1, 1);
  TextLine* line = t.Window()->curLine;
  // Fills each cell the line owns, from 1 to capacity, so no blank is left to stop the search. The
  // word must then end at capacity + 1, on the same line, even though another line follows.
  for (int c = 1; c <= line->capacity; ++c) line->text()[c] = 'w';
  WordRight(t.ed);
  EXPECT_EQ(t.Window()->cursorCol, line->capacity + 1);
  EXPECT_EQ(t.Window()->curLine, line);
}

TEST(WordLeft, WorksOnALineOfOneCell) {
  MovementTestEditor t;
  // The cursor stands in column 5, well past the only character, so the search has to begin inside
  // the line and not at the cursor.
  t.Show({"a"}, 20, 1, 1, 5);
  WordLeft(t.ed);
  EXPECT_EQ(t.Window()->cursorCol, 1);
}

struct RefreshCase {
  const char* name;
  Command command;
  int col, firstCol, stuffed;
  int expectedFirstCol;
};

class ImmediateRefreshCases : public ::testing::TestWithParam<RefreshCase> {};

// With no keys waiting, the command itself must scroll sideways, place the screen cursor and draw
// the status line. With stuffed keys it must leave all three to the later redisplay, so that a run
// of keys is not drawn step by step.
TEST_P(ImmediateRefreshCases, ScrollsAndPlacesTheCursorUnlessKeysAreStuffed) {
  const RefreshCase& c = GetParam();
  MovementTestEditor t;
  t.Show({"abc", "def"}, 20, 1, 2, c.col);
  EditWindow* w = t.Window();
  // Set after Show, so that the case decides how far the window is already scrolled sideways.
  w->firstCol = c.firstCol;
  t.ed.input.StuffedKeyCount = c.stuffed;
  // Parks the screen cursor away from the text, so that any placing by the command can be seen and
  // its absence proved.
  t.ed.screen.video.cursorRow = 25;
  t.ed.screen.video.cursorCol = 1;
  c.command(t.ed);
  EXPECT_EQ(w->firstCol, c.expectedFirstCol);
  bool statusDrawn = t.Row(w->bottomRow + 1).find("NONAME") != std::string::npos;
  if (c.stuffed == 0) {
    EXPECT_EQ(t.ed.screen.video.cursorRow, w->firstTextRow + 1);
    // The screen column counts from the first column shown: after moving right from 80, the cursor
    // is in 81 with 2 as first column, which gives 81 - 2 + 1 = 80.
    EXPECT_EQ(t.ed.screen.video.cursorCol, w->cursorCol - w->firstCol + 1);
    EXPECT_TRUE(statusDrawn);
  } else {
    EXPECT_EQ(t.ed.screen.video.cursorRow, 25) << "the cursor waits for the redisplay";
    EXPECT_FALSE(statusDrawn) << "the status line waits for the redisplay";
  }
}

// The window shows 80 columns, so going to 81 moves the first column from 1 to 2, while going to
// 11 needs no scroll. Left from 41 with 41 as first column uncovers column 40. With stuffed keys
// the first column stays as it was, although the same moves would otherwise change it.
const RefreshCase kLeftAndRightCases[] = {
    RefreshCase{"RightPastTheEdge", CursorRight, 80, 1, 0, 2},
    RefreshCase{"RightInside", CursorRight, 10, 1, 0, 1},
    RefreshCase{"LeftPastTheEdge", CursorLeft, 41, 41, 0, 40},
    RefreshCase{"RightWhileStuffed", CursorRight, 80, 1, 2, 1},
    RefreshCase{"LeftWhileStuffed", CursorLeft, 41, 41, 1, 41},
};

INSTANTIATE_TEST_SUITE_P(LeftAndRight, ImmediateRefreshCases,
                         ::testing::ValuesIn(kLeftAndRightCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellomar
