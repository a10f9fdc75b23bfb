// The test editor for the tests of the movement, go-to and marker commands,
// which call the commands themselves: one or more windows on texts built
// from strings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GotoMarkers.h"
#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "screen/Video.h"
#include "support/TestEditor.h"
#include "support/TestWindows.h"
#include "support/TextFixture.h"
#include "support/TextNotation.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar::testing {

// The test editor's console under the names of these tests: keys that arrive
// in batches, the next batch only once the editor waits with nothing left to
// read, as a user answering an error box would; and row 2 of the screen as
// shown each time the editor waited for keys.
struct BatchedConsole {
  void Later(const std::string& keys) {
    if (!keys.empty()) console.FeedWhenWaiting(keys);
  }

  TestConsole& console;
  const std::vector<std::string>& promptsSeen = console.PromptsAtWaits();
};

class MovementTestEditor {
 public:
  TestEditor editor{{.options = test::HeapOptions(8u << 20), .recordPrompts = true}};
  BatchedConsole console{editor.console};
  EditorState& ed = editor.ed;

  MovementTestEditor() {
    // Video memory cleared, so that a test sees what the commands drew.
    ResizeVideo(ed.screen, ed.screen.video.ScreenRows, ed.screen.video.ScreenColumns);
  }

  EditWindow* Window() { return ed.text.CurrentWindow; }

  // Makes the window show a new text of these lines, with text rows rows, the
  // cursor at column col of line `line` and line `top` shown first (lines
  // counted from 1).
  void Show(EditWindow* w, const std::vector<std::string>& lines, int rows, int top, int line,
            int col) {
    TextPicture text;
    text.lines = lines;
    PutText(ed, w, text);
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
  // A test that split or joined lines by hand tells the text's record: n
  // lines came (went, when negative) after line `after`.
  void LinesCameAfter(int after, int n) {
    LinesAdded(ed.text, Window()->textId, n > 0 ? after + 1 : after + 1 - n, n, nullptr);
  }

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

  // Splits window n as a file open would, and shows the source window's text
  // in the new window (below it) from that window's top line, as opening the
  // file again does. The current window stays current.
  EditWindow* SplitAndShare(int n, EditWindow* source) {
    EditWindow* current = ed.text.CurrentWindow;
    EditWindow* added = OpenWindowBelow(ed, n);
    if (added == nullptr) return nullptr;
    ShowTextOf(ed, source);
    ed.text.CurrentWindow = current;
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

  std::string Row(int row) { return editor.Row(row); }

  void ExpectStoreValid() { EXPECT_EQ(CheckTextStore(ed.text), ""); }
};

}  // namespace pellomar::testing
