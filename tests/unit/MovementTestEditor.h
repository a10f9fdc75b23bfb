// An editor with one or more windows on texts built from strings, for the
// tests of the movement, go-to and marker commands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GotoMarkers.h"
#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "platform/MemoryConsole.h"
#include "screen/Video.h"
#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar::testing {

// A console whose keys arrive in batches: the next batch only once the editor
// waits with nothing left to read, as a user answering an error box would.
class BatchedConsole : public MemoryConsole {
 public:
  void Later(const std::string& keys) {
    if (!keys.empty()) FeedWhenWaiting(keys);
  }
  // Row 2 of the screen as shown each time the editor waited for keys.
  std::vector<std::string> promptsSeen;

  void WaitForKey() override {
    if (PendingKeys() == 0 && KeysForAWait()) {
      promptsSeen.push_back(test::CellsRow(ShownCells().data(), ShownCells().size(), 2));
    }
    MemoryConsole::WaitForKey();
  }
};

class MovementTestEditor {
 public:
  BatchedConsole console;
  EditorState ed{console, nullptr, test::HeapOptions(8u << 20)};

  MovementTestEditor() {
    test::StartParts(ed);
    test::OpenOnlyWindow(ed);
    ed.text.WindowCount = 1;
  }

  EditWindow* Window() { return ed.text.CurrentWindow; }

  // Makes the window show a new text of these lines, with text rows rows, the
  // cursor at column col of line `line` and line `top` shown first (lines
  // counted from 1).
  void Show(EditWindow* w, const std::vector<std::string>& lines, int rows, int top, int line,
            int col) {
    test::ShowText(ed, w, lines);
    TextLine* first = w->topLine;
    SetTextRows(w, rows);
    w->topLine = LineAt(first, top);
    w->curLine = LineAt(first, line);
    w->cursorRow = line - top + 1;
    w->cursorCol = col;
    w->lineNumber = line;
    w->firstCol = 1;
  }
  void Show(const std::vector<std::string>& lines, int rows, int top, int line, int col) {
    Show(Window(), lines, rows, top, line, col);
  }

  // Gives the window this many text rows by moving its bottom edge; the
  // window below (split off first when there is none) takes or gives the rows.
  void SetTextRows(EditWindow* w, int rows) {
    if (w->TextRows() == rows) return;
    if (w->next == ed.text.FirstWindow) SplitWindow(ed.text, WindowCountOnScreen());
    EditWindow* below = w->next;
    w->bottomRow = w->topRow + rows;
    below->topRow = w->bottomRow + 1;
    below->firstTextRow = below->topRow + 1;
    ASSERT_GE(below->TextRows(), 1) << "no room left for the window below";
    ASSERT_LE(below->cursorRow, below->TextRows());
  }

  int WindowCountOnScreen() {
    int n = 1;
    for (EditWindow* w = ed.text.FirstWindow->next; w != ed.text.FirstWindow; w = w->next) ++n;
    return n;
  }

  // Line n (from 1) of the text holding `any`.
  static TextLine* LineAt(TextLine* any, int n) { return test::LineAt(any, n); }
  TextLine* LineAt(int n) { return LineAt(Window()->topLine, n); }

  // The number (from 1) of the line in its text.
  static int NumberOf(const TextLine* line) { return test::LineIndex(line); }

  static std::string LineText(const TextLine* line) { return test::LineString(line); }

  // Splits window n as a file open would, and gives the new window (below it)
  // these lines.
  EditWindow* SplitAndShow(int n, const std::vector<std::string>& lines, int top, int line,
                           int col) {
    SplitWindow(ed.text, n);
    EditWindow* added = WindowAt(ed.text, n)->next;
    Show(added, lines, added->TextRows(), top, line, col);
    return added;
  }

  // Puts marker n at the position with the marker command.
  void PutMarker(int n, TextLine* line, int col) {
    EditWindow* w = Window();
    TextPosition cursor{w->curLine, w->cursorCol};
    w->curLine = line;
    w->cursorCol = col;
    SetMarker(ed, n);
    w->curLine = cursor.line;
    w->cursorCol = cursor.col;
  }

  std::string Row(int row) { return test::ScreenRow(ed, row); }

  void ExpectStoreValid() { EXPECT_EQ(CheckTextStore(ed.text), ""); }
};

}  // namespace pellomar::testing
