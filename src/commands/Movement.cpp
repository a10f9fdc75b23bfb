#include "commands/Movement.h"

#include <algorithm>
#include <array>

#include "input/Prompt.h"
#include "screen/Background.h"
#include "screen/Display.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// The cursor never stands beyond this column, whatever the line holds.
constexpr int kLastCursorColumn = MaxLineCells;

// The word characters as a table of 256 bits, bit (ch mod 8) of byte ch / 8.
constexpr std::array<uint8_t, 32> MakeWordCharTable() {
  std::array<uint8_t, 32> table{};
  auto add = [&table](int ch) {
    table[static_cast<std::size_t>(ch >> 3)] =
        static_cast<uint8_t>(table[static_cast<std::size_t>(ch >> 3)] | (1 << (ch & 7)));
  };
  for (int ch = 'A'; ch <= 'Z'; ++ch) add(ch);
  for (int ch = 'a'; ch <= 'z'; ++ch) add(ch);
  for (int ch = '0'; ch <= '9'; ++ch) add(ch);
  for (int ch : {'"', '%', ';', '?', '@', '_', '|'}) add(ch);
  for (int ch = 128; ch <= 254; ++ch) add(ch);
  return table;
}

constexpr std::array<uint8_t, 32> kWordCharTable = MakeWordCharTable();

constexpr int CountWordChars() {
  int n = 0;
  for (uint8_t byte : kWordCharTable) {
    for (int bit = 0; bit < 8; ++bit) n += (byte >> bit) & 1;
  }
  return n;
}
static_assert(CountWordChars() == 196, "the word characters are 196");

// Whether column col of the line holds a word character; columns outside the
// buffer hold none.
bool WordCharAt(const TextLine* line, int col) {
  if (col < 1 || col > line->capacity) return false;
  return IsWordChar(line->text()[col]);
}

// The column moved back into the buffer of the current line.
void ClampColumn(EditWindow* w) {
  if (w->cursorCol > w->curLine->capacity) w->cursorCol = w->curLine->capacity;
}

}  // namespace

bool IsWordChar(uint8_t ch) {
  return (kWordCharTable[ch >> 3] >> (ch & 7)) & 1;
}

void ImmediateRefresh(EditorState& ed) {
  if (ed.StuffedKeyCount != 0) return;
  FitColumns(ed, ed.CurrentWindow);
  PlaceCursor(ed);
  DrawStatusLine(ed, ed.CurrentWindow);
}

void CursorLeft(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w->cursorCol <= 1) return;
  --w->cursorCol;
  ImmediateRefresh(ed);
}

void CursorRight(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w->cursorCol >= kLastCursorColumn) return;
  ++w->cursorCol;
  ImmediateRefresh(ed);
}

void WordLeft(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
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
  if (WordCharAt(line, col)) {
    --col;
    if (!WordCharAt(line, col)) {
      while (col > 0 && !WordCharAt(line, col)) --col;
    }
    while (col > 0 && WordCharAt(line, col)) --col;
    ++col;
  } else {
    while (col > 0 && !WordCharAt(line, col)) --col;
    if (col != 0) {
      while (col > 0 && WordCharAt(line, col)) --col;
    }
    ++col;
  }
}

void WordRight(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w->curLine->next() == nullptr && LineLength(w->curLine) <= w->cursorCol) return;
  const int startCol = w->cursorCol;
  ClampColumn(w);
  const TextLine* line = w->curLine;
  const int capacity = line->capacity;
  int& col = w->cursorCol;
  if (WordCharAt(line, col)) {
    while (col <= capacity && WordCharAt(line, col)) ++col;
    if (col <= capacity) {
      while (col <= capacity && !WordCharAt(line, col)) ++col;
      if (col > capacity) EndOfLine(ed);
    }
    return;
  }
  while (col <= capacity && !WordCharAt(line, col)) ++col;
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
  EditWindow* w = ed.CurrentWindow;
  if (w->curLine->prev() == nullptr) {
    ed.ScrollStep = 0;
    return;
  }
  --w->lineNumber;
  w->curLine = w->curLine->prev();
  if (w->cursorRow <= 1) {
    w->topLine = w->topLine->prev();
    ed.ScrollStep = 1;
  } else {
    --w->cursorRow;
    ed.ScrollStep = 0;
  }
}

void CursorDown(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w->curLine->next() == nullptr) {
    ed.ScrollStep = 0;
    return;
  }
  ++w->lineNumber;
  w->curLine = w->curLine->next();
  if (w->cursorRow >= w->TextRows()) {
    w->topLine = w->topLine->next();
    ed.ScrollStep = -1;
  } else {
    ++w->cursorRow;
    ed.ScrollStep = 0;
  }
}

void ScrollUp(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w->topLine->prev() == nullptr) return;
  w->topLine = w->topLine->prev();
  if (w->cursorRow >= w->TextRows()) {
    w->curLine = w->curLine->prev();
    --w->lineNumber;
  } else {
    ++w->cursorRow;
  }
  ++ed.ScrollPending;
}

void ScrollDown(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w->topLine->next() == nullptr) return;
  w->topLine = w->topLine->next();
  if (w->cursorRow <= 1) {
    w->curLine = w->curLine->next();
    ++w->lineNumber;
  } else {
    --w->cursorRow;
  }
  --ed.ScrollPending;
}

void PageDown(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  const int page = w->TextRows() - 1;
  for (int i = 0; i < page && w->topLine->next() != nullptr; ++i) {
    w->topLine = w->topLine->next();
    if (w->curLine->next() == nullptr) {
      --w->cursorRow;
    } else {
      w->curLine = w->curLine->next();
      ++w->lineNumber;
    }
  }
}

void PageUp(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  const int rows = w->TextRows();
  int i = 1;
  while (i < rows && w->topLine->prev() != nullptr) {
    w->topLine = w->topLine->prev();
    w->curLine = w->curLine->prev();
    --w->lineNumber;
    ++i;
  }
  while (i < rows) {
    CursorUp(ed);
    ++i;
  }
}

void TopOfText(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  w->topLine = FirstLineOf(w->topLine);
  ResetPosition(w);
}

void EndOfText(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  while (w->curLine->next() != nullptr) CursorDown(ed);
  EndOfLine(ed);
}

void StartOfLine(EditorState& ed) {
  ed.CurrentWindow->cursorCol = 1;
}

void EndOfLine(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  w->cursorCol = std::min(LineLength(w->curLine) + 1, kLastCursorColumn);
}

void TopOfWindow(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  w->curLine = w->topLine;
  w->cursorRow = 1;
}

void BottomOfWindow(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  w->curLine = w->topLine;
  w->cursorRow = 1;
  while (w->cursorRow < w->TextRows() && w->curLine->next() != nullptr) {
    ++w->cursorRow;
    w->curLine = w->curLine->next();
  }
}

}  // namespace pellomar
