#include "commands/Editing.h"

#include <algorithm>
#include <cstring>

#include "commands/Movement.h"
#include "commands/Typing.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "screen/Background.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Undo.h"
#include "text/Windows.h"
#include "text/WordChars.h"

namespace pellomar {

namespace {

constexpr int MaxCursorColumn = MaxLineCells;

// Enter's split at the cursor, its refusal reported; a line split whole
// shows at once, uncut by keys.
void SplitAtCursorReporting(EditorState& ed) {
  const bool split = SplitAtCursor(ed.text);
  ReportRefusal(ed.input, ed.text);
  if (split) ed.screen.RedisplayInterruptible = false;
}

bool MarkerOn(const EditorState& ed, const TextLine* line) {
  return std::any_of(ed.text.MarkerTable.begin(), ed.text.MarkerTable.end(),
                     [line](const TextPosition& m) { return m.line == line; });
}

// The line lies between the block's begin and end lines of a shown block.
bool InShownBlock(const EditorState& ed, const TextLine* line) {
  if (!BlockDisplayable(ed.text)) return false;
  for (const TextLine* p = ed.text.Block.begin.line; p != nullptr; p = p->next()) {
    if (p == line) return true;
    if (p == ed.text.Block.end.line) return false;
  }
  return false;
}

void ClearMarkersOn(EditorState& ed, const TextLine* line) {
  for (TextPosition& m : ed.text.MarkerTable) {
    if (m.line == line) m.line = nullptr;
  }
}

void ClearBlock(EditorState& ed) {
  ed.text.Block.begin.line = nullptr;
  ed.text.Block.end.line = nullptr;
}

// One block mark of the cursor line back to its saved place.
void RestoreBlockMark(EditorState& ed, TextPosition& mark, const TextPosition& saved,
                      TextLine* line) {
  if (mark.line != line) return;
  mark.col = saved.col;
  if (mark.line == saved.line) return;
  // The saved mark refers to a line only by reference; use it only while that
  // line is still part of this text.
  if (saved.line != nullptr && !TextHolds(line, saved.line)) return;
  mark.line = saved.line;
  ClearBlockFlags(ed.text);
}

// The tab stop that line l offers from column from: the first character of
// its next word, its length + 1 past the last word, 1 beyond its end, 0 for an
// empty line.
// Columns are display columns; blanks are single bytes in either kind of
// text, so the line's bytes are walked.
int TabStop(const TextLine* l, int from, CharSet set) {
  const int len = LineLength(l);
  if (len == 0) return 0;
  const CellView view(l, set);
  if (from > view.Columns()) return 1;
  const uint8_t* t = l->text();
  int i = view.ByteOf(DisplayColumn{from}).value;
  if (t[i] != BlankChar) {
    while (i <= len && t[i] != BlankChar) ++i;
  }
  while (i <= len && t[i] == BlankChar) ++i;
  return view.ColumnOf(ByteIndex{i}).value;
}

// The stop offered by the first non-empty line below the cursor line.
int StopBelow(const TextLine* cur, CharSet set) {
  for (const TextLine* p = cur->next(); p != nullptr; p = p->next()) {
    if (LineLength(p) != 0) return TabStop(p, 1, set);
  }
  return 0;
}

// After undo or redo: the screen follows the restored view; nothing to do
// is said on the prompt line.
void ShowChangeResult(EditorState& ed, ChangeResult result, MessageCode nothing) {
  switch (result) {
    case ChangeResult::Done:
      FitColumns(ed.screen, ed.text.CurrentWindow);
      ed.SnapshotPending = true;
      ed.screen.RedisplayInterruptible = false;
      ed.screen.RedrawNeeded = true;
      break;
    case ChangeResult::Nothing:
      ed.Notice = MessageText(nothing);
      break;
    case ChangeResult::NoMemory:
      ReportError(ed.input, MessageCode::InsufficientMemory);
      break;
  }
}

// Blank, word character or other, for delete word.
int CellClass(const EditWindow* w, const TextLine* line, int col) {
  const LineCell cell = CellView(line, w->charSet).AtColumn(DisplayColumn{col});
  if (cell.kind == CellKind::Byte && cell.codePoint == BlankChar) return 1;
  return IsWordCell(cell) ? 2 : 3;
}

}  // namespace

void UndeleteLine(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  // A line deleted from a UTF-8 text may keep more bytes than a line of a
  // PC text holds: it stays on the stack.
  const TextLine* next = ed.text.undo.head;
  if (w->charSet == CharSet::Pc && next != nullptr && KeptLength(next) > MaxLineCells) {
    ReportError(ed.input, MessageCode::LineTooLongForPc);
    return;
  }
  TextLine* restored = PopDeletedLine(ed.text);
  if (restored == nullptr) return;
  if (w->charSet == CharSet::Pc && restored->capacity > MaxLineCells)
    NarrowLine(ed.text, restored, KeptLength(restored));
  w->modified = true;
  TextLine* cur = w->curLine;
  const bool onlyLine = w->topLine->prev() == nullptr && w->topLine->next() == nullptr;
  if (onlyLine && LineLength(cur) == 0) {
    // Into the empty text's one line: no second, empty line is added. A
    // restored line of full width needs no more than the widest buffer (a
    // line of a UTF-8 text may be wider).
    const int need = std::min(restored->capacity + 1,
                              std::max(MaxLineCells, static_cast<int>(restored->capacity)));
    if (GrowLine(ed.text, cur, need)) {
      RecordCells(ed.text, cur, 1, 0, LineLength(restored));
      std::memcpy(cur->text() + 1, restored->text() + 1,
                  static_cast<std::size_t>(restored->capacity));
      cur->SetReadLength(restored->ReadLength());
      FreeLine(ed.text, restored);
      FitCursorRows(ed.text);
      return;
    }
    // The empty line cannot take the text: link the restored line in instead
    // of losing it.
    ReportRefusal(ed.input, ed.text);
  }
  TextLine* above = cur->prev();
  restored->setPrev(above);
  restored->setNext(cur);
  cur->setPrev(restored);
  if (above != nullptr) {
    above->setNext(restored);
  } else {
    FirstLineBecomes(ed.text, cur, restored);
  }
  RecordLinked(ed.text, restored, restored);
  if (w->topLine == cur) w->topLine = restored;
  w->curLine = restored;
  // The restored line takes the cursor line's number; the lines from the
  // cursor line on move down.
  LinesAdded(ed.text, w->textId, w->lineNumber, 1, w);
  FitCursorRows(ed.text);
}

void UndoChange(EditorState& ed) {
  ShowChangeResult(ed, UndoLastChange(ed.text), MessageCode::NothingToUndo);
}

void RedoChange(EditorState& ed) {
  ShowChangeResult(ed, RedoNextChange(ed.text), MessageCode::NothingToRedo);
}

void RestoreLine(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  const TextLine* copy = ed.text.SavedLine;
  if (copy == nullptr || copy->capacity <= 0) return;
  TextLine* cur = w->curLine;
  RestoreBlockMark(ed, ed.text.Block.begin, ed.text.SavedBlockMarks.begin, cur);
  RestoreBlockMark(ed, ed.text.Block.end, ed.text.SavedBlockMarks.end, cur);
  if (cur->HasFlags(MarkerFlag) && !copy->HasFlags(MarkerFlag)) ClearMarkersOn(ed, cur);
  // The block's bit stays the line's own: the block may have changed since
  // the copy was taken, and the redisplay sets the bit on the block's lines.
  cur->flags = static_cast<uint16_t>((copy->flags & ~BlockFlag) | (cur->flags & BlockFlag));
  // A marker display bit is kept only while a marker is still on the line.
  if (cur->HasFlags(MarkerFlag) && !MarkerOn(ed, cur)) cur->ClearFlags(MarkerFlag);
  // Nor does the line keep the block colour of a block that has left it since.
  if (cur->HasFlags(BlockFlag) && !InShownBlock(ed, cur)) cur->ClearFlags(BlockFlag);
  const int n = std::min<int>(copy->capacity, cur->capacity);
  RecordCells(ed.text, cur, 1, LineLength(cur), std::min(LineLength(copy), n));
  uint8_t* t = cur->text();
  std::memcpy(t + 1, copy->text() + 1, static_cast<std::size_t>(n));
  for (int c = n + 1; c <= cur->capacity; ++c) t[c] = BlankChar;
  w->cursorCol = ed.text.SavedLineCol;
  w->firstCol = 1;
  FitColumns(ed.screen, w);
  w->modified = true;
}

void Tab(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* cur = w->curLine;
  const int col = w->cursorCol;
  int t = cur->prev() != nullptr ? TabStop(cur->prev(), col, w->charSet) : 0;
  if (t == 0 || (t <= col && LineColumns(w, cur) < col)) t = StopBelow(cur, w->charSet);
  // The cursor never passes the last column, even under a line of full width.
  t = std::min(t, MaxCursorColumn);
  if (t <= col) return;
  if (w->insertMode && LineColumns(w, cur) >= col) {
    if (!InsertBlanks(ed.text, cur, CursorByte(w), t - col)) {
      ReportRefusal(ed.input, ed.text);
      return;
    }
    w->modified = true;
  }
  w->cursorCol = t;
}

void InsertLiteral(EditorState& ed) {
  if (ed.input.typeahead.Empty()) {
    ClearPrompt(ed.screen);
    ShowPrompt(ed.screen);
  }
  ed.input.AbortArmed = false;
  // A character the terminal gives as several bytes comes as a typed paste
  // and goes in as typing puts it; any other paste is no key, and is dropped.
  uint8_t key = 0;
  std::string typed;
  while (WaitKeyOrPaste(ed.input, key, typed)) {
    if (ed.input.LastPasteTyped) {
      TypeUtf8Character(ed, typed);
      return;
    }
  }
  if (ed.input.AbortRequested) return;
  TypeCharacter(ed, key);
}

void NewLine(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->insertMode || w->curLine->next() == nullptr) {
    SplitAtCursorReporting(ed);
    FitCursorRows(ed.text);
  } else {
    CursorDown(ed);
    w->cursorCol = 1;
  }
  w->firstCol = 1;
}

void SplitLineCursorStays(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  const int col = w->cursorCol;
  SplitAtCursorReporting(ed);
  // A split that could not be made leaves the cursor where it was; one whose
  // indentation failed still split the line, so the cursor goes back too.
  if (w->curLine == line) return;
  w->curLine = line;
  MoveLineNumber(w, -1);
  w->cursorCol = col;
  FitCursorRows(ed.text);
}

void DeleteCharacter(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  // The cell's bytes: one in a PC text.
  const LineCell cell = CellView(line, w->charSet).AtColumn(DisplayColumn{w->cursorCol});
  const int col = cell.byte.value;
  const int n = cell.length;
  const int cap = line->capacity;
  if (col > cap) return;
  w->modified = true;
  RecordCells(ed.text, line, col, n, 0);
  uint8_t* t = line->text();
  if (col + n <= cap)
    std::memmove(t + col, t + col + n, static_cast<std::size_t>(cap - col - n + 1));
  for (int c = std::max(cap - n + 1, col); c <= cap; ++c) t[c] = BlankChar;
  line->ForgetReadLength();
  ShiftBlockColumns(ed.text, line, col, -n);
  DropEmptyBlock(ed.text);
  ShiftMarkerColumns(ed.text, line, col + 1, -n);
}

void DeleteCharacterLeft(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->cursorCol > 1) {
    if (w->charSet == CharSet::Pc) {
      --w->cursorCol;
    } else {
      w->cursorCol =
          CellView(w->curLine, w->charSet).ColumnBefore(DisplayColumn{w->cursorCol}).value;
    }
    DeleteCharacter(ed);
    return;
  }
  TextLine* above = w->curLine->prev();
  if (above == nullptr) return;
  // A line above of full width has no column left to join at.
  if (LineColumns(w, above) >= MaxCursorColumn && LineLength(w->curLine) > 0) {
    ReportError(ed.input, MessageCode::LineTooLong);
    return;
  }
  w->modified = true;
  CursorUp(ed);
  EndOfLine(ed);
  if (!JoinAtCursor(ed.text)) ReportRefusal(ed.input, ed.text);
  FitCursorRows(ed.text);
  ed.screen.RedisplayInterruptible = false;
}

void DeleteWord(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  const int col = w->cursorCol;
  if (LineColumns(w, line) < col) {
    w->modified = true;
    if (!JoinAtCursor(ed.text)) ReportRefusal(ed.input, ed.text);
    // A join refused for length has already moved the other windows' cursors
    // off the next line; their rows follow them again here.
    FitCursorRows(ed.text);
    ed.SnapshotPending = true;
  } else {
    const int last = ColumnOfByte(w, line, line->capacity);
    const int k = CellClass(w, line, col);
    if (k != 1) {
      while (col <= last && CellClass(w, line, col) == k) DeleteCharacter(ed);
    }
    while (CellClass(w, line, col) == 1 && LineColumns(w, line) >= col) DeleteCharacter(ed);
  }
  ed.screen.RedisplayInterruptible = false;
}

void DeleteToEndOfLine(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  const int col = CursorByte(w);
  if (col > line->capacity) return;
  RecordCells(ed.text, line, col, LineLength(line) - col + 1, 0);
  uint8_t* t = line->text();
  for (int c = col; c <= line->capacity; ++c) t[c] = BlankChar;
  line->ForgetReadLength();
  w->modified = true;
  BlockMarks& b = ed.text.Block;
  if (b.begin.line == line && b.begin.col > col) {
    line->ClearFlags(BlockFlag);
    if (b.end.line == line || line->next() == nullptr) {
      ClearBlock(ed);
    } else {
      b.begin = TextPosition{line->next(), 1};
    }
  }
  if (b.end.line == line && b.end.col > col) {
    b.end.col = col;
  }
  // A block emptied here goes, as after deleting characters: kept, its marks
  // would be parted the wrong way round by a split at the cursor.
  DropEmptyBlock(ed.text);
  if (line->HasFlags(MarkerFlag)) {
    for (TextPosition& m : ed.text.MarkerTable) {
      if (m.line == line && m.col > col) m.col = col;
    }
  }
}

void DeleteLine(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* old = w->curLine;
  TextLine* after = old->next();
  TextLine* before = old->prev();
  if (after != nullptr || LineLength(old) != 0) RoomForCopies(ed.text, old, 1);
  bool kept = false;  // the change history keeps the line itself
  if (after == nullptr) {
    // The last line gives way to an empty one: a text keeps at least one line.
    TextLine* blank = NewLine(ed.text, 1);
    if (blank == nullptr) {
      ReportRefusal(ed.input, ed.text);
      return;
    }
    // It comes in after the line before that one leaves, so that the text
    // never goes without a line, nor when the change is undone and made again.
    blank->setPrev(old);
    blank->setNext(nullptr);
    old->setNext(blank);
    LastLineBecomes(ed.text, old, blank);
    RecordLinked(ed.text, blank, blank);
    blank->setPrev(before);
    old->setNext(nullptr);
    if (before != nullptr) {
      before->setNext(blank);
    } else {
      FirstLineBecomes(ed.text, old, blank);
    }
    kept = RecordUnlinked(ed.text, old, old, before, blank);
    if (w->topLine == old) w->topLine = blank;
    w->curLine = blank;
  } else if (before == nullptr) {
    w->topLine = after;
    w->curLine = after;
    after->setPrev(nullptr);
    FirstLineBecomes(ed.text, old, after);
    kept = RecordUnlinked(ed.text, old, old, nullptr, after);
  } else {
    if (w->topLine == old) w->topLine = after;
    w->curLine = after;
    before->setNext(after);
    after->setPrev(before);
    kept = RecordUnlinked(ed.text, old, old, before, after);
  }
  w->modified = true;

  BlockMarks& b = ed.text.Block;
  if (b.begin.line == old) {
    if (b.end.line == old || after == nullptr) {
      ClearBlock(ed);
    } else {
      b.begin = TextPosition{after, 1};
    }
  } else if (b.end.line == old) {
    if (after != nullptr) {
      b.end = TextPosition{after, 1};
    } else if (before != nullptr) {
      b.end = TextPosition{before, LineLength(before) + 1};
    } else {
      ClearBlock(ed);
    }
  }
  // An end pulled back before its begin on the line above empties the block,
  // which goes with its colour.
  DropEmptyBlock(ed.text);

  DetachFromWindows(ed.text, old);
  // The cursor's line number stays: the line after it, or the blank one that
  // took the place of the last line, now has it. The lines after it move up.
  if (after != nullptr) {
    const int32_t k = w->lineNumber;
    LinesAdded(ed.text, w->textId, k == 0 ? 0 : k + 1, -1, w);
  }
  if (kept) {
    ClearMarkersOn(ed, old);
    if (after != nullptr || LineLength(old) != 0) PushDeletedCopies(ed.text, old, 1);
  } else if (after != nullptr || LineLength(old) != 0) {
    PushDeletedLine(ed.text, old);
  } else {
    ClearMarkersOn(ed, old);
    FreeLine(ed.text, old);
  }
  w->cursorCol = 1;
  FitCursorRows(ed.text);
  ed.screen.RedisplayInterruptible = false;
}

}  // namespace pellomar
