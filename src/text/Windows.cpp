#include "text/Windows.h"

#include <algorithm>

#include "input/Messages.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

constexpr int kWindowTooSmall = 22;
constexpr int kNoMoreWindows = 127;
constexpr int kTextIdCycle = 32767;
constexpr int kMaxWindows = 6;

int RingSize(const EditorState& ed) {
  if (ed.FirstWindow == nullptr) return 0;
  int n = 0;
  const EditWindow* w = ed.FirstWindow;
  do {
    ++n;
    w = w->next;
  } while (w != ed.FirstWindow && w != nullptr && n <= kMaxWindows + 1);
  return n;
}

}  // namespace

bool TextHolds(TextLine* start, const TextLine* line) {
  for (TextLine* p = start; p != nullptr; p = p->next()) {
    if (p == line) return true;
  }
  for (TextLine* p = start; p != nullptr; p = p->prev()) {
    if (p == line) return true;
  }
  return false;
}

bool NewText(EditorState& ed, EditWindow* window) {
  TextLine* line = NewLine(ed, 1);
  if (line == nullptr) return false;
  line->setNext(nullptr);
  line->setPrev(nullptr);
  window->topLine = line;
  window->curLine = line;
  window->cursorRow = 1;
  window->cursorCol = 1;
  window->textId = ed.NextTextId;
  ed.NextTextId = (ed.NextTextId + 1) % kTextIdCycle;
  return true;
}

EditWindow* OpenWindow(EditorState& ed, int top, int height, int row, int col,
                       const std::string& name) {
  EditWindow* w = ed.WindowPool;
  if (w == nullptr) {
    ReportError(ed, kNoMoreWindows);
    return nullptr;
  }
  if (!NewText(ed, w)) return nullptr;
  ed.WindowPool = w->next;
  w->insertMode = ed.settings.insertDefault;
  w->autoIndent = ed.settings.autoIndentDefault;
  w->modified = false;
  w->lineNumber = 1;
  w->charOffset = 0;
  w->firstCol = 1;
  w->lfLineEnds = false;
  w->next = nullptr;
  w->prev = nullptr;
  w->fileName = name;
  w->topRow = top;
  w->bottomRow = top + height - 1;
  w->cursorRow = row;
  w->cursorCol = col;
  w->firstTextRow = top + 1;
  return w;
}

void SplitWindow(EditorState& ed, int n) {
  EditWindow* w = WindowAt(ed, n);
  int half = (w->bottomRow - w->topRow + 1) / 2;
  if (half <= 2) {
    ReportError(ed, kWindowTooSmall);
    return;
  }
  // The pool holds one record more than the screen has room for.
  if (RingSize(ed) >= kMaxWindows) {
    ReportError(ed, kNoMoreWindows);
    return;
  }
  EditWindow* added = OpenWindow(ed, w->bottomRow - half + 1, half, 1, 1, "NONAME");
  if (added == nullptr) return;
  w->bottomRow -= half;
  ClampCursorRow(w);
  added->prev = w;
  added->next = w->next;
  w->next->prev = added;
  w->next = added;
}

void CloseWindow(EditorState& ed, int n) {
  EditWindow* w = WindowAt(ed, n);
  if (w == nullptr || w->next == w) return;  // the last window stays
  if (w == ed.FirstWindow) {
    ed.FirstWindow = w->next;
    if (ed.CurrentWindow == w) ed.CurrentWindow = ed.FirstWindow;
    ed.FirstWindow->topRow = w->topRow;
    SetFirstTextRow(ed.FirstWindow);
  } else {
    if (ed.CurrentWindow == w) ed.CurrentWindow = w->prev;
    w->prev->bottomRow = w->bottomRow;
  }
  if (!TextShared(ed, w)) FreeText(ed, w);
  ReleaseWindow(ed, w);
}

void ReleaseWindow(EditorState& ed, EditWindow* window) {
  if (window->next != nullptr) window->next->prev = window->prev;
  if (window->prev != nullptr) window->prev->next = window->next;
  window->prev = nullptr;
  window->next = ed.WindowPool;
  ed.WindowPool = window;
}

EditWindow* WindowAt(EditorState& ed, int n) {
  EditWindow* w = ed.FirstWindow;
  for (int i = 1; i < n && w != nullptr; ++i) w = w->next;
  return w;
}

int WindowNumber(EditorState& ed) {
  int n = 1;
  for (EditWindow* w = ed.FirstWindow; w != nullptr && w != ed.CurrentWindow; w = w->next) {
    if (++n > kMaxWindows + 1) return 1;  // not in the ring: count as the first
  }
  return n;
}

int WindowToSplit(EditorState& ed) {
  EditWindow* current = ed.CurrentWindow;
  if (current->bottomRow - current->topRow >= 5) return WindowNumber(ed);
  EditWindow* w = ed.FirstWindow;
  int n = 1;
  do {
    if (w->bottomRow - w->topRow > 4) return n;
    w = w->next;
    ++n;
  } while (w != ed.FirstWindow && n <= kMaxWindows + 1);
  return WindowNumber(ed);
}

void MakeCurrent(EditorState& ed, int n) {
  if (EditWindow* w = WindowAt(ed, n); w != nullptr) ed.CurrentWindow = w;
}

void NextWindow(EditorState& ed) {
  ed.CurrentWindow = ed.CurrentWindow->next;
}

void PreviousWindow(EditorState& ed) {
  ed.CurrentWindow = ed.CurrentWindow->prev;
}

bool TextShared(EditorState& ed, EditWindow* window) {
  (void)ed;
  for (EditWindow* w = window->next; w != nullptr && w != window; w = w->next) {
    if (w->textId == window->textId) return true;
  }
  return false;
}

EditWindow* FindWindowShowing(EditorState& ed, TextLine* line) {
  EditWindow* start = ed.CurrentWindow;
  if (start == nullptr || line == nullptr) return nullptr;
  EditWindow* w = start;
  do {
    if (TextHolds(w->topLine, line)) return w;
    w = w->next;
  } while (w != start && w != nullptr);
  return nullptr;
}

void RenameText(EditorState& ed, const std::string& name) {
  EditWindow* start = ed.CurrentWindow;
  EditWindow* w = start;
  do {
    if (w->textId == start->textId) w->fileName = name;
    w = w->next;
  } while (w != start && w != nullptr);
}

void SetFirstTextRow(EditWindow* window) {
  window->firstTextRow = window->topRow + 1;
}

void FitCursorRows(EditorState& ed) {
  EditWindow* first = ed.FirstWindow;
  if (first == nullptr) return;
  EditWindow* w = first;
  do {
    int rows = std::max(1, w->bottomRow - w->firstTextRow + 1);
    w->cursorRow = 1;
    TextLine* p = w->topLine;
    while (p != nullptr && p != w->curLine) {
      if (w->cursorRow == rows) {
        w->topLine = w->topLine->next();
      } else {
        ++w->cursorRow;
      }
      p = p->next();
    }
    if (p == nullptr) {
      // The cursor line was not below the view's top: show it at the top.
      w->topLine = w->curLine;
      w->cursorRow = 1;
    }
    w = w->next;
  } while (w != first && w != nullptr);
}

void ClampCursorRow(EditWindow* window) {
  while (window->cursorRow > window->TextRows() && window->topLine->next() != nullptr) {
    window->topLine = window->topLine->next();
    --window->cursorRow;
  }
}

void ClampCursorColumn(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  // A line read with an exact buffer may have no cell at all.
  int limit = std::max(1, static_cast<int>(w->curLine->capacity));
  if (w->cursorCol > limit) w->cursorCol = limit;
}

void SetCursorColumn(EditorState& ed, int col) {
  ed.CurrentWindow->cursorCol = std::max(1, col);
}

void GoToLine(EditorState& ed, int32_t n) {
  EditWindow* w = ed.CurrentWindow;
  TextLine* p = FirstLineOf(w->topLine);
  int32_t i = 1;
  while (i < n && p->next() != nullptr) {
    p = p->next();
    ++i;
  }
  w->topLine = p;
  w->curLine = p;
  w->cursorRow = 1;
  w->lineNumber = i;
}

void ResetPosition(EditWindow* window) {
  window->curLine = window->topLine;
  window->lineNumber = 1;
  window->cursorRow = 1;
  window->cursorCol = 1;
  window->firstCol = 1;
}

}  // namespace pellomar
