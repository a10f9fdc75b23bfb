#include "screen/Video.h"

#include <algorithm>

namespace pellomar {

namespace {
constexpr uint8_t kClearedAttr = 0x07;  // what setting the video mode leaves

void ClearScreen(VideoState& v) {
  v.cells.assign(static_cast<std::size_t>(v.ScreenRows * v.ScreenColumns),
                 Cell{' ', kClearedAttr});
  v.dirty = true;
}

bool OnScreen(const VideoState& v, int row, int col) {
  return row >= 1 && row <= v.ScreenRows && col >= 1 && col <= v.ScreenColumns;
}
}  // namespace

void VideoStartUp(EditorState& ed) {
  VideoState& v = ed.video;
  v.ScreenColumns = 80;
  v.PromptRow = 2;
  v.WindowAreaTop = 2;
  v.ScreenRows = ed.console.Rows();
  v.WindowAreaHeight = v.ScreenRows - v.WindowAreaTop + 1 - 3;
  ClearScreen(v);
  v.ColourDisplay = ed.console.ColourDisplay();
  if (v.ColourDisplay) {
    v.Attributes = ed.screenSettings.colourAttributes;
    v.NormalCursorShape = 0x0607;
    v.InsertCursorShape = 0x0307;
    // Every display here refreshes without snow, as an EGA-class adapter does.
    ed.screenSettings.noRetraceWait = 1;
  } else {
    v.Attributes = ed.screenSettings.monoAttributes;
    v.NormalCursorShape = 0x0B0C;
    v.InsertCursorShape = 0x050C;
  }
  v.ControlCharAttr = v.Attributes[AttrBlock];
  v.RetraceWait = v.ColourDisplay && ed.screenSettings.noRetraceWait == 0;
  v.cursorShape = v.NormalCursorShape;
  v.cursorRow = 1;
  v.cursorCol = 1;
}

void VideoShutDown(EditorState& ed) {
  SetCursorShape(ed, ed.video.NormalCursorShape);
  ClearScreen(ed.video);
  PresentScreen(ed);
}

Cell& CellAt(EditorState& ed, int row, int col) {
  VideoState& v = ed.video;
  return v.cells[static_cast<std::size_t>((row - 1) * v.ScreenColumns + (col - 1))];
}

void WriteCells(EditorState& ed, const std::string& text, int row, int col, uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (!OnScreen(ed.video, row, c)) continue;
    CellAt(ed, row, c) = Cell{static_cast<uint8_t>(text[i]), attr};
  }
  if (!text.empty()) ed.video.dirty = true;
}

void SetAttributes(EditorState& ed, int count, int row, int col, uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (!OnScreen(ed.video, row, col + i)) continue;
    CellAt(ed, row, col + i).attr = attr;
  }
  if (count > 0) ed.video.dirty = true;
}

void WriteRow(EditorState& ed, int row) {
  if (row < 1 || row > ed.video.ScreenRows) return;
  for (int c = 1; c <= 80; ++c) {
    CellAt(ed, row, c) = Cell{ed.video.RowChars[c - 1], ed.video.RowAttrs[c - 1]};
  }
  ed.video.dirty = true;
}

void WriteRowShowingControls(EditorState& ed, int row) {
  if (row < 1 || row > ed.video.ScreenRows) return;
  for (int c = 1; c <= 80; ++c) {
    uint8_t ch = ed.video.RowChars[c - 1];
    uint8_t attr = ed.video.RowAttrs[c - 1];
    if (ch <= 0x1F) {
      ch = static_cast<uint8_t>(ch + 0x40);
      attr = ed.video.ControlCharAttr;
    }
    CellAt(ed, row, c) = Cell{ch, attr};
  }
  ed.video.dirty = true;
}

void SetCursorShape(EditorState& ed, uint16_t shape) {
  if (ed.video.cursorShape != shape) ed.video.dirty = true;
  ed.video.cursorShape = shape;
}

void GotoXY(EditorState& ed, int col, int row) {
  if (ed.video.cursorCol != col || ed.video.cursorRow != row) ed.video.dirty = true;
  ed.video.cursorCol = col;
  ed.video.cursorRow = row;
}

void ScrollRowsUp(EditorState& ed, int firstRow, int lastRow, uint8_t fillAttr) {
  VideoState& v = ed.video;
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, v.ScreenRows);
  if (firstRow > lastRow) return;
  for (int r = firstRow; r < lastRow; ++r) {
    std::copy_n(&CellAt(ed, r + 1, 1), v.ScreenColumns, &CellAt(ed, r, 1));
  }
  std::fill_n(&CellAt(ed, lastRow, 1), v.ScreenColumns, Cell{' ', fillAttr});
  v.dirty = true;
}

void ScrollRowsDown(EditorState& ed, int firstRow, int lastRow, uint8_t fillAttr) {
  VideoState& v = ed.video;
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, v.ScreenRows);
  if (firstRow > lastRow) return;
  for (int r = lastRow; r > firstRow; --r) {
    std::copy_n(&CellAt(ed, r - 1, 1), v.ScreenColumns, &CellAt(ed, r, 1));
  }
  std::fill_n(&CellAt(ed, firstRow, 1), v.ScreenColumns, Cell{' ', fillAttr});
  v.dirty = true;
}

void PresentScreen(EditorState& ed) {
  VideoState& v = ed.video;
  if (!v.dirty || v.cells.empty()) return;
  Frame frame;
  frame.rows = v.ScreenRows;
  frame.columns = v.ScreenColumns;
  frame.cells = v.cells.data();
  frame.cursorRow = v.cursorRow;
  frame.cursorCol = v.cursorCol;
  frame.cursorShape = v.cursorShape;
  frame.insertCursor = v.cursorShape == v.InsertCursorShape;
  ed.console.Present(frame);
  v.dirty = false;
}

}  // namespace pellomar
