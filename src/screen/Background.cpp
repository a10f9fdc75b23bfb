#include "screen/Background.h"

#include "input/Keyboard.h"
#include "input/Prompt.h"
#include "screen/Display.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {
constexpr int kLineEndBytes = 2;  // CR LF
constexpr int kShownColumns = 80;
}  // namespace

void FitColumns(EditorState& ed, EditWindow* w) {
  int firstCol = w->firstCol;
  if (w->cursorCol < firstCol) firstCol = w->cursorCol;
  if (w->cursorCol > firstCol + kShownColumns - 1) firstCol = w->cursorCol - (kShownColumns - 1);
  if (firstCol == w->firstCol) return;
  w->firstCol = firstCol;
  // Every row of the window now shows other columns, and the cursor another
  // screen column.
  ed.RedrawNeeded = true;
  if (w == ed.CurrentWindow) ed.CursorPending = true;
}

void UpdateBlockFlags(EditorState& ed) {
  if (!BlockDisplayable(ed)) return;
  int walked = 0;
  for (TextLine* line = ed.Block.begin.line; line != nullptr; line = line->next()) {
    if (!line->HasFlags(BlockFlag)) {
      line->SetFlags(BlockFlag);
      ed.RedrawNeeded = true;
    }
    if (line == ed.Block.end.line) return;
    if (++walked % 4 == 0 && KeyWaiting(ed)) return;
  }
}

void SpreadModified(EditorState& ed) {
  EditWindow* current = ed.CurrentWindow;
  if (current == nullptr || !current->modified) return;
  for (EditWindow* w = current->next; w != nullptr && w != current; w = w->next) {
    if (w->textId == current->textId && !w->modified) {
      w->modified = true;
      ed.RedrawNeeded = true;
    }
  }
}

void CountLines(EditorState& ed, EditWindow* w) {
  TextLine* cur = w->curLine;
  if (cur == nullptr) return;
  const int curLength = LineLength(cur);
  int32_t count = 1;
  int64_t sum = curLength + kLineEndBytes;  // bytes up to the end of the current line
  for (TextLine* line = cur->prev(); line != nullptr; line = line->prev()) {
    if (count % 4 == 0 && KeyWaiting(ed)) return;
    ++count;
    sum += LineLength(line) + kLineEndBytes;
  }
  if (count != w->lineNumber) {
    ed.RedrawNeeded = true;
    w->lineNumber = count;
  }
  // Back from the end of the line to the cursor, its column clamped to the
  // line's length.
  if (w->cursorCol > curLength) {
    sum -= kLineEndBytes;
  } else {
    sum -= curLength + kLineEndBytes;
    sum += w->cursorCol;
  }
  if (sum != w->charOffset) {
    ed.RedrawNeeded = true;
    w->charOffset = sum;
  }
}

bool BackgroundStep(EditorState& ed) {
  EditWindow* current = ed.CurrentWindow;
  if (current == nullptr) return true;

  EditWindow* w = current;
  do {
    FitColumns(ed, w);
    w = w->next;
  } while (w != nullptr && w != current);

  if (ed.CursorPending) PlaceCursor(ed);
  if (ed.RedrawNeeded) RedrawAllWindows(ed);
  if (KeyWaiting(ed)) return false;

  UpdateBlockFlags(ed);
  if (KeyWaiting(ed)) return false;
  if (ed.RedrawNeeded) {
    RedrawAllWindows(ed);
    if (KeyWaiting(ed)) return false;
  }

  SpreadModified(ed);

  if (KeyWaiting(ed)) return false;
  w = current;
  do {
    CountLines(ed, w);
    if (KeyWaiting(ed)) return false;
    w = w->next;
  } while (w != nullptr && w != current);

  // A count or a modified mark that changed shows now: the next pass would
  // only draw it after counting every window again, to the same result.
  if (ed.RedrawNeeded) {
    RedrawAllWindows(ed);
    if (KeyWaiting(ed)) return false;
  }
  return !ed.RedrawNeeded && !ed.CursorPending;
}

}  // namespace pellomar
