// Moving the block to the cursor, from this text or another window's. Across
// lines the block's lines are relinked, never copied: three splits, the run
// of lines taken out and put back at the cursor, three joins.
#include <algorithm>
#include <array>

#include "blocks/BlockCommands.h"
#include "blocks/BlockSupport.h"
#include "input/Messages.h"
#include "text/Cells.h"
#include "text/Conversion.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// The block and the cursor on one line: its cells are rearranged in place.
bool MoveInLine(EditorState& ed, TextLine* line, int c) {
  const int b = ed.text.Block.begin.col;
  const int e = ed.text.Block.end.col;
  const int width = e - b;
  if ((c >= line->capacity || e - 1 > line->capacity) &&
      !GrowLine(ed.text, line, std::max(c, e - 1) + 1)) {
    ReportRefusal(ed.input, ed.text);
    return false;
  }
  if (c < b) {
    RecordCells(ed.text, line, c, e - c, e - c);
  } else {
    RecordCells(ed.text, line, b, c - b, c - b);
  }
  std::array<uint8_t, MaxLineBytes + 1> work;
  const int cap = line->capacity;
  for (int col = 1; col <= cap; ++col) work[col] = line->text()[col];
  uint8_t* cells = line->text();
  line->ForgetReadLength();
  int newBegin;
  if (c < b) {
    // The block goes left to the cursor; the text it jumps over follows it.
    for (int i = 0; i < width; ++i) cells[c + i] = work[b + i];
    for (int i = 0; i < b - c; ++i) cells[c + width + i] = work[c + i];
    newBegin = c;
  } else {
    // The block goes right, to end just before the cursor.
    for (int i = 0; i < c - e; ++i) cells[b + i] = work[e + i];
    for (int i = 0; i < width; ++i) cells[b + c - e + i] = work[b + i];
    newBegin = b + c - e;
  }
  if (line->HasFlags(MarkerFlag)) {
    for (TextPosition& marker : ed.text.MarkerTable) {
      if (marker.line != line) continue;
      int& col = marker.col;
      if (c < b) {
        if (col >= c && col < b) {
          col += width;
        } else if (col >= b && col < e) {
          col = col - b + c;
        }
      } else {
        if (col >= b && col < e) {
          col += c - e;
        } else if (col >= e && col < c) {
          col -= width;
        }
      }
    }
  }
  ed.text.Block.begin.col = newBegin;
  ed.text.Block.end.col = newBegin + width;
  return true;
}

// The block over several lines, or on a line other than the cursor's.
bool MoveAcrossLines(EditorState& ed, TextLine* cursorLine, int c) {
  TextLine* const beginLine = ed.text.Block.begin.line;
  TextLine* const endLine = ed.text.Block.end.line;
  const int b = ed.text.Block.begin.col;
  const int e = ed.text.Block.end.col;
  const bool oneLine = beginLine == endLine;
  const bool cursorOnEnd = cursorLine == endLine;
  const bool cursorOnBegin = cursorLine == beginLine;
  // Lines come and go in the block's text and in the cursor's: where the
  // cursor line of each window on them ends up is counted again.
  EditWindow* const source = FindWindowShowing(ed.text, beginLine);
  ForgetLineNumbers(ed.text, ed.text.CurrentWindow->textId);
  if (source != nullptr) ForgetLineNumbers(ed.text, source->textId);
  // Each step is recorded in the history of the text it changes.
  const int cursorText = ed.text.CurrentWindow->textId;
  const int blockText = source != nullptr ? source->textId : cursorText;
  // The two texts may be of different kinds: each keeps to its own line
  // limit, and the block is converted to the cursor text's kind.
  const CharSet toSet = ed.text.CurrentWindow->charSet;
  const CharSet fromSet = source != nullptr ? source->charSet : toSet;
  if (!BlockFitsConverted(ed, fromSet, toSet)) return false;
  auto inBlockText = [&] {
    SetChangeText(ed.text, blockText);
    ed.text.LineLimit = LineLimitOf(fromSet);
  };
  auto inCursorText = [&] {
    SetChangeText(ed.text, cursorText);
    ed.text.LineLimit = LineLimitOf(toSet);
  };

  // Splits from right to left within a line, so that each column still
  // names the characters it named before. A split that fails takes back the
  // ones made: nothing has moved yet.
  TextLine* cursorTail = nullptr;  // the text from the cursor on
  TextLine* endTail = nullptr;     // the text after the block
  TextLine* blockHead = nullptr;   // the block's first piece
  if (cursorOnEnd) {
    cursorTail = SplitLine(ed.text, TextPosition{cursorLine, c});
    if (cursorTail == nullptr) {
      ReportRefusal(ed.input, ed.text);
      return false;
    }
  }
  inBlockText();
  endTail = SplitLine(ed.text, TextPosition{endLine, e});
  if (endTail == nullptr) {
    ReportRefusal(ed.input, ed.text);
    inCursorText();
    if (cursorTail != nullptr) UndoSplit(ed, cursorLine, c - 1, toSet);
    return false;
  }
  blockHead = SplitLine(ed.text, TextPosition{beginLine, b});
  if (blockHead == nullptr) {
    ReportRefusal(ed.input, ed.text);
    UndoSplit(ed, endLine, e - 1, fromSet);
    inCursorText();
    if (cursorTail != nullptr) UndoSplit(ed, cursorLine, c - 1, toSet);
    return false;
  }
  if (!cursorOnEnd) {
    inCursorText();
    cursorTail = SplitLine(ed.text, TextPosition{cursorLine, c});
    if (cursorTail == nullptr) {
      ReportRefusal(ed.input, ed.text);
      inBlockText();
      UndoSplit(ed, beginLine, b - 1, fromSet);
      UndoSplit(ed, endLine, e - 1, fromSet);
      inCursorText();
      return false;
    }
  }

  // From here on nothing can fail but a join, which leaves two lines apart.
  // The block's own text moves off every view of its text first.
  if (source != nullptr) {
    source->modified = true;
    MoveWindowsOutOfBlock(ed.text, source);
  }

  TextLine* const blockLast = oneLine ? blockHead : endLine;
  TextLine* const head = cursorOnEnd ? endTail : cursorLine;

  // Take the run out; its neighbours close up.
  TextLine* before = blockHead->prev();
  TextLine* after = blockLast->next();
  const bool otherText = blockText != cursorText;
  if (otherText) {
    inBlockText();
    RecordMovedOut(ed.text, blockHead, blockLast, before, after);
  }
  before->setNext(after);
  if (after != nullptr) {
    after->setPrev(before);
  } else {
    LastLineBecomes(ed.text, blockLast, before);
  }
  // Put it in after the head of the cursor line.
  TextLine* headNext = head->next();
  head->setNext(blockHead);
  blockHead->setPrev(head);
  blockLast->setNext(headNext);
  if (headNext != nullptr) {
    headNext->setPrev(blockLast);
  } else {
    LastLineBecomes(ed.text, head, blockLast);
  }
  inCursorText();
  if (otherText) {
    RecordLinked(ed.text, blockHead, blockLast);
  } else {
    RecordMoved(ed.text, blockHead, blockLast, before, after);
  }

  // The new marks go on the pieces now and travel through the joins with
  // their characters. A block from a text of the other kind becomes this
  // text's characters.
  int endCol = oneLine ? e - b + 1 : e;
  if (fromSet != toSet) {
    const int convertedEnd = ConvertedColumn(blockLast, endCol, fromSet, toSet);
    int replaced = 0;
    for (TextLine* p = blockHead;; p = p->next()) {
      const int lost = ConvertLine(ed.text, p, fromSet, toSet);
      if (lost < 0) {
        // No memory to widen the line: it and the lines after it keep
        // their bytes, and the shortage is reported.
        ReportRefusal(ed.input, ed.text);
        break;
      }
      replaced += lost;
      if (p == blockLast) {
        endCol = convertedEnd;
        break;
      }
    }
    NoteReplacedCharacters(ed, replaced);
  }
  ed.text.Block.begin = TextPosition{blockHead, 1};
  ed.text.Block.end = TextPosition{blockLast, endCol};

  const bool lastJoined = JoinKeepingBlock(ed, blockLast, endCol - 1, toSet);
  JoinKeepingBlock(ed, head, head == endTail ? c - e : c - 1, toSet);
  if (cursorOnBegin) {
    // The text between the cursor and the block now follows the block's
    // last line; the text after the block joins it.
    TextLine* joinTo = endTail->prev();
    JoinKeepingBlock(ed, joinTo, lastJoined ? (e - 1) + (b - c) : b - c, toSet);
  } else {
    inBlockText();
    JoinKeepingBlock(ed, beginLine, b - 1, fromSet);
    inCursorText();
  }
  return true;
}

}  // namespace

void MoveBlock(EditorState& ed) {
  if (!BlockDefined(ed)) return;
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* const cursorLine = w->curLine;
  const int c = CursorByte(w);
  if (PositionInBlock(ed.text, cursorLine, c, false)) return;

  ed.text.MemoryReserve = MoveReserve;
  const bool inLine =
      ed.text.Block.begin.line == ed.text.Block.end.line && ed.text.Block.begin.line == cursorLine;
  const bool moved = inLine ? MoveInLine(ed, cursorLine, c) : MoveAcrossLines(ed, cursorLine, c);
  ed.text.MemoryReserve = NormalReserve;
  if (moved) FinishBlockCommand(ed);
}

}  // namespace pellomar
