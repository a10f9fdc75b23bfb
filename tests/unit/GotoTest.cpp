// Go to line, go to column, and the jumps to markers, block ends and the
// previous position, also into other windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovementTestEditor.h"
#include "commands/GotoMarkers.h"
#include "input/Messages.h"

namespace pellomar {
namespace {

using testing::MovementTestEditor;

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

int NumberOf(const TextLine* line) {
  return MovementTestEditor::NumberOf(line);
}

// The prompt row shows the question and, as the default answer, the value.
void ExpectPrompt(const std::string& row, const std::string& question, int value) {
  // Only the start of the row is compared, because the default answer and blanks follow the
  // question.
  EXPECT_EQ(row.substr(0, question.size()), question);
  std::string rest = row.substr(question.size());
  std::size_t from = rest.find_first_not_of(' ');
  // An ASSERT in a helper returns from the helper only, so the calling test goes on. It keeps
  // substr below from throwing when the row holds nothing but blanks after the question.
  ASSERT_NE(from, std::string::npos);
  // The value runs up to the next blank: with "  10   " from is 2, the blank is found at 4, and
  // substr(2, 2) gives "10". With no blank after it, the huge count makes substr stop at the end
  // of the row.
  EXPECT_EQ(rest.substr(from, rest.find(' ', from) - from), std::to_string(value)) << row;
}

// ---- go to line ----

struct LineCase {
  const char* name;
  int lines;       // of the text
  int top, line;   // before: the first line shown, the cursor's line
  int staleCount;  // lineNumber before the command (0: exact)
  std::string answer;
  // Cases where the answer is refused or given up use 0 too, since line numbers start at 1.
  int expectedLine;  // the line shown first and under the cursor; 0: nothing moves
  bool invalid = false;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside
// LineCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class GoToLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(GoToLineCases, ShowTheLineAtTheTop) {
  const LineCase& c = GetParam();
  MovementTestEditor t;
  t.Show(Numbered(c.lines), 10, c.top, c.line, 7);
  EditWindow* w = t.Window();
  if (c.staleCount != 0) w->lineNumber = 0;  // placed without counting
  // The keys are queued before the call because the command asks its question and takes the answer
  // before it returns.
  t.console.Later(c.answer);
  // One more key is needed to dismiss the error message.
  if (c.invalid) t.console.Later("\x1b");
  GoToLineCommand(t.ed);
  ASSERT_FALSE(t.console.promptsSeen.empty());
  ExpectPrompt(t.console.promptsSeen[0], " Go to Line number: ", c.line);
  if (c.invalid) {
    EXPECT_EQ(t.Row(2).substr(0, 18), "  Invalid integer ");
  }
  EXPECT_EQ(t.ed.input.ErrorShown, c.invalid);
  if (c.expectedLine == 0) {
    EXPECT_EQ(NumberOf(w->topLine), c.top);
    EXPECT_EQ(NumberOf(w->curLine), c.line);
    EXPECT_EQ(w->cursorRow, c.line - c.top + 1);
  } else {
    EXPECT_EQ(NumberOf(w->topLine), c.expectedLine);
    EXPECT_EQ(w->curLine, w->topLine);
    EXPECT_EQ(w->cursorRow, 1);
    EXPECT_EQ(w->lineNumber, c.expectedLine);
  }
  EXPECT_EQ(w->cursorCol, 7) << "the column does not change";
  // This is expected in every case, also when the answer moved nothing.
  EXPECT_TRUE(t.ed.screen.RedisplayInterruptible);
  t.ExpectStoreValid();
}

const LineCase kAnswersCases[] = {
    LineCase{"Absolute", 30, 1, 2, 0, "25\r", 25},
    LineCase{"RelativeForward", 30, 5, 10, 0, "+3\r", 13},
    LineCase{"RelativeBelowOneGivesLineOne", 30, 5, 10, 0, "-20\r", 1},
    LineCase{"RelativeToZeroDoesNothing", 30, 5, 10, 0, "-10\r", 0},
    LineCase{"RelativeBack", 30, 5, 10, 0, "-4\r", 6},
    LineCase{"BeyondTheEndGivesTheLastLine", 30, 1, 1, 0, "100\r", 30},
    LineCase{"DefaultShowsTheCurrentLineOnTop", 30, 5, 10, 0, "\r", 10},
    LineCase{"DefaultIsCountedFirst", 30, 5, 10, 3, "+3\r", 13},
    LineCase{"ZeroDoesNothing", 30, 5, 10, 0, "0\r", 0},
    LineCase{"EscapeDoesNothing", 30, 5, 10, 0, "12\x1b", 0},
    LineCase{"LettersAreInvalid", 30, 5, 10, 0, "abc\r", 0, true},
};

// The case name becomes part of the test name, so names must be unique within the table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Answers, GoToLineCases, ::testing::ValuesIn(kAnswersCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 32767 is the largest signed 16-bit number, so a line number cut to that size would fail here.
// The second jump adds 1000 to 39999, and 40999 is lowered to the last line, 40000.
TEST(GoToLine, TakesNumbersBeyond32767) {
  MovementTestEditor t;
  t.Show(Numbered(40000), 10, 1, 1, 1);
  EditWindow* w = t.Window();
  t.console.Later("39999\r");
  GoToLineCommand(t.ed);
  EXPECT_EQ(w->lineNumber, 39999);
  EXPECT_EQ(MovementTestEditor::LineText(w->curLine), "line 39999");
  t.console.Later("+1000\r");
  GoToLineCommand(t.ed);
  EXPECT_EQ(w->lineNumber, 40000);
  EXPECT_EQ(MovementTestEditor::LineText(w->curLine), "line 40000");
  t.ExpectStoreValid();
}

// ---- go to column ----

struct ColumnCase {
  const char* name;
  int col;
  std::string answer;
  int expected;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << c.name;
}

class GoToColumnCases : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(GoToColumnCases, MoveWithinOneTo999) {
  const ColumnCase& c = GetParam();
  MovementTestEditor t;
  // The longest line has five characters, so the accepted answers such as 40 and 999 also show
  // that the cursor may stand beyond the end of its line.
  t.Show({"short", "x"}, 20, 1, 1, c.col);
  t.console.Later(c.answer);
  GoToColumnCommand(t.ed);
  ASSERT_FALSE(t.console.promptsSeen.empty());
  ExpectPrompt(t.console.promptsSeen[0], " Go to Column number: ", c.col);
  EXPECT_EQ(t.Window()->cursorCol, c.expected);
  EXPECT_EQ(NumberOf(t.Window()->curLine), 1);
  t.ExpectStoreValid();
}

// Unlike line numbers, columns out of range are ignored and not brought to the nearest limit: 1000
// leaves column 3, and -20 from column 10 leaves 10. The limits themselves are reachable, as 10 -
// 9 = 1 and 999 show.
const ColumnCase kAnswersCases_[] = {
    ColumnCase{"Absolute", 3, "40\r", 40},
    ColumnCase{"Last", 3, "999\r", 999},
    ColumnCase{"BeyondTheLastIgnored", 3, "1000\r", 3},
    ColumnCase{"ZeroIgnored", 3, "0\r", 3},
    ColumnCase{"RelativeForward", 10, "+5\r", 15},
    ColumnCase{"RelativeBelowOneIgnored", 10, "-20\r", 10},
    ColumnCase{"RelativeBack", 10, "-9\r", 1},
    ColumnCase{"EscapeIgnored", 10, "5\x1b", 10},
};

INSTANTIATE_TEST_SUITE_P(Answers, GoToColumnCases, ::testing::ValuesIn(kAnswersCases_),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- jumps within a window ----

struct JumpCase {
  const char* name;
  int top, line;  // before
  int targetLine, targetCol;
  int expectedTop;  // after; the cursor is on the target
};

void PrintTo(const JumpCase& c, std::ostream* os) {
  *os << c.name;
}

class JumpCases : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpCases, BringTheTargetIntoView) {
  const JumpCase& c = GetParam();
  MovementTestEditor t;
  t.Show(Numbered(40), 5, c.top, c.line, 2);
  EditWindow* w = t.Window();
  t.PutMarker(6, t.LineAt(c.targetLine), c.targetCol);
  JumpToMarker(t.ed, 6);
  EXPECT_FALSE(t.ed.input.ErrorShown);
  EXPECT_EQ(t.ed.text.CurrentWindow, w);
  EXPECT_EQ(NumberOf(w->curLine), c.targetLine);
  EXPECT_EQ(w->cursorCol, c.targetCol);
  EXPECT_EQ(NumberOf(w->topLine), c.expectedTop);
  EXPECT_EQ(w->cursorRow, c.targetLine - c.expectedTop + 1);
  // For a target above the window the expected top is smaller than the old one, and lineNumber is
  // left unchecked.
  if (c.expectedTop >= c.top) {
    // Reached by steps inside the window or below it: the count followed.
    EXPECT_EQ(w->lineNumber, c.targetLine);
  }
  t.ExpectStoreValid();
}

const JumpCase kInOneWindowCases[] = {
    JumpCase{"InsideTheWindowUp", 10, 13, 11, 5, 10},
    JumpCase{"InsideTheWindowDown", 10, 11, 14, 1, 10},
    JumpCase{"SameLine", 10, 12, 12, 30, 10},
    JumpCase{"BelowScrollsJustEnough", 10, 11, 17, 3, 13},
    JumpCase{"JustBelow", 10, 14, 15, 3, 11},
    JumpCase{"AboveShowsOnTheFirstRow", 10, 12, 3, 4, 3},
    JumpCase{"FirstLine", 10, 12, 1, 1, 1},
    JumpCase{"LastLine", 1, 1, 40, 9, 36},
};

INSTANTIATE_TEST_SUITE_P(InOneWindow, JumpCases, ::testing::ValuesIn(kInOneWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Jump, BelowTheWindowCountsTheLines) {
  MovementTestEditor t;
  t.Show(Numbered(40), 5, 10, 11, 2);
  t.ed.text.Block.end = {t.LineAt(30), 4};
  JumpToBlockEnd(t.ed);
  EXPECT_EQ(t.Window()->lineNumber, 30);
}

struct UnsetCase {
  const char* name;
  // A plain function pointer takes the commands directly; lambdas without captures convert to it
  // and supply the marker number that JumpToMarker needs.
  void (*command)(EditorState&);
  int message;
};

void PrintTo(const UnsetCase& c, std::ostream* os) {
  *os << c.name;
}

class UnsetTargets : public ::testing::TestWithParam<UnsetCase> {};

TEST_P(UnsetTargets, AreReportedAndNothingMoves) {
  const UnsetCase& c = GetParam();
  MovementTestEditor t;
  t.Show(Numbered(20), 5, 4, 6, 3);
  // Cleared so that the case without a previous position does not depend on what the set-up left
  // there.
  t.ed.text.PreviousPosition = {};
  // A line of no window's text (one already taken out of its text, say).
  TextLine* stray = NewLine(t.ed.text, 4);
  // Message 30 stands for a target that is set but lies in no window, so all three kinds of target
  // are put on the stray line. In the other cases they stay unset.
  if (c.message == 30) {
    t.ed.text.PreviousPosition = {stray, 2};
    t.ed.text.Block.begin = {stray, 2};
    t.PutMarker(5, stray, 2);
  }
  t.console.Later("\x1b");
  c.command(t.ed);
  EXPECT_TRUE(t.ed.input.ErrorShown);
  std::string text = MessageText(static_cast<MessageCode>(c.message));
  EXPECT_EQ(t.Row(2).substr(0, text.size()), text);
  EditWindow* w = t.Window();
  EXPECT_EQ(NumberOf(w->topLine), 4);
  EXPECT_EQ(NumberOf(w->curLine), 6);
  EXPECT_EQ(w->cursorRow, 3);
  EXPECT_EQ(w->cursorCol, 3);
  // Only the previous position may be left on a line that left its text.
  t.ed.text.Block.begin.line = nullptr;
  t.ed.text.MarkerTable[5].line = nullptr;
  t.ExpectStoreValid();
}

// JumpToMarker with marker 5 appears twice: the expected message, 29 or 30, also decides whether
// the test sets the marker first.
INSTANTIATE_TEST_SUITE_P(
    Targets, UnsetTargets,
    ::testing::Values(
        UnsetCase{"MarkerNotSet", [](EditorState& ed) { JumpToMarker(ed, 5); }, 29},
        UnsetCase{"BlockEndNeverMarked", JumpToBlockEnd, 29},
        UnsetCase{"BlockBeginNeverMarked", JumpToBlockBegin, 29},
        UnsetCase{"NoPreviousPosition", ReturnToPrevious, 29},
        UnsetCase{"MarkerInNoWindow", [](EditorState& ed) { JumpToMarker(ed, 5); }, 30},
        UnsetCase{"BlockBeginInNoWindow", JumpToBlockBegin, 30},
        UnsetCase{"PreviousPositionInNoWindow", ReturnToPrevious, 30},
        UnsetCase{"MarkerNumberOutOfRange", [](EditorState& ed) { JumpToMarker(ed, 10); }, 28}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Jump, MessageTextsAreExact) {
  EXPECT_EQ(MessageText(MessageCode::InvalidMarkerNumber), "  Invalid marker number ");
  EXPECT_EQ(MessageText(MessageCode::MarkerNotSet), "  Marker has not been set ");
  EXPECT_EQ(MessageText(MessageCode::MarkerNotViewable), "  Marker is not in a viewable window ");
}

TEST(Jump, ToTheBlockBeginAndEnd) {
  MovementTestEditor t;
  t.Show(Numbered(20), 5, 1, 1, 1);
  t.ed.text.Block = {{t.LineAt(3), 2}, {t.LineAt(12), 6}};
  JumpToBlockEnd(t.ed);
  EXPECT_EQ(NumberOf(t.Window()->curLine), 12);
  EXPECT_EQ(t.Window()->cursorCol, 6);
  JumpToBlockBegin(t.ed);
  EXPECT_EQ(NumberOf(t.Window()->curLine), 3);
  EXPECT_EQ(t.Window()->cursorCol, 2);
  EXPECT_EQ(NumberOf(t.Window()->topLine), 3);
  t.ExpectStoreValid();
}

TEST(Jump, ReturnToThePreviousPosition) {
  MovementTestEditor t;
  t.Show(Numbered(20), 5, 1, 2, 4);
  t.ed.text.PreviousPosition = {t.LineAt(9), 7};
  ReturnToPrevious(t.ed);
  EXPECT_EQ(NumberOf(t.Window()->curLine), 9);
  EXPECT_EQ(t.Window()->cursorCol, 7);
  EXPECT_EQ(NumberOf(t.Window()->topLine), 5);
  t.ExpectStoreValid();
}

// ---- jumps between windows ----

struct TwoWindows : ::testing::Test {
  MovementTestEditor t;
  EditWindow* upper = nullptr;
  EditWindow* lower = nullptr;
  void SetUp() override {
    t.Show(Numbered(30), 20, 3, 5, 2);
    upper = t.Window();
    // The lower window gets a text of its own, with its first line on top and the cursor on
    // "beta", column 3. The tests rely on the two windows starting with different texts.
    lower = t.SplitAndShow(1, {"alpha", "beta", "gamma", "delta"}, 1, 2, 3);
    t.ExpectStoreValid();
  }
};

TEST_F(TwoWindows, JumpToAMarkerInTheOtherTextChangesWindow) {
  t.PutMarker(2, MovementTestEditor::LineAt(lower->topLine, 4), 5);
  JumpToMarker(t.ed, 2);
  EXPECT_FALSE(t.ed.input.ErrorShown);
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  EXPECT_EQ(MovementTestEditor::LineText(lower->curLine), "delta");
  EXPECT_EQ(lower->cursorCol, 5);
  // "delta" is the fourth line and the lower window already shows its text from the first, so
  // nothing scrolls.
  EXPECT_EQ(lower->cursorRow, 4);
  // The window left keeps its own cursor.
  EXPECT_EQ(NumberOf(upper->curLine), 5);
  EXPECT_EQ(NumberOf(upper->topLine), 3);
  EXPECT_EQ(upper->cursorCol, 2);
  t.ExpectStoreValid();
}

TEST_F(TwoWindows, JumpBackToTheFirstWindowAroundTheRing) {
  t.ed.text.CurrentWindow = lower;
  t.ed.text.PreviousPosition = {t.LineAt(upper->topLine, 1), 9};
  ReturnToPrevious(t.ed);
  EXPECT_EQ(t.ed.text.CurrentWindow, upper);
  EXPECT_EQ(NumberOf(upper->curLine), 1);
  EXPECT_EQ(NumberOf(upper->topLine), 1) << "above the window: shown on the first row";
  EXPECT_EQ(upper->cursorCol, 9);
  EXPECT_EQ(MovementTestEditor::LineText(lower->curLine), "beta");
  t.ExpectStoreValid();
}

TEST_F(TwoWindows, APositionInTheCurrentTextNeverChangesWindow) {
  // The lower window shows the upper window's text too.
  lower->topLine = MovementTestEditor::LineAt(upper->topLine, 20);
  // These fields must change together with topLine and textId, or the window would mix the state
  // of two texts.
  lower->curLine = lower->topLine;
  lower->cursorRow = 1;
  lower->lineNumber = 20;
  lower->textId = upper->textId;
  t.ed.text.CurrentWindow = lower;
  t.PutMarker(0, MovementTestEditor::LineAt(upper->topLine, 4), 1);
  JumpToMarker(t.ed, 0);
  EXPECT_EQ(t.ed.text.CurrentWindow, lower);
  EXPECT_EQ(NumberOf(lower->curLine), 4);
  EXPECT_EQ(lower->cursorRow, 1);
  EXPECT_EQ(NumberOf(upper->curLine), 5) << "the other window on the text stays";
  t.ExpectStoreValid();
}

}  // namespace
}  // namespace pellomar
