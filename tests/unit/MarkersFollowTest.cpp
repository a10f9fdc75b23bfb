// Markers follow the characters they mark through insertions, splits and
// joins, and a jump then lands on the marked character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovementTestEditor.h"
#include "commands/GotoMarkers.h"

namespace pellomar {
namespace {

using testing::MovementTestEditor;

// The edit is a plain function pointer, so the lambdas in the table can capture nothing and reach
// the editor only through their argument.
struct FollowCase {
  const char* name;
  int line, col;  // where marker 3 is set
  bool hidden;    // markers hidden before the edit
  void (*edit)(MovementTestEditor&);
  int expectedLine, expectedCol;
  char expectedChar;  // the character under the marker afterwards
};

void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << c.name;
}

class FollowCases : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowCases, JumpLandsOnTheMarkedCharacter) {
  const FollowCase& c = GetParam();
  MovementTestEditor t;
  // The cursor is put where the marker is wanted, because SetMarker takes its place from the
  // cursor.
  t.Show({"abcdxfgh", "second", "third"}, 20, 1, c.line, c.col);
  SetMarker(t.ed, 3);
  if (c.hidden) ToggleMarkers(t.ed);
  // The cursor goes to the top, out of the way of lines that leave the text.
  t.Window()->curLine = t.Window()->topLine;
  t.Window()->cursorRow = 1;
  t.Window()->lineNumber = 1;
  t.Window()->cursorCol = 1;
  c.edit(t);
  t.ExpectStoreValid();
  // The markers are shown again before the jump, so every case jumps with them visible and only
  // the edit was made while they were hidden.
  if (c.hidden) ToggleMarkers(t.ed);
  JumpToMarker(t.ed, 3);
  EditWindow* w = t.Window();
  EXPECT_FALSE(t.ed.input.ErrorShown);
  EXPECT_EQ(MovementTestEditor::NumberOf(w->curLine), c.expectedLine);
  EXPECT_EQ(w->cursorCol, c.expectedCol);
  // Columns count from 1 and index the text directly. The character is checked besides the
  // position, so a marker that stayed put while its text moved is told apart from one that
  // followed.
  EXPECT_EQ(static_cast<char>(w->curLine->text()[w->cursorCol]), c.expectedChar);
  t.ExpectStoreValid();
}

const FollowCase kEditsCases[] = {
    FollowCase{
        "InsertBefore", 1, 5, false,
        [](MovementTestEditor& t) { ASSERT_TRUE(InsertBlanks(t.ed.text, t.LineAt(1), 3, 2)); }, 1,
        7, 'x'},
    FollowCase{
        "InsertAtTheMarker", 1, 5, false,
        [](MovementTestEditor& t) { ASSERT_TRUE(InsertBlanks(t.ed.text, t.LineAt(1), 5, 1)); }, 1,
        6, 'x'},
    FollowCase{
        "InsertAfter", 1, 5, false,
        [](MovementTestEditor& t) { ASSERT_TRUE(InsertBlanks(t.ed.text, t.LineAt(1), 6, 2)); }, 1,
        5, 'x'},
    FollowCase{"SplitBefore", 1, 5, false,
               [](MovementTestEditor& t) {
                 ASSERT_NE(SplitLine(t.ed.text, {t.LineAt(1), 3}), nullptr);
                 t.LinesCameAfter(1, 1);
               },
               2, 3, 'x'},
    FollowCase{"SplitAtTheMarker", 1, 5, false,
               [](MovementTestEditor& t) {
                 ASSERT_NE(SplitLine(t.ed.text, {t.LineAt(1), 5}), nullptr);
                 t.LinesCameAfter(1, 1);
               },
               2, 1, 'x'},
    FollowCase{"SplitAfter", 1, 5, false,
               [](MovementTestEditor& t) {
                 ASSERT_NE(SplitLine(t.ed.text, {t.LineAt(1), 6}), nullptr);
                 t.LinesCameAfter(1, 1);
               },
               1, 5, 'x'},
    FollowCase{"JoinOntoTheLineAbove", 2, 2, false,
               [](MovementTestEditor& t) {
                 JoinNext(t.ed.text, t.LineAt(1), 8);
                 t.LinesCameAfter(1, -1);
               },
               1, 10, 'e'},
    FollowCase{"JoinWhileHidden", 2, 2, true,
               [](MovementTestEditor& t) {
                 JoinNext(t.ed.text, t.LineAt(1), 8);
                 t.LinesCameAfter(1, -1);
               },
               1, 10, 'e'},
    // While hidden, the column fix-ups leave the markers alone.
    FollowCase{
        "InsertWhileHiddenLeavesIt", 1, 5, true,
        [](MovementTestEditor& t) { ASSERT_TRUE(InsertBlanks(t.ed.text, t.LineAt(1), 3, 2)); }, 1,
        5, 'c'},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, FollowCases, ::testing::ValuesIn(kEditsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellomar
