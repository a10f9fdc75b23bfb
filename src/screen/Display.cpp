#include "screen/Display.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/Glyphs.h"
#include "platform/Unicode.h"
#include "screen/PromptRow.h"
#include "screen/Video.h"
#include "text/Cells.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// The title, status and label lines are laid out on 80 columns, padded to
// the screen's width.
constexpr int kLayoutWidth = 80;
constexpr std::size_t kShownNameLength = 64;  // the status line's room for a file name

const char kTitleName[] = "Pellomar Editor";
const char kTitleMode[] = "EDIT";
const char kFirstLabels[] =
    "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10  ";
const char kSecondLabels[] =
    "                                         Save                              Quit ";
static_assert(sizeof(kFirstLabels) - 1 == kLayoutWidth, "a label line fills the layout");
static_assert(sizeof(kSecondLabels) - 1 == kLayoutWidth, "a label line fills the layout");

uint8_t Attr(const Screen& screen, int index) {
  return screen.video.Attributes[static_cast<std::size_t>(index)];
}

int Width(const Screen& screen) {
  return screen.video.ScreenColumns;
}

// A byte's column of a line of the text's kind as a display column.
int ColumnOfByteIn(const TextLine* line, CharSet set, int byte) {
  if (set == CharSet::Pc) return byte;
  return CellView(line, set).ColumnOf(ByteIndex{byte}).value;
}

// RowChars all blanks and RowAttrs all attr.
void ClearRow(Screen& screen, uint8_t attr) {
  std::fill(screen.video.RowChars.begin(), screen.video.RowChars.end(), BlankChar);
  std::fill(screen.video.RowAttrs.begin(), screen.video.RowAttrs.end(), attr);
}

// text into RowChars from column col (1-based); characters past the last
// column are dropped.
void PutText(Screen& screen, const std::string& text, int col) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c < 1 || c > Width(screen)) continue;
    screen.video.RowChars[static_cast<std::size_t>(c - 1)] = static_cast<uint8_t>(text[i]);
  }
}

// Screen columns from..to (clipped to the row) of the row being composed in attr.
void PaintCells(Screen& screen, int from, int to, uint8_t attr) {
  from = std::max(from, 1);
  to = std::min(to, Width(screen));
  for (int k = from; k <= to; ++k) screen.video.RowAttrs[static_cast<std::size_t>(k - 1)] = attr;
}

// The block colour over the cells of line (which carries BlockFlag) whose
// columns lie in the block, text column firstCol being in screen column 1.
void PaintBlock(Screen& screen, const TextLine* line, int firstCol, CharSet set = CharSet::Pc) {
  const BlockMarks& block = screen.text.Block;
  bool isBegin = line == block.begin.line;
  bool isEnd = line == block.end.line;
  int from = 1;
  int to = Width(screen);
  if (isBegin) from = ColumnOfByteIn(line, set, block.begin.col) - firstCol + 1;  // c >= b
  if (isEnd) to = ColumnOfByteIn(line, set, block.end.col) - firstCol;            // c < e
  PaintCells(screen, from, to, Attr(screen, AttrBlock));
}

// The digits of the markers on line, a higher number over a lower one.
void PaintMarkers(Screen& screen, const TextLine* line, int firstCol, CharSet set = CharSet::Pc) {
  for (int n = 0; n < 10; ++n) {
    const TextPosition& marker = screen.text.MarkerTable[static_cast<std::size_t>(n)];
    if (marker.line != line) continue;
    int k = ColumnOfByteIn(line, set, marker.col) - firstCol + 1;
    if (k < 1 || k > Width(screen)) continue;
    if (screen.video.RowHasText) {
      // The digit covers the character there, both halves of a wide one.
      Cell& under = screen.video.RowText[static_cast<std::size_t>(k - 1)];
      if (under.wide == 1 && k < Width(screen)) {
        screen.video.RowText[static_cast<std::size_t>(k)] = Cell{};
        screen.video.RowChars[static_cast<std::size_t>(k)] = BlankChar;
      }
      under = Cell{};
    }
    screen.video.RowChars[static_cast<std::size_t>(k - 1)] = static_cast<uint8_t>('0' + n);
    screen.video.RowAttrs[static_cast<std::size_t>(k - 1)] = Attr(screen, AttrStatus);
  }
}

}  // namespace

std::string ShownFileName(const Screen& screen, const std::string& name, bool* ok) {
  if (ok != nullptr) *ok = true;
  if (!screen.console.Utf8Locale()) return name;
  std::string shown;
  if (PcTextForUtf8(name, shown)) return shown;
  if (ok != nullptr) *ok = false;
  return name;
}

void DrawTitleLine(Screen& screen) {
  ClearRow(screen, Attr(screen, AttrTitle));
  PutText(screen, kTitleName, 3);
  PutText(screen, kTitleMode, 76);
  WriteRow(screen, 1);
}

void DrawLabelLines(Screen& screen) {
  int last = screen.video.ScreenRows;
  ClearRow(screen, Attr(screen, AttrLabels));
  PutText(screen, kFirstLabels, 1);
  WriteRow(screen, last - 1);
  ClearRow(screen, Attr(screen, AttrLabels));
  PutText(screen, kSecondLabels, 1);
  WriteRow(screen, last);
}

std::array<std::string, 2> LabelLineTexts() {
  return {kFirstLabels, kSecondLabels};
}

namespace {

// The attribute with its foreground and background colours exchanged: how
// a byte that starts no character shows in a UTF-8 text.
uint8_t Reversed(uint8_t attr) {
  return static_cast<uint8_t>((attr & 0x80) | ((attr << 4) & 0x70) | ((attr >> 4) & 0x07));
}

// The characters of a cell's bytes from the first: its base and up to two
// marks.
void PutCellText(Cell& out, const uint8_t* bytes, const LineCell& cell) {
  int b = cell.byte.value;
  const int end = b + cell.length;
  for (int k = 0; k < 3 && b < end; ++k) {
    char32_t cp = 0;
    const int n = DecodeUtf8(bytes + b, static_cast<std::size_t>(end - b), cp);
    out.text[k] = n == 0 ? U'\uFFFD' : cp;
    b += n == 0 ? 1 : n;
  }
}

// The cells of UTF-8 bytes[1..end] from display column firstCol on, into
// the row being composed: column firstCol on its first column, none beyond
// column width.
void PutUtf8Cells(Screen& screen, const uint8_t* bytes, int end, int firstCol, int width) {
  VideoState& v = screen.video;
  Utf8CellWalk walk(bytes, end);
  while (!walk.AtEnd()) {
    const LineCell cell = walk.Next();
    const int k = cell.column.value - firstCol + 1;  // its screen column
    if (k + cell.width - 1 < 1) continue;
    if (k > width) break;
    if (k < 1 || k + cell.width - 1 > width) continue;  // half of a wide character: blank
    const auto i = static_cast<std::size_t>(k - 1);
    Cell& text = v.RowText[i];
    switch (cell.kind) {
      case CellKind::Byte:
        v.RowChars[i] = static_cast<uint8_t>(cell.codePoint);
        if (cell.length > 1) PutCellText(text, bytes, cell);
        break;
      case CellKind::Invalid:
        v.RowChars[i] = static_cast<uint8_t>(cell.codePoint);
        v.RowAttrs[i] = Reversed(v.RowAttrs[i]);
        break;
      case CellKind::StandIn:
        v.RowChars[i] = '?';
        text.text[0] = U'\uFFFD';
        break;
      case CellKind::Character: {
        const int pc = PcCharForCodePoint(cell.codePoint);
        v.RowChars[i] = pc >= 0x80 ? static_cast<uint8_t>(pc) : '?';
        PutCellText(text, bytes, cell);
        if (cell.width == 2) {
          text.wide = 1;
          v.RowText[i + 1].wide = 2;
        }
        break;
      }
    }
    v.RowHasText = true;
  }
}

}  // namespace

void DrawTextRow(Screen& screen, TextLine* line, int row, int firstCol, CharSet set) {
  ClearRow(screen, Attr(screen, AttrText));
  if (line != nullptr && set == CharSet::Utf8) {
    PutUtf8Cells(screen, line->text(), LineLength(line), firstCol, Width(screen));
    if (line->HasFlags(BlockFlag)) PaintBlock(screen, line, firstCol, set);
    if (line->HasFlags(MarkerFlag)) PaintMarkers(screen, line, firstCol, set);
  } else if (line != nullptr) {
    // Characters visible from firstCol to the last non-blank one.
    int visible = std::min(LineLength(line) - firstCol + 1, Width(screen));
    const uint8_t* cells = line->text();
    for (int k = 0; k < visible; ++k) {
      screen.video.RowChars[static_cast<std::size_t>(k)] = cells[firstCol + k];
    }
    if (line->HasFlags(BlockFlag)) PaintBlock(screen, line, firstCol);
    if (line->HasFlags(MarkerFlag)) PaintMarkers(screen, line, firstCol);
  }
  WriteRowShowingControls(screen, row);
}

void DrawPromptField(Screen& screen, int column, int lastColumn, const std::string& utf8) {
  VideoState& v = screen.video;
  ClearRow(screen, Attr(screen, AttrPrompt));
  std::copy_n(screen.PromptText.begin(), std::min<std::size_t>(column - 1, v.RowChars.size()),
              v.RowChars.begin());
  const std::string bytes = " " + utf8;  // bytes[1] is the first
  PutUtf8Cells(screen, reinterpret_cast<const uint8_t*>(bytes.data()),
               static_cast<int>(utf8.size()), 2 - column, std::min(lastColumn, Width(screen)));
  WriteRowShowingControls(screen, v.PromptRow);
}

bool DrawWindowText(Screen& screen, EditWindow* w) {
  int drawn = 0;
  // One row drawn; true when the drawing must stop for a key.
  auto drawRow = [&](TextLine*& line, int row) {
    DrawTextRow(screen, line, row, w->firstCol, w->charSet);
    if (line != nullptr) line = line->next();
    ++drawn;
    return drawn % 4 == 0 && KeyWaiting(screen);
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

bool DrawStatusLine(Screen& screen, EditWindow* w) {
  if (KeyWaiting(screen)) return false;
  ClearRow(screen, Attr(screen, AttrStatus));
  const std::string name = ShownFileName(screen, w->fileName);
  PutText(screen,
          name.size() > kShownNameLength ? name.substr(name.size() - kShownNameLength) : name, 3);
  PutText(screen, "Line", 64);
  // A number not known yet is left off until it is counted.
  if (w->lineNumber != 0) PutText(screen, std::to_string(w->lineNumber), 69);
  WriteRow(screen, w->bottomRow + 1);
  return true;
}

void RedrawAllWindows(Screen& screen) {
  EditWindow* current = screen.text.CurrentWindow;
  if (current != nullptr) {
    // On its cursor row, which never leaves the window's rows.
    DrawTextRow(screen, current->curLine,
                std::min(current->firstTextRow + current->cursorRow - 1, current->bottomRow),
                current->firstCol, current->charSet);
    if (KeyWaiting(screen)) return;
    EditWindow* w = current;
    do {
      if (!DrawWindowText(screen, w) || KeyWaiting(screen)) return;
      // A key that came at the status line's own look at the keyboard left
      // the line undrawn: the redraw is not complete, even after the last
      // window.
      if (!DrawStatusLine(screen, w)) return;
      w = w->next;
    } while (w != nullptr && w != current);
  }
  ShowPrompt(screen);
  screen.RedrawNeeded = false;
  screen.ScrollPending = 0;
  screen.RedisplayInterruptible = true;
}

void ScrollOneLine(Screen& screen) {
  EditWindow* w = screen.text.CurrentWindow;
  if (w == nullptr || screen.ScrollPending == 0) return;
  uint8_t fill = Attr(screen, AttrText);
  if (screen.ScrollPending < 0) {
    ScrollRowsUp(screen, w->firstTextRow, w->bottomRow, fill);
    TextLine* bottom = w->topLine;
    for (int row = w->firstTextRow; row < w->bottomRow && bottom != nullptr; ++row) {
      bottom = bottom->next();
    }
    DrawTextRow(screen, bottom, w->bottomRow, w->firstCol, w->charSet);
  } else {
    ScrollRowsDown(screen, w->firstTextRow, w->bottomRow, fill);
    DrawTextRow(screen, w->topLine, w->firstTextRow, w->firstCol, w->charSet);
  }
  if (screen.CursorPending) PlaceCursor(screen);
  screen.ScrollPending += screen.ScrollPending < 0 ? 1 : -1;
}

void ShowSpan(Screen& screen, int first, int last, uint8_t attr) {
  EditWindow* w = screen.text.CurrentWindow;
  if (w == nullptr) return;
  // Room for one column on either side of the span.
  if (first <= w->firstCol) {
    w->firstCol = first > 1 ? first - 1 : first;
  } else if (last >= w->firstCol + Width(screen) - 2) {
    w->firstCol = last - (Width(screen) - 2);
  }
  PlaceCursor(screen);
  ClearPrompt(screen);
  RedrawAllWindows(screen);
  // A span wider than the screen keeps its end in view; its start is then cut
  // at column 1 rather than spilling into the row above.
  int col = std::max(first - w->firstCol + 1, 1);
  int lastCol = std::min(last - w->firstCol + 1, Width(screen));
  SetAttributes(screen, lastCol - col + 1, w->firstTextRow + w->cursorRow - 1, col, attr);
}

}  // namespace pellomar
