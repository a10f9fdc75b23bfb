/*
 * Keeps an in-memory picture of the screen and passes it to the console on demand. Start-up or a
 * resize sets the dimensions and allocates the buffers. Drawing code then composes one row in the
 * Row buffers, and the row writers copy it into cells. Writers, scrolling and cursor moves mark
 * the state dirty, and PresentScreen sends a frame when that mark is set. Rows and columns count
 * from 1 throughout.
 */
#include "screen/Video.h"

#include <algorithm>

namespace pellomar {

namespace {
constexpr uint8_t kClearedAttr = 0x07;  // what setting the video mode leaves

// Sizes the buffers from ScreenRows and ScreenColumns, so both must be set before the call.
// Earlier contents are lost and references from CellAt become invalid.
void ClearScreen(VideoState& v) {
  v.cells.assign(static_cast<std::size_t>(v.ScreenRows * v.ScreenColumns), Cell{' ', kClearedAttr});
  v.RowChars.assign(static_cast<std::size_t>(v.ScreenColumns), ' ');
  v.RowAttrs.assign(static_cast<std::size_t>(v.ScreenColumns), kClearedAttr);
  v.RowText.assign(static_cast<std::size_t>(v.ScreenColumns), Cell{});
  v.RowHasText = false;
  v.dirty = true;
}

bool OnScreen(const VideoState& v, int row, int col) {
  return row >= 1 && row <= v.ScreenRows && col >= 1 && col <= v.ScreenColumns;
}
}  // namespace

void VideoStartUp(Screen& screen, ScreenSettings& settings) {
  VideoState& v = screen.video;
  // The console's size; a smaller console shows the smallest screen until
  // the screen follows its size.
  v.ScreenColumns = std::max(screen.console.Columns(), MinimumConsoleColumns);
  v.ScreenRows = std::max(screen.console.Rows(), MinimumConsoleRows);
  v.PromptRow = 2;
  screen.text.WindowAreaTop = v.PromptRow;
  screen.text.WindowAreaHeight = WindowAreaHeightFor(v.ScreenRows);
  ClearScreen(v);
  v.ColourDisplay = screen.console.ColourDisplay();
  if (v.ColourDisplay) {
    v.Attributes = settings.colourAttributes;
    v.NormalCursorShape = 0x0607;
    v.InsertCursorShape = 0x0307;
    // Every display here refreshes without snow, as an EGA-class adapter does.
    settings.noRetraceWait = 1;
  } else {
    v.Attributes = settings.monoAttributes;
    v.NormalCursorShape = 0x0B0C;
    v.InsertCursorShape = 0x050C;
  }
  // Taken from the table chosen just above, so it has to follow the colour or monochrome branch.
  v.ControlCharAttr = v.Attributes[AttrBlock];
  v.RetraceWait = v.ColourDisplay && settings.noRetraceWait == 0;
  v.cursorShape = v.NormalCursorShape;
  v.cursorRow = 1;
  v.cursorCol = 1;
}

// With 25 rows the area is 21 high: rows 2 to 22, leaving 23 for the status line and 24 and 25 for
// the labels.
int WindowAreaHeightFor(int rows) {
  return rows - 2 + 1 - 3;
}

// The inverse of WindowAreaHeightFor, so the two must change together: 21 gives 25 again.
int ScreenRowsFor(int areaHeight) {
  return areaHeight + 2 - 1 + 3;
}

// The window area's height, the attributes and the cursor stay as they were, and the text has to
// be drawn again.
void ResizeVideo(Screen& screen, int rows, int columns) {
  VideoState& v = screen.video;
  v.ScreenRows = rows;
  v.ScreenColumns = columns;
  ClearScreen(v);
}

void VideoShutDown(Screen& screen) {
  SetCursorShape(screen, screen.video.NormalCursorShape);
  ClearScreen(screen.video);
  PresentScreen(screen);
}

// No bounds check: callers test or clamp the position first, and set dirty themselves after
// writing. On 80 columns, row 2 column 1 is index 80.
Cell& CellAt(Screen& screen, int row, int col) {
  VideoState& v = screen.video;
  return v.cells[static_cast<std::size_t>((row - 1) * v.ScreenColumns + (col - 1))];
}

// Characters off the screen are skipped, so long text does not wrap into the next row.
void WriteCells(Screen& screen, const std::string& text, int row, int col, uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (!OnScreen(screen.video, row, c)) continue;
    CellAt(screen, row, c) = Cell{static_cast<uint8_t>(text[i]), attr};
  }
  if (!text.empty()) screen.video.dirty = true;
}

void SetAttributes(Screen& screen, int count, int row, int col, uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (!OnScreen(screen.video, row, col + i)) continue;
    CellAt(screen, row, col + i).attr = attr;
  }
  if (count > 0) screen.video.dirty = true;
}

void WriteRow(Screen& screen, int row) {
  if (row < 1 || row > screen.video.ScreenRows) return;
  for (int c = 1; c <= screen.video.ScreenColumns; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    CellAt(screen, row, c) = Cell{screen.video.RowChars[i], screen.video.RowAttrs[i]};
  }
  screen.video.dirty = true;
}

void WriteRowShowingControls(Screen& screen, int row) {
  if (row < 1 || row > screen.video.ScreenRows) return;
  for (int c = 1; c <= screen.video.ScreenColumns; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    uint8_t ch = screen.video.RowChars[i];
    uint8_t attr = screen.video.RowAttrs[i];
    Cell& cell = CellAt(screen, row, c);
    // The sum catches both halves of a wide character: the first has text, the second has only
    // wide set to 2.
    if (screen.video.RowHasText &&
        screen.video.RowText[i].wide + screen.video.RowText[i].text[0] != 0) {
      cell = screen.video.RowText[i];
      // The attribute comes from the row, because block and marker colours are painted there after
      // the text.
      cell.ch = ch;
      cell.attr = attr;
      // Emptied once used, or the next row composed would inherit this character.
      screen.video.RowText[i] = Cell{};
      continue;
    }
    // Byte 0x01 shows as 0x41, an A. Its colour replaces even the block's.
    if (ch <= 0x1F) {
      ch = static_cast<uint8_t>(ch + 0x40);
      attr = screen.video.ControlCharAttr;
    }
    cell = Cell{ch, attr};
  }
  screen.video.RowHasText = false;
  screen.video.dirty = true;
}

void SetCursorShape(Screen& screen, uint16_t shape) {
  if (screen.video.cursorShape != shape) screen.video.dirty = true;
  screen.video.cursorShape = shape;
}

// Takes the column first, unlike the cell functions.
void GotoXY(Screen& screen, int col, int row) {
  if (screen.video.cursorCol != col || screen.video.cursorRow != row) screen.video.dirty = true;
  screen.video.cursorCol = col;
  screen.video.cursorRow = row;
}

void ScrollRowsUp(Screen& screen, int firstRow, int lastRow, uint8_t fillAttr) {
  VideoState& v = screen.video;
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, v.ScreenRows);
  if (firstRow > lastRow) return;
  // Top to bottom, so each row is read before it is overwritten: for rows 3 to 5, 3 takes 4, 4
  // takes 5, and 5 is blanked.
  for (int r = firstRow; r < lastRow; ++r) {
    std::copy_n(&CellAt(screen, r + 1, 1), v.ScreenColumns, &CellAt(screen, r, 1));
  }
  std::fill_n(&CellAt(screen, lastRow, 1), v.ScreenColumns, Cell{' ', fillAttr});
  v.dirty = true;
}

void ScrollRowsDown(Screen& screen, int firstRow, int lastRow, uint8_t fillAttr) {
  VideoState& v = screen.video;
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, v.ScreenRows);
  if (firstRow > lastRow) return;
  // Bottom to top for the same reason; the other order would copy the first row into all of them.
  for (int r = lastRow; r > firstRow; --r) {
    std::copy_n(&CellAt(screen, r - 1, 1), v.ScreenColumns, &CellAt(screen, r, 1));
  }
  std::fill_n(&CellAt(screen, firstRow, 1), v.ScreenColumns, Cell{' ', fillAttr});
  v.dirty = true;
}

void PresentScreen(Screen& screen) {
  VideoState& v = screen.video;
  // Before start-up there are no cells; dirty then stays set.
  if (!v.dirty || v.cells.empty()) return;
  Frame frame;
  frame.rows = v.ScreenRows;
  frame.columns = v.ScreenColumns;
  // Points into video memory rather than at a copy, so the frame is valid until the cells are next
  // reallocated.
  frame.cells = v.cells.data();
  frame.cursorRow = v.cursorRow;
  frame.cursorCol = v.cursorCol;
  frame.cursorShape = v.cursorShape;
  frame.insertCursor = v.cursorShape == v.InsertCursorShape;
  screen.console.Present(frame);
  v.dirty = false;
}

}  // namespace pellomar
