#include "commands/Typing.h"

#include <cstring>

#include "input/Prompt.h"
#include "screen/Background.h"
#include "screen/Display.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// The highest column a character may be typed into.
constexpr int LastTypingColumn = 998;

// Shows the cursor, the current line and the status line at once, so that
// typing never waits for the redisplay between keys.
void RefreshTypedLine(EditorState& ed) {
  if (ed.StuffedKeyCount != 0) return;
  EditWindow* w = ed.CurrentWindow;
  FitColumns(ed, w);
  PlaceCursor(ed);
  DrawTextRow(ed, w->curLine, w->firstTextRow + w->cursorRow - 1, w->firstCol);
  DrawStatusLine(ed, w);
  ed.RedrawNeeded = true;
}

}  // namespace

void TypeCharacter(EditorState& ed, uint8_t ch) {
  EditWindow* w = ed.CurrentWindow;
  if (w == nullptr || w->cursorCol > LastTypingColumn) return;
  TextLine* line = w->curLine;
  const int col = w->cursorCol;
  if (w->insertMode) {
    int need = col < line->capacity ? LineLength(line) + 1 : col;
    if (need >= line->capacity && !GrowLine(ed, line, need + 1)) return;
    // Open the cell: columns col .. capacity-1 move one to the right; the
    // last cell is blank because the line is shorter than its capacity.
    uint8_t* t = line->text();
    std::memmove(t + col + 1, t + col, static_cast<std::size_t>(line->capacity - col));
    ShiftBlockColumns(ed, line, col, 1);
    ShiftMarkerColumns(ed, line, col, 1);
  } else if (col + 1 >= line->capacity && !GrowLine(ed, line, col + 1)) {
    return;
  }
  line->text()[col] = ch;
  w->cursorCol = col + 1;
  w->modified = true;
  RefreshTypedLine(ed);
}

void ToggleInsertMode(EditorState& ed) {
  if (ed.CurrentWindow != nullptr) ed.CurrentWindow->insertMode = !ed.CurrentWindow->insertMode;
}

void ToggleAutoIndent(EditorState& ed) {
  if (ed.CurrentWindow != nullptr) ed.CurrentWindow->autoIndent = !ed.CurrentWindow->autoIndent;
}

}  // namespace pellomar
