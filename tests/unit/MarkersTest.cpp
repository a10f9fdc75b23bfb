// Setting, moving, removing, hiding and showing the ten markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovementTestEditor.h"
#include "commands/GotoMarkers.h"
#include "input/Messages.h"

namespace pellomar {
namespace {

using testing::MovementTestEditor;

// One step: set marker n with the cursor at (line, col), or show/hide.
struct MarkerOp {
  enum Kind { Set, Toggle } kind;
  // The defaults let a Toggle step give its kind alone; the loop below reads these fields only for
  // Set.
  int n = 0, line = 1, col = 1;
};
MarkerOp Set(int n, int line, int col) {
  return {MarkerOp::Set, n, line, col};
}
MarkerOp Toggle() {
  return {MarkerOp::Toggle};
}

struct Marker {
  int n, line, col;
};

// The steps run in order on one editor of five lines. The expected list is complete: a marker that
// is not in it must be unset.
struct MarkerCase {
  const char* name;
  std::vector<MarkerOp> ops;
  std::vector<Marker> expected;  // every marker that is set afterwards
  bool hidden;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << c.name;
}

class MarkerCases : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerCases, LeaveTheMarkersAndTheirFlags) {
  const MarkerCase& c = GetParam();
  MovementTestEditor t;
  t.Show({"one", "two", "three", "four", "five"}, 20, 1, 1, 1);
  EditWindow* w = t.Window();
  for (const MarkerOp& op : c.ops) {
    if (op.kind == MarkerOp::Toggle) {
      ToggleMarkers(t.ed);
    } else {
      w->curLine = t.LineAt(op.line);
      w->cursorRow = op.line;
      w->lineNumber = op.line;
      w->cursorCol = op.col;
      SetMarker(t.ed, op.n);
    }
    // Checked after each step, so a failure points to the step that did the damage and not just to
    // the end result.
    t.ExpectStoreValid();
  }
  EXPECT_EQ(t.ed.text.MarkersHidden, c.hidden);
  // Six places, because lines are counted from 1 to 5 and index it directly.
  std::vector<bool> lineHasMarker(6, false);
  for (int n = 0; n < 10; ++n) {
    const TextPosition& m = t.ed.text.MarkerTable[static_cast<std::size_t>(n)];
    const Marker* want = nullptr;
    for (const Marker& e : c.expected) {
      if (e.n == n) want = &e;
    }
    if (want == nullptr) {
      // A marker that is not set has a null line.
      EXPECT_EQ(m.line, nullptr) << "marker " << n << " should not be set";
      continue;
    }
    // Asserted, because the line is used right after to find its number.
    ASSERT_NE(m.line, nullptr) << "marker " << n << " should be set";
    EXPECT_EQ(MovementTestEditor::NumberOf(m.line), want->line) << "marker " << n;
    EXPECT_EQ(m.col, want->col) << "marker " << n;
    lineHasMarker[static_cast<std::size_t>(want->line)] = true;
  }
  for (int line = 1; line <= 5; ++line) {
    // A line carries the flag just when some marker stands on it and the markers are shown. Hiding
    // clears the flags but leaves the positions in the table, and showing sets the flags again
    // from there.
    EXPECT_EQ(t.LineAt(line)->HasFlags(MarkerFlag),
              lineHasMarker[static_cast<std::size_t>(line)] && !c.hidden)
        << "MarkerFlag of line " << line;
  }
}

const MarkerCase kSetAndShowCases[] = {
    MarkerCase{"SetAtTheCursor", {Set(3, 2, 4)}, {{3, 2, 4}}, false},
    MarkerCase{"SetBeyondTheText", {Set(0, 1, 500)}, {{0, 1, 500}}, false},
    MarkerCase{"SetTwiceAtTheSamePlaceRemoves", {Set(3, 2, 4), Set(3, 2, 4)}, {}, false},
    MarkerCase{"SetAgainOnTheSameLineMoves", {Set(3, 2, 4), Set(3, 2, 5)}, {{3, 2, 5}}, false},
    MarkerCase{
        "SetElsewhereMovesAndClearsTheOldLine", {Set(3, 2, 4), Set(3, 4, 1)}, {{3, 4, 1}}, false},
    MarkerCase{"OldLineKeepsItsFlagForAnotherMarker",
               {Set(1, 2, 1), Set(3, 2, 4), Set(3, 4, 1)},
               {{1, 2, 1}, {3, 4, 1}},
               false},
    MarkerCase{"RemovingOneOfTwoOnALineKeepsTheFlag",
               {Set(1, 2, 1), Set(3, 2, 4), Set(3, 2, 4)},
               {{1, 2, 1}},
               false},
    MarkerCase{"TenMarkers",
               {Set(0, 1, 1), Set(1, 1, 2), Set(2, 2, 1), Set(3, 2, 2), Set(4, 3, 1), Set(5, 3, 2),
                Set(6, 4, 1), Set(7, 4, 2), Set(8, 5, 1), Set(9, 5, 2)},
               {{0, 1, 1},
                {1, 1, 2},
                {2, 2, 1},
                {3, 2, 2},
                {4, 3, 1},
                {5, 3, 2},
                {6, 4, 1},
                {7, 4, 2},
                {8, 5, 1},
                {9, 5, 2}},
               false},
    MarkerCase{"HideClearsEveryFlag",
               {Set(1, 2, 1), Set(2, 5, 3), Toggle()},
               {{1, 2, 1}, {2, 5, 3}},
               true},
    MarkerCase{"ShowSetsThemAgain",
               {Set(1, 2, 1), Set(2, 5, 3), Toggle(), Toggle()},
               {{1, 2, 1}, {2, 5, 3}},
               false},
    MarkerCase{"HideWithNoMarkers", {Toggle()}, {}, true},
    MarkerCase{"SettingWhileHiddenShowsAll",
               {Set(1, 2, 1), Toggle(), Set(2, 4, 2)},
               {{1, 2, 1}, {2, 4, 2}},
               false},
    MarkerCase{"RemovingWhileHiddenShowsTheRest",
               {Set(1, 2, 1), Set(2, 4, 2), Toggle(), Set(2, 4, 2)},
               {{1, 2, 1}},
               false},
};

INSTANTIATE_TEST_SUITE_P(SetAndShow, MarkerCases, ::testing::ValuesIn(kSetAndShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

class InvalidMarkerNumbers : public ::testing::TestWithParam<int> {};

// Marker 4 is set first so that there is something to lose. The refused call must leave its place,
// the hidden state and the nine unset markers as they were.
TEST_P(InvalidMarkerNumbers, AreReportedAndChangeNothing) {
  MovementTestEditor t;
  t.Show({"one", "two"}, 20, 1, 2, 3);
  SetMarker(t.ed, 4);
  // The hidden state is made by hand, as hiding leaves it: the flag is cleared from the line and
  // the place stays in the table. It serves as a probe, because a valid SetMarker would show the
  // markers again.
  t.ed.text.MarkersHidden = true;
  t.LineAt(2)->ClearFlags(MarkerFlag);
  // The Esc is queued before the call, because the test gets no chance to supply a key while the
  // error message is up.
  t.console.Later("\x1b");
  SetMarker(t.ed, GetParam());
  EXPECT_TRUE(t.ed.input.ErrorShown);
  // The first 24 cells are exactly the two blanks and the text with its closing blank; what
  // follows them is not compared.
  EXPECT_EQ(t.Row(2).substr(0, 24), "  Invalid marker number ");
  EXPECT_TRUE(t.ed.text.MarkersHidden) << "nothing changed";
  EXPECT_EQ(t.ed.text.MarkerTable[4].line, t.LineAt(2));
  EXPECT_EQ(t.ed.text.MarkerTable[4].col, 3);
  for (int n = 0; n < 10; ++n) {
    if (n != 4) {
      EXPECT_EQ(t.ed.text.MarkerTable[static_cast<std::size_t>(n)].line, nullptr);
    }
  }
}

// -1 and 10 lie just outside the valid range at either end.
INSTANTIATE_TEST_SUITE_P(OutsideZeroToNine, InvalidMarkerNumbers, ::testing::Values(-1, 10, 62));

}  // namespace
}  // namespace pellomar
