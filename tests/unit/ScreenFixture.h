// An editor on the in-memory console with its start-up window, for the tests
// of the window display and the background redisplay.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "input/Keyboard.h"
#include "platform/MemoryConsole.h"
#include "screen/Video.h"
#include "support/TextFixture.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

// The in-memory console, with a key that arrives when a condition first holds
// at a poll of the keyboard (say, once some rows have been drawn).
class ArrivingKeyConsole : public MemoryConsole {
 public:
  using MemoryConsole::MemoryConsole;
  std::function<bool()> keyArrivesWhen;
  bool KeyPressed() override {
    if (keyArrivesWhen && keyArrivesWhen()) {
      keyArrivesWhen = nullptr;
      Feed("x");
    }
    return MemoryConsole::KeyPressed();
  }
};

struct ScreenEditor {
  ArrivingKeyConsole console;
  EditorState ed;
  EditWindow* window = nullptr;  // the start-up window

  explicit ScreenEditor(int rows = 25)
      : console(rows), ed(console, nullptr, test::HeapOptions(4 << 20)) {
    VideoStartUp(ed.screen, ed.screenSettings);
    KeyboardStartUp(ed.input);
    window = test::OpenOnlyWindow(ed);
  }

  uint8_t Attr(int index) const {
    return ed.screen.video.Attributes[static_cast<std::size_t>(index)];
  }

  std::string Row(int row) { return test::ScreenRow(ed, row); }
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

  // The window shows a new text of these lines from its top, cursor on line 1.
  void SetText(EditWindow* w, const std::vector<std::string>& lines) {
    TextLine* first = test::BuildText(ed, lines, 1);
    w->topLine = w->curLine = first;
    w->cursorRow = 1;
    w->cursorCol = 1;
    w->lineNumber = 1;
    ForgetText(ed.text, w->textId);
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

  // Splits the window area in two: the start-up window keeps rows 2 to 12, a
  // second window below it takes 13 to 22 (status line on 23). With share,
  // the second shows the same text.
  EditWindow* OpenSecondWindow(bool share) {
    window->bottomRow = 12;
    EditWindow* w = OpenWindow(ed.text, 13, 10, 1, 1, "SECOND");
    if (share) {
      w->textId = window->textId;
      w->topLine = w->curLine = window->topLine;
      w->fileName = window->fileName;
    }
    w->prev = window;
    w->next = window->next;
    window->next->prev = w;
    window->next = w;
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
