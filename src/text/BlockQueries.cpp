// The block queries of the primitives, and the snapshot of the current line.
#include <cstring>

#include "text/Primitives.h"

namespace pellomar {

void TakeSnapshot(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w == nullptr || w->curLine == nullptr) return;
  const TextLine* line = w->curLine;
  if (TextLine* saved = ed.SavedLine; saved != nullptr) {
    // SavedLine's buffer holds 999 cells, the most any line has.
    saved->capacity = line->capacity;
    saved->flags = line->flags;
    std::memcpy(saved->text() + 1, line->text() + 1, static_cast<std::size_t>(line->capacity));
  }
  ed.SavedLineCol = w->cursorCol;
  ed.SavedBlockMarks.begin.line = ed.Block.begin.line;
  ed.SavedBlockMarks.end.line = ed.Block.end.line;
  if (ed.Block.begin.line == line) ed.SavedBlockMarks.begin.col = ed.Block.begin.col;
  if (ed.Block.end.line == line) ed.SavedBlockMarks.end.col = ed.Block.end.col;
}

bool PositionInBlock(EditorState& ed, TextLine* line, int col, bool strict) {
  const TextPosition& begin = ed.Block.begin;
  const TextPosition& end = ed.Block.end;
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

bool BlockDisplayable(const EditorState& ed) {
  const BlockMarks& block = ed.Block;
  if (ed.BlockHidden || block.begin.line == nullptr || block.end.line == nullptr) return false;
  return block.begin.line != block.end.line || block.begin.col < block.end.col;
}

bool BlockInvalid(EditorState& ed) {
  const BlockMarks& block = ed.Block;
  if (block.begin.line == nullptr) return true;
  if (block.begin.line == block.end.line) return block.begin.col >= block.end.col;
  for (const TextLine* p = block.begin.line; p != nullptr; p = p->next()) {
    if (p == block.end.line) return false;
  }
  return true;
}

void DropEmptyBlock(EditorState& ed) {
  BlockMarks& block = ed.Block;
  if (block.begin.line != nullptr && block.begin.line == block.end.line &&
      block.begin.col >= block.end.col) {
    block.begin.line = nullptr;
    block.end.line = nullptr;
    ClearBlockFlags(ed);
  }
}

void ClearBlockFlags(EditorState& ed) {
  EditWindow* start = ed.CurrentWindow;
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

void MoveWindowsOutOfBlock(EditorState& ed, EditWindow* window) {
  const BlockMarks& block = ed.Block;
  if (block.begin.line == nullptr) return;
  EditWindow* w = window;
  do {
    if (w->textId == window->textId) {
      if (PositionInBlock(ed, w->topLine, 1, false) || w->topLine == block.end.line) {
        w->topLine = block.begin.line;
      }
      if (PositionInBlock(ed, w->curLine, w->cursorCol, false) || w->curLine == block.end.line) {
        w->curLine = block.begin.line;
        w->cursorCol = block.begin.col;
      }
    }
    w = w->next;
  } while (w != window && w != nullptr);
}

}  // namespace pellomar
