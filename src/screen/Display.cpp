#include "screen/Display.h"

#include <algorithm>
#include <string>

#include "input/Keyboard.h"
#include "input/Prompt.h"
#include "screen/Video.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

constexpr int kRowWidth = 80;
constexpr std::size_t kShownNameLength = 64;  // the status line's room for a file name

const char kTitleName[] = "Pellomar Editor";
const char kTitleMode[] = "EDIT";
const char kFirstLabels[] =
    "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10  ";
static_assert(sizeof(kFirstLabels) - 1 == kRowWidth, "a label line fills the row");

uint8_t Attr(const EditorState& ed, int index) {
  return ed.video.Attributes[static_cast<std::size_t>(index)];
}

// RowChars all blanks and RowAttrs all attr.
void ClearRow(EditorState& ed, uint8_t attr) {
  ed.video.RowChars.fill(BlankChar);
  ed.video.RowAttrs.fill(attr);
}

// text into RowChars from column col (1-based); characters past column 80 are
// dropped.
void PutText(EditorState& ed, const std::string& text, int col) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c < 1 || c > kRowWidth) continue;
    ed.video.RowChars[static_cast<std::size_t>(c - 1)] = static_cast<uint8_t>(text[i]);
  }
}

// Screen columns from..to (clipped to the row) of the row being composed in attr.
void PaintCells(EditorState& ed, int from, int to, uint8_t attr) {
  from = std::max(from, 1);
  to = std::min(to, kRowWidth);
  for (int k = from; k <= to; ++k) ed.video.RowAttrs[static_cast<std::size_t>(k - 1)] = attr;
}

// The block colour over the cells of line (which carries BlockFlag) whose
// columns lie in the block, text column firstCol being in screen column 1.
void PaintBlock(EditorState& ed, const TextLine* line, int firstCol) {
  const BlockMarks& block = ed.Block;
  bool isBegin = line == block.begin.line;
  bool isEnd = line == block.end.line;
  int from = 1;
  int to = kRowWidth;
  if (isBegin) from = block.begin.col - firstCol + 1;  // c >= b
  if (isEnd) to = block.end.col - firstCol;            // c < e
  PaintCells(ed, from, to, Attr(ed, AttrBlock));
}

// The digits of the markers on line, a higher number over a lower one.
void PaintMarkers(EditorState& ed, const TextLine* line, int firstCol) {
  for (int n = 0; n < 10; ++n) {
    const TextPosition& marker = ed.MarkerTable[static_cast<std::size_t>(n)];
    if (marker.line != line) continue;
    int k = marker.col - firstCol + 1;
    if (k < 1 || k > kRowWidth) continue;
    ed.video.RowChars[static_cast<std::size_t>(k - 1)] = static_cast<uint8_t>('0' + n);
    ed.video.RowAttrs[static_cast<std::size_t>(k - 1)] = Attr(ed, AttrStatus);
  }
}

}  // namespace

void DrawTitleLine(EditorState& ed) {
  ClearRow(ed, Attr(ed, AttrTitle));
  PutText(ed, kTitleName, 3);
  PutText(ed, kTitleMode, 76);
  WriteRow(ed, 1);
}

void DrawLabelLines(EditorState& ed) {
  int last = ed.video.ScreenRows;
  ClearRow(ed, Attr(ed, AttrLabels));
  PutText(ed, kFirstLabels, 1);
  WriteRow(ed, last - 1);
  ClearRow(ed, Attr(ed, AttrLabels));
  PutText(ed, "Save", 42);
  PutText(ed, "Quit", 76);
  WriteRow(ed, last);
}

void DrawTextRow(EditorState& ed, TextLine* line, int row, int firstCol) {
  ClearRow(ed, Attr(ed, AttrText));
  if (line != nullptr) {
    // Characters visible from firstCol to the last non-blank one.
    int visible = std::min(LineLength(line) - firstCol + 1, kRowWidth);
    const uint8_t* cells = line->text();
    for (int k = 0; k < visible; ++k) {
      ed.video.RowChars[static_cast<std::size_t>(k)] = cells[firstCol + k];
    }
    if (line->HasFlags(BlockFlag)) PaintBlock(ed, line, firstCol);
    if (line->HasFlags(MarkerFlag)) PaintMarkers(ed, line, firstCol);
  }
  WriteRowShowingControls(ed, row);
}

bool DrawWindowText(EditorState& ed, EditWindow* w) {
  int drawn = 0;
  // One row drawn; true when the drawing must stop for a key.
  auto drawRow = [&](TextLine*& line, int row) {
    DrawTextRow(ed, line, row, w->firstCol);
    if (line != nullptr) line = line->next();
    ++drawn;
    return drawn % 4 == 0 && KeyWaiting(ed);
  };
  int cursorScreenRow = std::min(w->firstTextRow + w->cursorRow - 1, w->bottomRow);
  // The rows below the cursor first: they change most after typing.
  TextLine* line = w->curLine != nullptr ? w->curLine->next() : nullptr;
  for (int row = cursorScreenRow + 1; row <= w->bottomRow; ++row) {
    if (drawRow(line, row)) return false;
  }
  line = w->topLine;
  for (int row = w->firstTextRow; row <= cursorScreenRow; ++row) {
    if (drawRow(line, row)) return false;
  }
  return true;
}

void DrawStatusLine(EditorState& ed, EditWindow* w) {
  if (KeyWaiting(ed)) return;
  ClearRow(ed, Attr(ed, AttrStatus));
  const std::string& name = w->fileName;
  PutText(ed, name.size() > kShownNameLength ? name.substr(name.size() - kShownNameLength) : name,
          3);
  PutText(ed, "Line", 64);
  PutText(ed, std::to_string(w->lineNumber), 69);
  WriteRow(ed, w->bottomRow + 1);
}

void RedrawAllWindows(EditorState& ed) {
  EditWindow* current = ed.CurrentWindow;
  if (current != nullptr) {
    // On its cursor row, which never leaves the window's rows.
    DrawTextRow(ed, current->curLine,
                std::min(current->firstTextRow + current->cursorRow - 1, current->bottomRow),
                current->firstCol);
    if (KeyWaiting(ed)) return;
    EditWindow* w = current;
    do {
      if (!DrawWindowText(ed, w) || KeyWaiting(ed)) return;
      DrawStatusLine(ed, w);
      // A key that came at the status line's own look at the keyboard left
      // the line undrawn: the redraw is not complete, even after the last
      // window. The look left the key in the typeahead buffer, so no further
      // poll is needed to know.
      if (ed.RedisplayInterruptible && !ed.typeahead.Empty()) return;
      w = w->next;
    } while (w != nullptr && w != current);
  }
  ShowPrompt(ed);
  ed.RedrawNeeded = false;
  ed.ScrollPending = 0;
  ed.RedisplayInterruptible = true;
}

void ScrollOneLine(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w == nullptr || ed.ScrollPending == 0) return;
  uint8_t fill = Attr(ed, AttrText);
  if (ed.ScrollPending < 0) {
    ScrollRowsUp(ed, w->firstTextRow, w->bottomRow, fill);
    TextLine* bottom = w->topLine;
    for (int row = w->firstTextRow; row < w->bottomRow && bottom != nullptr; ++row) {
      bottom = bottom->next();
    }
    DrawTextRow(ed, bottom, w->bottomRow, w->firstCol);
  } else {
    ScrollRowsDown(ed, w->firstTextRow, w->bottomRow, fill);
    DrawTextRow(ed, w->topLine, w->firstTextRow, w->firstCol);
  }
  if (ed.CursorPending) PlaceCursor(ed);
  ed.ScrollPending += ed.ScrollPending < 0 ? 1 : -1;
}

void ShowSpan(EditorState& ed, int first, int last, uint8_t attr, bool wait) {
  EditWindow* w = ed.CurrentWindow;
  if (w == nullptr) return;
  // Room for one column on either side of the span.
  if (first <= w->firstCol) {
    w->firstCol = first > 1 ? first - 1 : first;
  } else if (last >= w->firstCol + 78) {
    w->firstCol = last - 78;
  }
  PlaceCursor(ed);
  ClearPrompt(ed);
  RedrawAllWindows(ed);
  // A span wider than the screen keeps its end in view; its start is then cut
  // at column 1 rather than spilling into the row above.
  int col = std::max(first - w->firstCol + 1, 1);
  int lastCol = std::min(last - w->firstCol + 1, kRowWidth);
  SetAttributes(ed, lastCol - col + 1, w->firstTextRow + w->cursorRow - 1, col, attr);
  if (!wait) return;
  while (!PollKeyboard(ed) && !ed.AbortRequested) {
    PresentScreen(ed);
    ed.console.WaitForKey();
  }
}

void Pause(EditorState& ed, int milliseconds) {
  RedrawAllWindows(ed);
  PresentScreen(ed);
  if (milliseconds <= 0) return;
  // The wait is counted in steps of 5 milliseconds; it blocks in the console
  // until a key comes or the steps are over, instead of waking every step.
  const int steps = (milliseconds + 4) / 5;
  const uint64_t until = ed.console.Millis() + static_cast<uint64_t>(steps) * 5;
  while (!PollKeyboard(ed) && !ed.AbortRequested) {
    const uint64_t now = ed.console.Millis();
    if (now >= until) return;
    ed.console.WaitForKeyFor(static_cast<int>(until - now));
  }
}

}  // namespace pellomar
