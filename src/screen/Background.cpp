#include "screen/Background.h"

#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "screen/Video.h"
#include "text/Cells.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"

namespace pellomar {

namespace {
constexpr int kLineEndBytes = 2;  // CR LF
}  // namespace

void FitColumns(Screen& screen, EditWindow* w) {
  const int shown = screen.video.ScreenColumns;
  int firstCol = w->firstCol;
  if (w->cursorCol < firstCol) firstCol = w->cursorCol;
  // The cursor's cell shows whole: a wide character in the last column
  // brings its second half in too.
  int last = w->cursorCol;
  if (last == firstCol + shown - 1 && w->charSet == CharSet::Utf8 && w->curLine != nullptr) {
    last += CellView(w->curLine, w->charSet).AtColumn(DisplayColumn{w->cursorCol}).width - 1;
  }
  if (last > firstCol + shown - 1) firstCol = last - (shown - 1);
  if (firstCol == w->firstCol) return;
  w->firstCol = firstCol;
  // Every row of the window now shows other columns, and the cursor another
  // screen column.
  screen.RedrawNeeded = true;
  if (w == screen.text.CurrentWindow) screen.CursorPending = true;
}

void UpdateBlockFlags(Screen& screen) {
  if (!BlockDisplayable(screen.text)) return;
  int walked = 0;
  for (TextLine* line = screen.text.Block.begin.line; line != nullptr; line = line->next()) {
    if (!line->HasFlags(BlockFlag)) {
      line->SetFlags(BlockFlag);
      screen.RedrawNeeded = true;
    }
    if (line == screen.text.Block.end.line) return;
    if (++walked % 4 == 0 && KeyWaiting(screen)) return;
  }
}

void SpreadModified(Screen& screen) {
  EditWindow* current = screen.text.CurrentWindow;
  if (current == nullptr || !current->modified) return;
  for (EditWindow* w = current->next; w != nullptr && w != current; w = w->next) {
    if (w->textId == current->textId && !w->modified) {
      w->modified = true;
      screen.RedrawNeeded = true;
    }
  }
}

void CountLines(Screen& screen, EditWindow* w) {
  TextLine* cur = w->curLine;
  if (cur == nullptr) return;
  const int curLength = LineLength(cur);
  int32_t count = 1;
  int64_t sum = curLength + kLineEndBytes;  // bytes up to the end of the current line
  TextLine* first = cur;
  for (TextLine* line = cur->prev(); line != nullptr; line = line->prev()) {
    if (count % 4 == 0 && KeyWaiting(screen)) return;
    ++count;
    sum += LineLength(line) + kLineEndBytes;
    first = line;
  }
  TextRecordOf(screen.text, w->textId).first = first;
  if (count != w->lineNumber) {
    screen.RedrawNeeded = true;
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
    screen.RedrawNeeded = true;
    w->charOffset = sum;
  }
}

bool BackgroundStep(Screen& screen) {
  EditWindow* current = screen.text.CurrentWindow;
  if (current == nullptr) return true;

  EditWindow* w = current;
  do {
    FitColumns(screen, w);
    w = w->next;
  } while (w != nullptr && w != current);

  if (screen.CursorPending) PlaceCursor(screen);
  if (screen.RedrawNeeded) RedrawAllWindows(screen);
  if (KeyWaiting(screen)) return false;

  UpdateBlockFlags(screen);
  if (KeyWaiting(screen)) return false;
  if (screen.RedrawNeeded) {
    RedrawAllWindows(screen);
    if (KeyWaiting(screen)) return false;
  }

  SpreadModified(screen);

  // Only a line number not known is counted: every command keeps the others.
  // The frame is shown first, so that a long count never holds it back.
  if (KeyWaiting(screen)) return false;
  w = current;
  do {
    if (w->lineNumber == 0) {
      PresentScreen(screen);
      CountLines(screen, w);
      if (KeyWaiting(screen)) return false;
    }
    w = w->next;
  } while (w != nullptr && w != current);

  // A count or a modified mark that changed shows now: the next pass would
  // only draw it after counting every window again, to the same result.
  if (screen.RedrawNeeded) {
    RedrawAllWindows(screen);
    if (KeyWaiting(screen)) return false;
  }
  return !screen.RedrawNeeded && !screen.CursorPending;
}

}  // namespace pellomar
