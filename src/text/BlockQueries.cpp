// The block queries of the primitives, and the snapshot of the current line.
#include <algorithm>
#include <cstring>

#include "text/Cells.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// Whether SavedLine's buffer holds n cells, grown when the heap has room to
// spare for it (the change history is not given back for a copy).
bool SavedLineHolds(TextStore& store, int n) {
  TextLine* saved = store.SavedLine;
  if (n <= store.SavedLineCells) return true;
  // A line's buffer may have a few cells more than the limit asks for.
  const int asked = std::min(n, store.LineLimit);
  const auto size = static_cast<std::size_t>(BufferSize(store, asked));
  if (!store.heap.Check(size, static_cast<std::size_t>(store.MemoryReserve))) return false;
  saved->capacity = static_cast<int16_t>(store.SavedLineCells);
  const bool grown = GrowLine(store, saved, asked);
  (void)TakeRefusal(store);
  store.SavedLineCells = saved->capacity;
  return grown && n <= store.SavedLineCells;
}

}  // namespace

void TakeSnapshot(TextStore& store) {
  EditWindow* w = store.CurrentWindow;
  if (w == nullptr || w->curLine == nullptr) return;
  const TextLine* line = w->curLine;
  if (TextLine* saved = store.SavedLine;
      saved != nullptr && !SavedLineHolds(store, line->capacity)) {
    // A line of a UTF-8 text wider than SavedLine's buffer, which the heap
    // has no room to widen: no copy, so restore line leaves it as it is.
    saved->capacity = 0;
  } else if (saved != nullptr) {
    // SavedLine's buffer holds 999 cells, the most a line of a PC text has,
    // and grows for a wider line of a UTF-8 text.
    saved->capacity = line->capacity;
    saved->flags = line->flags;
    std::memcpy(saved->text() + 1, line->text() + 1, static_cast<std::size_t>(line->capacity));
  }
  store.SavedLineCol = w->cursorCol;
  store.SavedBlockMarks.begin.line = store.Block.begin.line;
  store.SavedBlockMarks.end.line = store.Block.end.line;
  if (store.Block.begin.line == line) store.SavedBlockMarks.begin.col = store.Block.begin.col;
  if (store.Block.end.line == line) store.SavedBlockMarks.end.col = store.Block.end.col;
}

// Walks from the block's begin line until it meets line or the block's end, so the cost grows with
// the block. With marks at columns 3 and 6 of one line, strict accepts 4 and 5, non-strict 3 to 6.
bool PositionInBlock(TextStore& store, TextLine* line, int col, bool strict) {
  const TextPosition& begin = store.Block.begin;
  const TextPosition& end = store.Block.end;
  for (TextLine* p = begin.line; p != nullptr; p = p->next()) {
    if (p == line) {
      bool isBegin = line == begin.line;
      bool isEnd = line == end.line;
      if (isBegin && isEnd) {
        return (begin.col < col && col < end.col) ||
               (!strict && (col == begin.col || col == end.col));
      }
      if (isBegin) return col > begin.col || (!strict && col == begin.col);
      if (isEnd) return col < end.col || (!strict && col == end.col);
      return true;
    }
    if (p == end.line) return false;
  }
  return false;
}

// For marks on two different lines this does not test that the end follows the begin; BlockInvalid
// walks the lines to find that out.
bool BlockDisplayable(const TextStore& store) {
  const BlockMarks& block = store.Block;
  if (store.BlockHidden || block.begin.line == nullptr || block.end.line == nullptr) return false;
  return block.begin.line != block.end.line || block.begin.col < block.end.col;
}

// A null end with a set begin also counts as invalid, since the walk runs off the text without
// meeting it.
bool BlockInvalid(TextStore& store) {
  const BlockMarks& block = store.Block;
  if (block.begin.line == nullptr) return true;
  if (block.begin.line == block.end.line) return block.begin.col >= block.end.col;
  for (const TextLine* p = block.begin.line; p != nullptr; p = p->next()) {
    if (p == block.end.line) return false;
  }
  return true;
}

void DropEmptyBlock(TextStore& store) {
  BlockMarks& block = store.Block;
  if (block.begin.line != nullptr && block.begin.line == block.end.line &&
      block.begin.col >= block.end.col) {
    block.begin.line = nullptr;
    block.end.line = nullptr;
    ClearBlockFlags(store);
  }
}

// Reaches the texts shown in the window ring, walking both ways from each topLine. A text shown in
// two windows is cleared twice, which does no harm.
void ClearBlockFlags(TextStore& store) {
  EditWindow* start = store.CurrentWindow;
  if (start == nullptr) return;
  EditWindow* w = start;
  do {
    for (TextLine* p = w->topLine; p != nullptr; p = p->prev()) p->ClearFlags(BlockFlag);
    if (w->topLine != nullptr) {
      for (TextLine* p = w->topLine->next(); p != nullptr; p = p->next()) p->ClearFlags(BlockFlag);
    }
    w = w->next;
  } while (w != start && w != nullptr);
}

void MoveWindowsOutOfBlock(TextStore& store, EditWindow* window) {
  const BlockMarks& block = store.Block;
  if (block.begin.line == nullptr) return;
  EditWindow* w = window;
  do {
    if (w->textId == window->textId) {
      if (PositionInBlock(store, w->topLine, 1, false) || w->topLine == block.end.line) {
        w->topLine = block.begin.line;
      }
      if (PositionInBlock(store, w->curLine, CursorByte(w), false) ||
          w->curLine == block.end.line) {
        w->curLine = block.begin.line;
        w->cursorCol = ColumnOfByte(w, block.begin.line, block.begin.col);
        w->lineNumber = 0;  // the block's begin line was not counted
      }
    }
    w = w->next;
  } while (w != window && w != nullptr);
}

}  // namespace pellomar
