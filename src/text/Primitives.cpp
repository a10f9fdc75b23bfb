#include "text/Primitives.h"

#include <algorithm>
#include <cstring>

#include "text/Cells.h"

#include "text/History.h"
#include "text/LineStorage.h"
#include "text/TextRecords.h"

namespace pellomar {

// Moves the following line's text into line from column a + 1 on, its
// markers with it, and frees it. The line already has room for a + k cells.
void JoinInPlace(TextStore& store, TextLine* line, int a) {
  TextLine* following = line->next();
  int k = LineLength(following);
  for (TextPosition& marker : store.MarkerTable) {
    if (marker.line == following) {
      marker.line = line;
      marker.col = BoundedColumn(marker.col + a, store.LineLimit);
    }
  }
  if (following->HasFlags(MarkerFlag)) line->SetFlags(MarkerFlag);
  RecordCells(store, line, a + 1, 0, k);
  // A join that leaves the characters of one of the two lines as they were
  // (the other empty) keeps what that line was read with.
  if (a == 0 && LineLength(line) == 0) {
    if (k > 0 || following->ReadLength() > line->ReadLength()) {
      line->SetReadLength(following->ReadLength());
    }
  } else if (k > 0) {
    line->ForgetReadLength();
  }
  if (k > 0) std::memcpy(line->text() + a + 1, following->text() + 1, static_cast<std::size_t>(k));
  TextLine* after = following->next();
  line->setNext(after);
  if (after != nullptr) {
    after->setPrev(line);
  } else {
    LastLineBecomes(store, following, line);
  }
  if (!RecordUnlinked(store, following, following, line, after)) FreeLine(store, following);
}

int LineLength(const TextLine* line) {
  const uint8_t* cells = line->text();
  int col = line->capacity;
  while (col > 0 && cells[col] == BlankChar) --col;
  return col;
}

int KeptLength(const TextLine* line) {
  const int length = LineLength(line);
  return length > line->ReadLength() ? length : line->ReadLength();
}

int FirstNonBlank(const TextLine* line) {
  const uint8_t* cells = line->text();
  int col = 1;
  while (col < line->capacity && cells[col] == BlankChar) ++col;
  return col >= line->capacity ? 0 : col;
}

TextLine* FirstLineOf(TextLine* line) {
  while (line != nullptr && line->prev() != nullptr) line = line->prev();
  return line;
}

void InsertLineAfter(TextStore& store, TextLine* existing, TextLine* added) {
  added->setPrev(existing);
  added->setNext(existing->next());
  existing->setNext(added);
  if (added->next() != nullptr) {
    added->next()->setPrev(added);
  } else {
    LastLineBecomes(store, existing, added);
  }
  RecordLinked(store, added, added);
}

bool InsertBlanks(TextStore& store, TextLine* line, int col, int n) {
  if (col < 1) col = 1;
  if (n < 0) n = 0;
  int len = LineLength(line);
  int need = col <= len ? len + n + 1 : col + n + 1;
  // A line of a UTF-8 text keeps to the columns a PC line keeps to by its
  // bytes here.
  if (const EditWindow* w = store.CurrentWindow;
      w != nullptr && w->charSet == CharSet::Utf8 &&
      (col <= len ? LineColumns(w, line) : ColumnOfByte(w, line, col)) + n + 1 > MaxLineCells) {
    store.refusal = Refusal::LineTooLong;
    return false;
  }
  if (!GrowLine(store, line, need)) return false;
  RecordCells(store, line, col, 0, n);
  uint8_t* cells = line->text();
  if (col <= len) {
    std::memmove(cells + col + n, cells + col, static_cast<std::size_t>(len - col + 1));
  }
  std::memset(cells + col, BlankChar, static_cast<std::size_t>(n));
  line->ForgetReadLength();
  ShiftMarkerColumns(store, line, col, n);
  ShiftBlockColumns(store, line, col, n);
  return true;
}

void ShiftBlockColumns(TextStore& store, TextLine* line, int col, int n) {
  for (TextPosition* end : {&store.Block.begin, &store.Block.end}) {
    if (end->line == line && col < end->col)
      end->col = BoundedColumn(end->col + n, store.LineLimit);
  }
}

void ShiftMarkerColumns(TextStore& store, TextLine* line, int col, int n) {
  if (!line->HasFlags(MarkerFlag)) return;
  for (TextPosition& marker : store.MarkerTable) {
    if (marker.line == line && marker.col >= col)
      marker.col = BoundedColumn(marker.col + n, store.LineLimit);
  }
}

TextLine* SplitLine(TextStore& store, TextPosition at) {
  TextLine* line = at.line;
  int col = std::max(1, at.col);
  int len = LineLength(line);
  int k = col - 1 <= len ? len - (col - 1) : 0;
  TextLine* tail = NewLine(store, k);
  if (tail == nullptr) return nullptr;
  InsertLineAfter(store, line, tail);
  if (k > 0) {
    std::memcpy(tail->text() + 1, line->text() + col, static_cast<std::size_t>(k));
    RecordCells(store, line, col, k, 0);
    std::memset(line->text() + col, BlankChar, static_cast<std::size_t>(k));
    // A split before the first column moves the characters as they were.
    if (col == 1) tail->SetReadLength(line->ReadLength());
    line->ForgetReadLength();
  }
  if (line->HasFlags(MarkerFlag)) {
    bool stays = false;
    for (TextPosition& marker : store.MarkerTable) {
      if (marker.line != line) continue;
      if (marker.col >= col) {
        marker.line = tail;
        marker.col = marker.col - col + 1;
        tail->SetFlags(MarkerFlag);
      } else {
        stays = true;
      }
    }
    if (!stays) line->ClearFlags(MarkerFlag);
  }
  return tail;
}

bool SplitAtCursor(TextStore& store) {
  EditWindow* w = store.CurrentWindow;
  TextLine* old = w->curLine;
  int oc = CursorByte(w);
  TextLine* added = SplitLine(store, TextPosition{old, oc});
  if (added == nullptr) return false;
  const int32_t k = w->lineNumber;
  LinesAdded(store, w->textId, k == 0 ? 0 : k + 1, 1, w);
  w->curLine = added;
  MoveLineNumber(w, 1);
  w->cursorCol = 1;
  int d = 0;
  if (w->autoIndent && FirstNonBlank(old) > 1) {
    d = FirstNonBlank(old) - 1;
    if (InsertBlanks(store, added, 1, d)) {
      w->cursorCol = d + 1;
    } else {
      d = 0;
    }
  }
  int shift = oc - d - 1;
  BlockMarks& block = store.Block;
  if (BlockDisplayable(store) && old->HasFlags(BlockFlag)) added->SetFlags(BlockFlag);
  bool beginMoved = block.begin.line == old && oc <= block.begin.col;
  if (beginMoved) {
    block.begin.line = added;
    block.begin.col -= shift;
    old->ClearFlags(BlockFlag);
  }
  if (block.end.line == old) {
    // An end at the split column stays behind, unless the begin went ahead:
    // the marks must not change places (an empty block would become one that
    // runs from the new line to the end of the text).
    if (oc < block.end.col || (beginMoved && oc <= block.end.col)) {
      block.end.line = added;
      block.end.col -= shift;
    } else {
      added->ClearFlags(BlockFlag);
    }
  }
  w->modified = true;
  return true;
}

bool JoinNext(TextStore& store, TextLine* line, int a, CharSet set) {
  TextLine* following = line->next();
  if (following == nullptr) return true;
  // Text of the line beyond a would be overwritten: join after it instead.
  a = std::max(a, LineLength(line));
  if (set == CharSet::Utf8 && CellView(line, set).ColumnOf(ByteIndex{a + 1}).value - 1 +
                                      CellView(following, set).Columns() >
                                  MaxLineCells) {
    store.refusal = Refusal::LineTooLong;  // 999 columns at most
    return false;
  }
  if (!GrowLine(store, line, a + LineLength(following))) return false;
  JoinInPlace(store, line, a);
  return true;
}

bool JoinAtCursor(TextStore& store) {
  EditWindow* w = store.CurrentWindow;
  TextLine* line = w->curLine;
  TextLine* following = line->next();
  if (following == nullptr) return true;
  int a = std::max(CursorByte(w) - 1, LineLength(line));
  if (w->charSet == CharSet::Utf8 &&
      std::max(w->cursorCol - 1, LineColumns(w, line)) + LineColumns(w, following) > MaxLineCells) {
    store.refusal = Refusal::LineTooLong;  // 999 columns at most
    return false;
  }
  // Room first, so that a join that cannot be made moves nothing.
  if (!GrowLine(store, line, a + LineLength(following))) return false;
  BlockMarks& block = store.Block;
  bool beginMoves = block.begin.line == following;
  if (beginMoves) {
    block.begin.line = line;
    block.begin.col = BoundedColumn(block.begin.col + a, store.LineLimit);
  }
  bool endMoves = block.end.line == following;
  if (endMoves) {
    block.end.line = line;
    block.end.col = BoundedColumn(block.end.col + a, store.LineLimit);
  }
  // An end brought up before a begin beyond the text of this line empties
  // the block, which goes: a split could otherwise part its marks the wrong
  // way round.
  if (endMoves) DropEmptyBlock(store);
  if (beginMoves && BlockDisplayable(store)) line->SetFlags(BlockFlag);
  DetachFromWindows(store, following);
  JoinInPlace(store, line, a);
  // The joined line was the one after the cursor line.
  const int32_t k = w->lineNumber;
  LinesAdded(store, w->textId, k == 0 ? 0 : k + 2, -1, w);
  return true;
}

void DetachFromWindows(TextStore& store, TextLine* line) {
  EditWindow* first = store.FirstWindow;
  if (first == nullptr) return;
  EditWindow* w = first;
  do {
    if (w->topLine == line) {
      if (line->prev() != nullptr) {
        if (w->curLine == line) {
          w->curLine = line->prev();
          w->cursorRow = 1;
          MoveLineNumber(w, -1);
        }
        w->topLine = line->prev();
      } else if (line->next() != nullptr) {
        if (w->curLine == line) {
          w->curLine = line->next();
          w->cursorRow = 1;
          MoveLineNumber(w, 1);
        } else {
          --w->cursorRow;
        }
        w->topLine = line->next();
      } else {
        // The line is the whole text: the current window already shows the
        // line that takes its place.
        EditWindow* current = store.CurrentWindow;
        if (current != nullptr && current != w && current->textId == w->textId &&
            current->curLine != line) {
          w->topLine = current->curLine;
          w->curLine = current->curLine;
          w->cursorRow = 1;
          w->lineNumber = current->lineNumber;
        }
      }
    } else if (w->curLine == line) {
      if (line->next() != nullptr) {
        w->curLine = line->next();
        MoveLineNumber(w, 1);
      } else {
        w->curLine = line->prev();
        --w->cursorRow;
        MoveLineNumber(w, -1);
      }
    } else {
      // Is the line above the cursor within the window?
      TextLine* p = w->topLine;
      for (int step = 1; p != nullptr && p != w->curLine && step < w->cursorRow; ++step) {
        p = p->next();
        if (p == line) {
          if (w->curLine->next() != nullptr) {
            w->curLine = w->curLine->next();
            MoveLineNumber(w, 1);
          } else {
            --w->cursorRow;
          }
          break;
        }
      }
    }
    w = w->next;
  } while (w != first && w != nullptr);
}

}  // namespace pellomar
