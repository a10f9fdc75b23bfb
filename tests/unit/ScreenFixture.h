// The test editor for the tests of the window display and the background
// redisplay, which call the drawing functions themselves: the start-up window
// on a cleared screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Keyboard.h"
#include "screen/Video.h"
#include "support/TestEditor.h"
#include "support/TestWindows.h"
#include "support/TextFixture.h"
#include "support/TextNotation.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

struct ScreenEditor {
  TestEditor t;
  TestConsole& console = t.console;
  EditorState& ed = t.ed;
  EditWindow* window = ed.text.CurrentWindow;  // the start-up window

  explicit ScreenEditor(int rows = 25) : t({.rows = rows, .options = test::HeapOptions(4 << 20)}) {
    // Video memory cleared, so that a test sees what its own drawing did.
    ResizeVideo(ed.screen, ed.screen.video.ScreenRows, ed.screen.video.ScreenColumns);
  }

  uint8_t Attr(int index) const {
    return ed.screen.video.Attributes[static_cast<std::size_t>(index)];
  }

  std::string Row(int row) { return t.Row(row); }
  // The attribute of every cell of the row is attr.
  bool RowAllIn(int row, uint8_t attr) {
    for (int c = 1; c <= 80; ++c) {
      if (CellAt(ed.screen, row, c).attr != attr) return false;
    }
    return true;
  }
  // 80 characters: text from column col, blanks elsewhere.
  static std::string Padded(const std::string& text, int col = 1) {
    std::string s(80, ' ');
    s.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return s.substr(0, 80);
  }

  // The window shows a new text of these lines from its top, cursor on line 1;
  // its line number and offset stay as they were, for the background to count.
  void SetText(EditWindow* w, const std::vector<std::string>& lines) {
    TextPicture text;
    text.lines = lines;
    const int32_t lineNumber = w->lineNumber;
    const int64_t charOffset = w->charOffset;
    PutText(ed, w, text);
    w->lineNumber = lineNumber;
    w->charOffset = charOffset;
  }
  // Lines "line 1" to "line n".
  void SetNumberedText(EditWindow* w, int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    SetText(w, lines);
  }
  // Line n (1-based) of the window's text.
  static TextLine* LineAt(const EditWindow* w, int n) { return test::LineAt(w->topLine, n); }
  // The cursor on line n, the window's top line kept.
  static void PutCursorOn(EditWindow* w, int n, int col) {
    w->curLine = LineAt(w, n);
    w->cursorCol = col;
    int row = 1;
    for (TextLine* l = w->topLine; l != w->curLine; l = l->next()) ++row;
    w->cursorRow = row;
    w->lineNumber = 0;  // not counted yet
  }

  // Splits the window area in two as a file open does: the start-up window
  // keeps rows 2 to 12, a second window below it takes 13 to 22 (status line
  // on 23), named SECOND, or with share showing the same text. The start-up
  // window stays current.
  EditWindow* OpenSecondWindow(bool share) {
    EditWindow* w = OpenWindowBelow(ed, 1);
    if (share) {
      ShowTextOf(ed, window);
    } else {
      w->fileName = "SECOND";
    }
    ed.text.CurrentWindow = window;
    return w;
  }

  // Fills rows first..last with '#' so that a test sees which rows were drawn.
  void Smudge(int first, int last) {
    for (int r = first; r <= last; ++r) {
      for (int c = 1; c <= 80; ++c) CellAt(ed.screen, r, c) = Cell{'#', 0};
    }
  }
  int RowsDrawn(int first, int last) {
    int n = 0;
    for (int r = first; r <= last; ++r) n += CellAt(ed.screen, r, 1).ch != '#';
    return n;
  }
};

struct ScreenTest : ::testing::Test {
  ScreenEditor editor;
  EditorState& ed = editor.ed;
  EditWindow*& window = editor.window;
};

}  // namespace pellomar
