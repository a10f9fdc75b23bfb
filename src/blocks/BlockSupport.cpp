#include "blocks/BlockSupport.h"

#include <algorithm>
#include <cstring>

#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

bool BlockDefined(EditorState& ed) {
  return BlockDisplayable(ed) && !BlockInvalid(ed);
}

uint8_t CellOf(const TextLine* line, int col) {
  return col >= 1 && col <= line->capacity ? line->text()[col] : BlankChar;
}

bool JoinKeepingBlock(EditorState& ed, TextLine* line, int a) {
  TextLine* following = line->next();
  if (following == nullptr) return false;
  TextLine* after = following->next();
  // JoinNext never lets the joined text overwrite the line's own.
  int at = std::max(a, LineLength(line));
  bool beginMoves = ed.Block.begin.line == following;
  bool endMoves = ed.Block.end.line == following;
  JoinNext(ed, line, a);
  if (line->next() != after) return false;
  if (beginMoves) {
    ed.Block.begin.line = line;
    ed.Block.begin.col += at;
  }
  if (endMoves) {
    ed.Block.end.line = line;
    ed.Block.end.col += at;
  }
  return true;
}

void UndoSplit(EditorState& ed, TextLine* line, int a) {
  TextLine* tail = line->next();
  if (tail == nullptr) return;
  int k = LineLength(tail);
  a = std::max(a, LineLength(line));
  if (a + k > line->capacity) {
    // Not the tail of a split of this line after all: an ordinary join.
    JoinKeepingBlock(ed, line, a);
    return;
  }
  for (TextPosition& marker : ed.MarkerTable) {
    if (marker.line == tail) {
      marker.line = line;
      marker.col += a;
    }
  }
  for (TextPosition* mark : {&ed.Block.begin, &ed.Block.end}) {
    if (mark->line == tail) {
      mark->line = line;
      mark->col += a;
    }
  }
  if (tail->HasFlags(MarkerFlag)) line->SetFlags(MarkerFlag);
  if (k > 0) std::memcpy(line->text() + a + 1, tail->text() + 1, static_cast<std::size_t>(k));
  TextLine* after = tail->next();
  line->setNext(after);
  if (after != nullptr) after->setPrev(line);
  FreeLine(ed, tail);
}

void DropMarkerFlagIfUnmarked(EditorState& ed, TextLine* line) {
  bool marked = std::any_of(ed.MarkerTable.begin(), ed.MarkerTable.end(),
                            [line](const TextPosition& m) { return m.line == line; });
  if (!marked) line->ClearFlags(MarkerFlag);
}

}  // namespace pellomar
