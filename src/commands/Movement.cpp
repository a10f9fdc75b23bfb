#include "commands/Movement.h"

#include <algorithm>

#include "screen/Background.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"
#include "text/WordChars.h"

namespace pellomar {

namespace {

// The cursor never stands beyond this column, whatever the line holds.
constexpr int kLastCursorColumn = MaxLineCells;

// Whether column col of the line holds a word character; columns outside the
// buffer hold none.
bool WordCharAt(const EditWindow* w, const TextLine* line, int col) {
  if (w->charSet == CharSet::Pc) {
    if (col < 1 || col > line->capacity) return false;
    return IsWordChar(line->text()[col]);
  }
  if (col < 1) return false;
  return IsWordCell(CellView(line, w->charSet).AtColumn(DisplayColumn{col}));
}

// The last column of the buffer of the line.
int LastBufferColumn(const EditWindow* w, const TextLine* line) {
  return ColumnOfByte(w, line, line->capacity);
}

// The column moved back into the buffer of the current line.
void ClampColumn(EditWindow* w) {
  const int last = LastBufferColumn(w, w->curLine);
  if (w->cursorCol > last) w->cursorCol = last;
}

}  // namespace

void ImmediateRefresh(EditorState& ed) {
  if (ed.input.StuffedKeyCount != 0) return;
  FitColumns(ed.screen, ed.text.CurrentWindow);
  PlaceCursor(ed.screen);
  DrawStatusLine(ed.screen, ed.text.CurrentWindow);
}

void CursorLeft(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->cursorCol <= 1) return;
  if (w->charSet == CharSet::Pc) {
    --w->cursorCol;
  } else {
    w->cursorCol = CellView(w->curLine, w->charSet).ColumnBefore(DisplayColumn{w->cursorCol}).value;
  }
  ImmediateRefresh(ed);
}

void CursorRight(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->cursorCol >= kLastCursorColumn) return;
  if (w->charSet == CharSet::Pc) {
    ++w->cursorCol;
  } else {
    const int next =
        CellView(w->curLine, w->charSet).ColumnAfter(DisplayColumn{w->cursorCol}).value;
    // A wide character in the last columns is the last one the cursor reaches.
    if (next <= kLastCursorColumn) w->cursorCol = next;
  }
  ImmediateRefresh(ed);
}

void WordLeft(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->cursorCol <= 1) {
    if (w->curLine->prev() != nullptr) {
      CursorUp(ed);
      EndOfLine(ed);
    }
    return;
  }
  ClampColumn(w);
  const TextLine* line = w->curLine;
  int& col = w->cursorCol;
  if (WordCharAt(w, line, col)) {
    --col;
    if (!WordCharAt(w, line, col)) {
      while (col > 0 && !WordCharAt(w, line, col)) --col;
    }
    while (col > 0 && WordCharAt(w, line, col)) --col;
    ++col;
  } else {
    while (col > 0 && !WordCharAt(w, line, col)) --col;
    if (col != 0) {
      while (col > 0 && WordCharAt(w, line, col)) --col;
    }
    ++col;
  }
}

void WordRight(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->curLine->next() == nullptr && LineColumns(w, w->curLine) <= w->cursorCol) return;
  const int startCol = w->cursorCol;
  ClampColumn(w);
  const TextLine* line = w->curLine;
  const int capacity = LastBufferColumn(w, line);
  int& col = w->cursorCol;
  if (WordCharAt(w, line, col)) {
    while (col <= capacity && WordCharAt(w, line, col)) ++col;
    while (col <= capacity && !WordCharAt(w, line, col)) ++col;
    // No word follows on the line (the last may fill its buffer, up to
    // column 999): the cursor goes to its end.
    if (col > capacity) EndOfLine(ed);
    return;
  }
  while (col <= capacity && !WordCharAt(w, line, col)) ++col;
  if (col > capacity) {
    if (line->next() == nullptr) {
      // Only separators follow on the last line of the text: there is no
      // word to go to, so the cursor stays where it was.
      w->cursorCol = startCol;
      return;
    }
    CursorDown(ed);
    w->cursorCol = 1;
  }
}

void CursorUp(EditorState& ed) {
  ed.ScrollStep = StepCursorUp(ed.text.CurrentWindow);
}

void CursorDown(EditorState& ed) {
  ed.ScrollStep = StepCursorDown(ed.text.CurrentWindow);
}

void ScrollUp(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->topLine->prev() == nullptr) return;
  w->topLine = w->topLine->prev();
  if (w->cursorRow >= w->TextRows()) {
    w->curLine = w->curLine->prev();
    MoveLineNumber(w, -1);
  } else {
    ++w->cursorRow;
  }
  ++ed.screen.ScrollPending;
}

void ScrollDown(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->topLine->next() == nullptr) return;
  w->topLine = w->topLine->next();
  if (w->cursorRow <= 1) {
    w->curLine = w->curLine->next();
    MoveLineNumber(w, 1);
  } else {
    --w->cursorRow;
  }
  --ed.screen.ScrollPending;
}

void PageDown(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  const int page = w->TextRows() - 1;
  for (int i = 0; i < page && w->topLine->next() != nullptr; ++i) {
    w->topLine = w->topLine->next();
    if (w->curLine->next() == nullptr) {
      --w->cursorRow;
    } else {
      w->curLine = w->curLine->next();
      MoveLineNumber(w, 1);
    }
  }
}

void PageUp(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  const int rows = w->TextRows();
  int i = 1;
  while (i < rows && w->topLine->prev() != nullptr) {
    w->topLine = w->topLine->prev();
    w->curLine = w->curLine->prev();
    MoveLineNumber(w, -1);
    ++i;
  }
  while (i < rows) {
    CursorUp(ed);
    ++i;
  }
}

void TopOfText(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  w->topLine = FirstLineOfText(ed.text, w);
  ResetPosition(w);
}

void EndOfText(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  // Where stepping the cursor down to the last line would leave it: on its
  // row when the window shows the last line below the cursor, else on the
  // last text row with the window scrolled just far enough.
  TextLine* last = LastLineOfText(ed.text, w);
  const int32_t count = KnownLineCount(ed.text, w);
  int32_t below = -1;  // lines from the cursor line to the last; -1 beyond the window
  if (w->lineNumber != 0 && count != 0) {
    below = count - w->lineNumber;
  } else {
    TextLine* p = w->curLine;
    for (int32_t n = 0; w->cursorRow + n <= w->TextRows(); ++n, p = p->next()) {
      if (p == last) {
        below = n;
        break;
      }
    }
  }
  PlaceCursorBelow(w, last, below);
  if (count != 0) {
    w->lineNumber = count;
  } else if (w->lineNumber != 0 && below >= 0) {
    w->lineNumber += below;
    TextRecordOf(ed.text, w->textId).lineCount = w->lineNumber;
  } else {
    w->lineNumber = 0;
  }
  EndOfLine(ed);
}

void StartOfLine(EditorState& ed) {
  ed.text.CurrentWindow->cursorCol = 1;
}

void EndOfLine(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  w->cursorCol = std::min(LineColumns(w, w->curLine) + 1, kLastCursorColumn);
}

void TopOfWindow(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  MoveLineNumber(w, 1 - w->cursorRow);
  w->curLine = w->topLine;
  w->cursorRow = 1;
}

void BottomOfWindow(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  MoveLineNumber(w, 1 - w->cursorRow);
  w->curLine = w->topLine;
  w->cursorRow = 1;
  while (w->cursorRow < w->TextRows() && w->curLine->next() != nullptr) {
    ++w->cursorRow;
    w->curLine = w->curLine->next();
    MoveLineNumber(w, 1);
  }
}

}  // namespace pellomar
