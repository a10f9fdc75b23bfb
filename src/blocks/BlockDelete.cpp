// Deleting the block, wherever it lies. The lines of a block over several
// lines go to the undo stack, so that undelete brings them back.
#include <algorithm>
#include <cstring>

#include "blocks/BlockCommands.h"
#include "blocks/BlockSupport.h"
#include "input/Messages.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Undo.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// Columns b to e - 1 of the line are removed; the rest of the line closes up.
void DeleteInLine(EditorState& ed, TextLine* line) {
  const int b = ed.text.Block.begin.col;
  const int e = ed.text.Block.end.col;
  const int width = e - b;
  const int n = LineLength(line);
  RecordCells(ed.text, line, b, e <= n ? width : n - b + 1, 0);
  uint8_t* cells = line->text();
  line->ForgetReadLength();
  if (e <= n) {
    std::memmove(cells + b, cells + e, static_cast<std::size_t>(n - e + 1));
    std::memset(cells + n - width + 1, BlankChar, static_cast<std::size_t>(width));
  } else if (b <= n) {
    std::memset(cells + b, BlankChar, static_cast<std::size_t>(n - b + 1));
  }
  if (EditWindow* w = ed.text.CurrentWindow; w->curLine == line)
    w->cursorCol = CursorColumnOfByte(w, line, b);
  if (line->HasFlags(MarkerFlag)) {
    for (TextPosition& marker : ed.text.MarkerTable) {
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
bool DeleteAcrossLines(EditorState& ed, EditWindow* const source) {
  TextLine* const beginLine = ed.text.Block.begin.line;
  const int b = ed.text.Block.begin.col;

  // The text loses lines: where the cursor line of each window on it ends
  // up is counted again; the text's size follows.
  int32_t added = 0;
  auto linesWent = [&] {
    if (source != nullptr) LinesAdded(ed.text, source->textId, 0, added, nullptr);
  };
  ed.text.MemoryReserve = DeleteReserve;
  TextLine* blockHead = SplitLine(ed.text, ed.text.Block.begin);
  if (blockHead == nullptr) {
    ReportRefusal(ed.input, ed.text);
    ed.text.MemoryReserve = NormalReserve;
    return false;
  }
  TextLine* endTail = SplitLine(ed.text, ed.text.Block.end);
  if (endTail == nullptr) {
    ReportRefusal(ed.input, ed.text);
    added = UndoSplit(ed, beginLine, b - 1, BlockCharSet(ed)) ? 0 : 1;
    linesWent();
    ed.text.MemoryReserve = NormalReserve;
    return false;
  }
  added = 2;

  // Every view and cursor of the text leaves the block for its begin.
  if (source != nullptr) {
    MoveWindowsOutOfBlock(ed.text, source);
    source->modified = true;
  }
  EditWindow* w = ed.text.CurrentWindow;
  const TextPosition cursor{w->curLine, CursorByte(w)};

  ed.text.Block.end.line = nullptr;
  int lines = 0;
  for (TextLine* p = blockHead; p != endTail; p = p->next()) ++lines;
  RoomForCopies(ed.text, endTail->prev(), lines);
  if (RecordUnlinked(ed.text, blockHead, endTail->prev(), beginLine, endTail)) {
    // The change history keeps the lines; the undo stack gets copies.
    int count = 0;
    for (TextLine* p = blockHead; p != endTail; p = p->next()) {
      for (TextPosition& marker : ed.text.MarkerTable) {
        if (marker.line == p) marker.line = nullptr;
      }
      ++count;
    }
    added -= count;
    PushDeletedCopies(ed.text, endTail->prev(), count);
  } else {
    for (TextLine* p = blockHead; p != endTail;) {
      TextLine* next = p->next();
      PushDeletedLine(ed.text, p);
      --added;
      p = next;
    }
  }
  beginLine->setNext(endTail);
  endTail->setPrev(beginLine);
  if (JoinNext(ed.text, beginLine, b - 1, BlockCharSet(ed))) {
    --added;
  } else {
    ReportRefusal(ed.input, ed.text);
  }
  linesWent();

  ed.text.MemoryReserve = NormalReserve;
  FitCursorRows(ed.text);
  if (!JumpToPosition(ed.text, cursor)) ReportRefusal(ed.input, ed.text);
  return true;
}

}  // namespace

void DeleteBlock(EditorState& ed) {
  if (!BlockDefined(ed)) return;
  TextLine* const beginLine = ed.text.Block.begin.line;
  // The block's text is the one that changes.
  EditWindow* const source = FindWindowShowing(ed.text, beginLine);
  if (source != nullptr) SetChangeText(ed.text, source->textId);
  if (beginLine == ed.text.Block.end.line) {
    if (source == nullptr) return;
    MoveWindowsOutOfBlock(ed.text, source);
    DeleteInLine(ed, beginLine);
    source->modified = true;
  } else {
    // The lines of the block's text keep to its own kind's limit.
    const int limit = ed.text.LineLimit;
    if (source != nullptr) ed.text.LineLimit = LineLimitOf(source->charSet);
    const bool deleted = DeleteAcrossLines(ed, source);
    ed.text.LineLimit = limit;
    if (!deleted) return;
  }
  // The begin stays where the block began, so that going there still works.
  ed.text.Block.end.line = nullptr;
  ClearBlockFlags(ed.text);
  ed.text.BlockHidden = true;
}

}  // namespace pellomar
