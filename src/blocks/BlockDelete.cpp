// Deleting the block, wherever it lies. The lines of a block over several
// lines go to the undo stack, so that undelete brings them back.
#include <algorithm>
#include <cstring>

#include "blocks/BlockCommands.h"
#include "blocks/BlockSupport.h"
#include "commands/GotoMarkers.h"
#include "text/Primitives.h"
#include "text/Undo.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// Columns b to e - 1 of the line are removed; the rest of the line closes up.
void DeleteInLine(EditorState& ed, TextLine* line) {
  const int b = ed.Block.begin.col;
  const int e = ed.Block.end.col;
  const int width = e - b;
  const int n = LineLength(line);
  uint8_t* cells = line->text();
  if (e <= n) {
    std::memmove(cells + b, cells + e, static_cast<std::size_t>(n - e + 1));
    std::memset(cells + n - width + 1, BlankChar, static_cast<std::size_t>(width));
  } else if (b <= n) {
    std::memset(cells + b, BlankChar, static_cast<std::size_t>(n - b + 1));
  }
  if (ed.CurrentWindow->curLine == line) ed.CurrentWindow->cursorCol = b;
  if (line->HasFlags(MarkerFlag)) {
    for (TextPosition& marker : ed.MarkerTable) {
      if (marker.line != line) continue;
      if (marker.col >= e) {
        marker.col -= width;
      } else if (marker.col >= b) {
        marker = TextPosition{nullptr, 0};
      }
    }
    DropMarkerFlagIfUnmarked(ed, line);
  }
}

// The block over several lines: its pieces go to the undo stack in text
// order. False when a split could not be made (nothing changed).
bool DeleteAcrossLines(EditorState& ed) {
  TextLine* const beginLine = ed.Block.begin.line;
  const int b = ed.Block.begin.col;

  ed.MemoryReserve = DeleteReserve;
  TextLine* blockHead = SplitLine(ed, ed.Block.begin);
  if (blockHead == nullptr) {
    ed.MemoryReserve = NormalReserve;
    return false;
  }
  TextLine* endTail = SplitLine(ed, ed.Block.end);
  if (endTail == nullptr) {
    UndoSplit(ed, beginLine, b - 1);
    ed.MemoryReserve = NormalReserve;
    return false;
  }

  // Every view and cursor of the text leaves the block for its begin.
  EditWindow* source = FindWindowShowing(ed, beginLine);
  if (source != nullptr) {
    MoveWindowsOutOfBlock(ed, source);
    source->modified = true;
  }
  EditWindow* w = ed.CurrentWindow;
  const TextPosition cursor{w->curLine, w->cursorCol};

  ed.Block.end.line = nullptr;
  for (TextLine* p = blockHead; p != endTail;) {
    TextLine* next = p->next();
    PushDeletedLine(ed, p);
    p = next;
  }
  beginLine->setNext(endTail);
  endTail->setPrev(beginLine);
  JoinNext(ed, beginLine, b - 1);

  ed.MemoryReserve = NormalReserve;
  FitCursorRows(ed);
  JumpToPosition(ed, cursor);
  return true;
}

}  // namespace

void DeleteBlock(EditorState& ed) {
  if (!BlockDefined(ed)) return;
  TextLine* const beginLine = ed.Block.begin.line;
  if (beginLine == ed.Block.end.line) {
    EditWindow* source = FindWindowShowing(ed, beginLine);
    if (source == nullptr) return;
    MoveWindowsOutOfBlock(ed, source);
    DeleteInLine(ed, beginLine);
    source->modified = true;
  } else if (!DeleteAcrossLines(ed)) {
    return;
  }
  // The begin stays where the block began, so that going there still works.
  ed.Block.end.line = nullptr;
  ClearBlockFlags(ed);
  ed.BlockHidden = true;
}

}  // namespace pellomar
