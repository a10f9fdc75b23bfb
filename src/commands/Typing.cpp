#include "commands/Typing.h"

#include <cstring>

#include "input/Messages.h"
#include "screen/Background.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// The highest column a character may be typed into.
constexpr int LastTypingColumn = 998;

// Shows the cursor, the current line and the status line at once, so that
// typing never waits for the redisplay between keys.
void RefreshTypedLine(EditorState& ed) {
  if (ed.input.StuffedKeyCount != 0) return;
  EditWindow* w = ed.text.CurrentWindow;
  FitColumns(ed.screen, w);
  PlaceCursor(ed.screen);
  DrawTextRow(ed.screen, w->curLine, w->firstTextRow + w->cursorRow - 1, w->firstCol);
  DrawStatusLine(ed.screen, w);
  ed.screen.RedrawNeeded = true;
}

}  // namespace

void TypeCharacter(EditorState& ed, uint8_t ch) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w == nullptr || w->cursorCol > LastTypingColumn) return;
  TextLine* line = w->curLine;
  const int col = w->cursorCol;
  if (w->insertMode) {
    int need = col < line->capacity ? LineLength(line) + 1 : col;
    if (need >= line->capacity && !GrowLine(ed.text, line, need + 1)) {
      ReportRefusal(ed.input, ed.text);
      return;
    }
    // Open the cell: columns col .. capacity-1 move one to the right; the
    // last cell is blank because the line is shorter than its capacity.
    RecordCells(ed.text, line, col, 0, 1);
    uint8_t* t = line->text();
    std::memmove(t + col + 1, t + col, static_cast<std::size_t>(line->capacity - col));
    ShiftBlockColumns(ed.text, line, col, 1);
    ShiftMarkerColumns(ed.text, line, col, 1);
  } else if (col + 1 >= line->capacity && !GrowLine(ed.text, line, col + 1)) {
    ReportRefusal(ed.input, ed.text);
    return;
  } else {
    RecordCells(ed.text, line, col, 1, 1);
  }
  line->text()[col] = ch;
  line->ForgetReadLength();
  w->cursorCol = col + 1;
  w->modified = true;
  RefreshTypedLine(ed);
}

void ToggleInsertMode(EditorState& ed) {
  if (ed.text.CurrentWindow != nullptr)
    ed.text.CurrentWindow->insertMode = !ed.text.CurrentWindow->insertMode;
}

void ToggleAutoIndent(EditorState& ed) {
  if (ed.text.CurrentWindow != nullptr)
    ed.text.CurrentWindow->autoIndent = !ed.text.CurrentWindow->autoIndent;
}

}  // namespace pellomar
