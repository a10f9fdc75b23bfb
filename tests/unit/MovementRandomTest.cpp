// Long random runs of movement, marker and jump commands over two windows on
// one shared text and a third text, keeping every window consistent.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MovementTestEditor.h"
#include "commands/GotoMarkers.h"
#include "commands/Movement.h"

namespace pellomar {
namespace {

using testing::MovementTestEditor;

using Command = void (*)(EditorState&);

// The order matters: the random test picks a command by index. Indexes 0 to 13 must be the
// commands that keep an exact line number exact, 10 must be TopOfText, and the two window moves
// stay last as 14 and 15.
const Command kMoves[] = {CursorLeft,  CursorRight, WordLeft,    WordRight,
                          CursorUp,    CursorDown,  ScrollUp,    ScrollDown,
                          PageDown,    PageUp,      TopOfText,   EndOfText,
                          StartOfLine, EndOfLine,   TopOfWindow, BottomOfWindow};

// Joins up to seven pieces per line, and none gives a blank line. The pieces mix words,
// separators, runs of blanks and bytes above 127, so word moves meet their different cases.
std::vector<std::string> RandomText(std::mt19937& random, int lines) {
  const std::string pieces[] = {"foo", "a;b", "a,b", " ", "  ", ",", "x_y", "\xe9t\xe9", "--"};
  std::vector<std::string> text;
  for (int i = 0; i < lines; ++i) {
    std::string line;
    int n = static_cast<int>(random() % 8);
    for (int k = 0; k < n; ++k) line += pieces[random() % std::size(pieces)];
    text.push_back(line);
  }
  return text;
}

TEST(MovementRandom, KeepsEveryWindowConsistent) {
  // With a fixed seed, and plain remainders in place of library distributions, a failing step
  // number can be reached again by running the test once more.
  std::mt19937 random(20261221);
  MovementTestEditor t;
  t.Show(RandomText(random, 60), 20, 1, 1, 1);
  EditWindow* upper = t.Window();
  // The middle window shows the upper window's text.
  EditWindow* middle = t.SplitAndShare(1, upper);
  ASSERT_NE(middle, nullptr);
  EditWindow* lower = t.SplitAndShow(2, RandomText(random, 25), 1, 1, 1);
  EditWindow* windows[] = {upper, middle, lower};
  t.ExpectStoreValid();

  // Stops after the first failure, so that the trace names the step that broke something and not
  // thousands of later ones.
  for (int step = 0; step < 20000 && !::testing::Test::HasFailure(); ++step) {
    EditWindow* w = t.ed.text.CurrentWindow;
    // Taken before the command runs. The stored line number may already be off, for instance after
    // TopOfWindow, which moves the cursor line without counting. A relative move then carries the
    // error along, so the number is compared only if it was right beforehand.
    bool exact = w->lineNumber == MovementTestEditor::NumberOf(w->curLine);
    int pick = static_cast<int>(random() % 100);
    std::string what;
    bool keepsCount = false;
    if (pick < 70) {
      int code = static_cast<int>(random() % std::size(kMoves));
      what = "move " + std::to_string(code);
      kMoves[code](t.ed);
      keepsCount = code <= 13;
      if (code == 10) exact = true;  // top of text counts afresh
    } else if (pick < 80) {
      int n = static_cast<int>(random() % 10);
      what = "set marker " + std::to_string(n);
      SetMarker(t.ed, n);
    } else if (pick < 83) {
      what = "show or hide markers";
      ToggleMarkers(t.ed);
    } else if (pick < 93) {
      int n = static_cast<int>(random() % 10);
      what = "jump to marker " + std::to_string(n);
      // An unset marker has no target, so the step ends here without the checks below, though it
      // still counts towards the 20000.
      if (t.ed.text.MarkerTable[static_cast<std::size_t>(n)].line == nullptr) continue;
      JumpToMarker(t.ed, n);
      EXPECT_EQ(t.ed.text.CurrentWindow->curLine,
                t.ed.text.MarkerTable[static_cast<std::size_t>(n)].line)
          << what;
    } else if (pick < 97) {
      what = "change window";
      t.ed.text.CurrentWindow = windows[random() % 3];
    } else {
      what = "column far right";
      // Columns 900 to 999 bring the cursor close to the right limit, which ordinary moves on such
      // short lines would hardly reach.
      w->cursorCol = 900 + static_cast<int>(random() % 100);
    }
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    t.ExpectStoreValid();
    // Read again, because the step may have made another window current.
    EditWindow* now = t.ed.text.CurrentWindow;
    EXPECT_GE(now->cursorCol, 1);
    EXPECT_LE(now->cursorCol, 999);
    EXPECT_GE(now->cursorRow, 1);
    EXPECT_LE(now->cursorRow, now->TextRows());
    if (keepsCount && exact) {
      EXPECT_EQ(now->lineNumber, MovementTestEditor::NumberOf(now->curLine));
    }
    EXPECT_FALSE(t.ed.input.ErrorShown);
  }
}

}  // namespace
}  // namespace pellomar
