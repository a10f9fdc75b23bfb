/*
 * Walks a TextStore without changing it and gathers one line of text for each broken rule it
 * meets, up to a limit. The window ring comes first, because its list of windows leads to the
 * texts. The walk through a shown text then records its lines, their order and their numbers, and
 * the checks of records, positions, flags, undo lines and the saved line look lines up in that
 * record. They must therefore run after the windows are checked.
 */
#include "text/Invariants.h"

#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

constexpr int kPoolRecords = 7;
constexpr int kMaxWindows = 6;
constexpr std::size_t kMaxProblems = 8;

// Cell 0 of a buffer tells the room of its block: an even count of bytes,
// at most MaxBufferRoom.
bool RoomIsSound(const TextLine* line) {
  // GrowLine and NarrowLine store the spare bytes as BlankChar plus the room: a block of 24 bytes
  // whose cells need 20 has BlankChar + 4 here. A byte smaller than BlankChar gives a negative
  // room and fails.
  const int room = static_cast<int>(line->text()[0]) - BlankChar;
  return room >= 0 && room <= static_cast<int>(MaxBufferRoom) && room % 2 == 0;
}

// Serves one Run only: the line maps, the ring and the problem count fill up as the checks go and
// are not reset.
class Checker {
 public:
  Checker(const TextStore& store, const TextStoreCheck& check) : store_(store), check_(check) {}

  std::string Run() {
    CheckRing();
    // With a ring that has a missing link or does not close, ring_ is no full list of the windows,
    // so what depends on it is skipped. No text is walked then and Live answers false for every
    // line, but the undo stack can still be judged by itself.
    if (ringOk_) {
      CheckWindows();
      CheckTextRecords();
      CheckPositions();
      CheckFlags();
    }
    CheckUndo();
    CheckSavedLine();
    return out_.str();
  }

 private:
  template <typename... Parts>
  void Fail(const Parts&... parts) {
    // The count goes up before it is compared, so eight problems are written and the ninth and
    // later ones are dropped while the checks go on.
    if (++problems_ > kMaxProblems) return;
    (out_ << ... << parts);
    out_ << "\n";
  }

  // The window ring: closed, mutually linked, in screen order, filling the
  // window area; the rest of the seven records in the pool.
  void CheckRing() {
    const EditWindow* first = store_.FirstWindow;
    if (first == nullptr) {
      if (store_.CurrentWindow != nullptr) Fail("CurrentWindow is set but FirstWindow is none");
    } else {
      const EditWindow* w = first;
      // Windows must follow one another without gap or overlap: when one has bottomRow 10, the
      // next must have topRow 11 and firstTextRow 12.
      int expectedTop = store_.WindowAreaTop;
      bool currentSeen = false;
      do {
        ring_.push_back(w);
        // Both links are tested before either is followed. Returning here also leaves out the pool
        // count, which needs the whole ring.
        if (w->next == nullptr || w->prev == nullptr) {
          Fail("window ", ring_.size(), " has a ring link of none");
          ringOk_ = false;
          return;
        }
        if (w->next->prev != w) Fail("window ", ring_.size(), ": next->prev is not the window");
        if (w->prev->next != w) Fail("window ", ring_.size(), ": prev->next is not the window");
        if (w == store_.CurrentWindow) currentSeen = true;
        if (w->topRow != expectedTop) {
          Fail("window ", ring_.size(), " has topRow ", w->topRow, ", expected ", expectedTop);
        }
        if (w->firstTextRow != w->topRow + 1) {
          Fail("window ", ring_.size(), " has firstTextRow ", w->firstTextRow, " with topRow ",
               w->topRow);
        }
        if (w->TextRows() < 1) Fail("window ", ring_.size(), " has no text row");
        // Taken from the window's actual bottom row, so one misplaced window does not by itself
        // make all those after it fail too.
        expectedTop = w->bottomRow + 1;
        w = w->next;
        // A next chain that turns back to some window other than the first would never meet the
        // loop's end condition; the eighth window pushed stops it.
        if (ring_.size() > static_cast<std::size_t>(kPoolRecords)) {
          Fail("the window ring does not close within ", kPoolRecords, " windows");
          ringOk_ = false;
          return;
        }
      } while (w != first);
      int areaBottom = store_.WindowAreaTop + store_.WindowAreaHeight - 1;
      if (ring_.back()->bottomRow != areaBottom) {
        Fail("the last window ends on row ", ring_.back()->bottomRow, ", expected ", areaBottom);
      }
      if (!currentSeen) Fail("CurrentWindow is not in the ring");
      if (ring_.size() > static_cast<std::size_t>(kMaxWindows)) {
        Fail(ring_.size(), " windows are open, more than ", kMaxWindows);
      }
    }
    // The pool is followed through next alone. A pool chain that runs into a closed ring would go
    // round it without end, so the first shared window stops the walk.
    std::unordered_set<const EditWindow*> inRing(ring_.begin(), ring_.end());
    std::size_t pooled = 0;
    for (const EditWindow* w = store_.WindowPool; w != nullptr; w = w->next) {
      if (inRing.count(w) != 0) {
        Fail("a window of the ring is also in the pool");
        break;
      }
      if (++pooled > static_cast<std::size_t>(kPoolRecords)) {
        Fail("the window pool does not end");
        break;
      }
    }
    // Finds records that are in neither list. After an early stop above, pooled is only a partial
    // count and this may report as well.
    if (pooled + ring_.size() != static_cast<std::size_t>(kPoolRecords)) {
      Fail("pool (", pooled, ") and ring (", ring_.size(), ") do not hold the ", kPoolRecords,
           " window records");
    }
    if (store_.WindowCount < 0 || store_.WindowCount > kMaxWindows) {
      Fail("WindowCount is ", store_.WindowCount);
    }
  }

  // Walks the text holding the line and records its lines; returns its first
  // line, or nullptr when the links are broken.
  // A PC text's lines hold at most MaxLineCells bytes, one cell each.
  const TextLine* WalkText(const TextLine* some, int windowNumber, CharSet set) {
    const TextLine* first = some;
    std::unordered_set<const TextLine*> seen;
    while (first->prev() != nullptr) {
      // Each line left behind is remembered, so a prev chain that returns to one of them is
      // stopped instead of followed without end.
      if (!seen.insert(first).second) {
        Fail("the text of window ", windowNumber, " has a cycle through prev");
        return nullptr;
      }
      first = first->prev();
    }
    // A second window on the same text adds nothing, so a line keeps one entry and one number. The
    // byte limit for PC texts has then been judged by the charSet of the first window.
    if (textOf_.count(first) != 0) return first;  // walked before
    std::vector<const TextLine*>& lines = texts_[first];
    const TextLine* prev = nullptr;
    for (const TextLine* p = first; p != nullptr; prev = p, p = p->next()) {
      // Catches a next chain that loops as well: in A, B, C with C leading on to B, the prev of B
      // is A and not C.
      if (p->prev() != prev) {
        Fail("line ", lines.size() + 1, " of the text of window ", windowNumber,
             ": prev does not lead back to the line before");
        return nullptr;
      }
      if (!textOf_.emplace(p, first).second) {
        Fail("line ", lines.size() + 1, " of the text of window ", windowNumber,
             " is met twice or belongs to two texts");
        return nullptr;
      }
      if (p->capacity < 1 || p->capacity > MaxLineBytes) {
        Fail("line ", lines.size() + 1, " of the text of window ", windowNumber, " has capacity ",
             p->capacity);
      }
      if (set == CharSet::Pc && LineLength(p) > MaxLineCells) {
        Fail("line ", lines.size() + 1, " of the PC text of window ", windowNumber, " holds ",
             LineLength(p), " bytes");
      }
      if (p->ReadLength() != 0 &&
          (p->ReadLength() > MaxLineBytes || p->ReadLength() < LineLength(p))) {
        Fail("line ", lines.size() + 1, " of the text of window ", windowNumber,
             " keeps a read length of ", p->ReadLength(), " beside a length of ", LineLength(p));
      }
      if (!RoomIsSound(p)) {
        Fail("line ", lines.size() + 1, " of the text of window ", windowNumber,
             " tells a room of ", static_cast<int>(p->text()[0]) - BlankChar, " in cell 0");
      }
      lines.push_back(p);
      numberOf_[p] = static_cast<int32_t>(lines.size());
    }
    return first;
  }

  void CheckWindows() {
    // Two maps are needed to hold ids and texts one to one: the first finds one id on two texts,
    // the second one text under two ids.
    std::map<int, const TextLine*> firstOfId;
    std::unordered_map<const TextLine*, int> idOfFirst;
    for (std::size_t i = 0; i < ring_.size(); ++i) {
      const EditWindow* w = ring_[i];
      int number = static_cast<int>(i) + 1;
      if (w->topLine == nullptr || w->curLine == nullptr) {
        Fail("window ", number, " has no topLine or curLine");
        continue;
      }
      const TextLine* first = WalkText(w->topLine, number, w->charSet);
      if (first == nullptr) continue;
      const TextLine* p = w->topLine;
      // cursorRow counts from 1: row 3 takes two steps from topLine. If the text ends sooner p is
      // null, which cannot equal curLine and is reported below.
      for (int step = 1; step < w->cursorRow && p != nullptr; ++step) p = p->next();
      if (w->cursorRow < 1 || w->cursorRow > w->TextRows()) {
        Fail("window ", number, " has cursorRow ", w->cursorRow, " of ", w->TextRows(),
             " text rows");
      } else if (p != w->curLine) {
        Fail("window ", number, ": curLine is not ", w->cursorRow - 1,
             " lines after topLine (cursorRow ", w->cursorRow, ")");
      }
      if (w->cursorCol < 1 || w->cursorCol > MaxLineCells) {
        Fail("window ", number, " has cursorCol ", w->cursorCol);
      }
      // A lineNumber of 0 makes no claim and is not compared, nor is a curLine that no walk has
      // numbered.
      if (auto at = numberOf_.find(w->curLine);
          w->lineNumber != 0 && at != numberOf_.end() && at->second != w->lineNumber) {
        Fail("window ", number, " has lineNumber ", w->lineNumber, " on line ", at->second);
      }
      if (w->firstCol < 1 || w->firstCol > MaxLineCells) {
        Fail("window ", number, " has firstCol ", w->firstCol);
      }
      auto id = firstOfId.emplace(w->textId, first);
      if (id.first->second != first) {
        Fail("window ", number, " has the textId of another text");
      }
      auto text = idOfFirst.emplace(first, w->textId);
      if (text.first->second != w->textId) {
        Fail("window ", number, " shows the text of a window with another textId");
      }
    }
  }

  // What the records know of the texts the windows show is so: their ends
  // and their sizes. A record of an id no window shows is not looked at.
  void CheckTextRecords() {
    for (const TextRecord& record : store_.textRecords) {
      if (record.textId < 0) continue;
      const EditWindow* shown = nullptr;
      for (const EditWindow* w : ring_) {
        if (w->textId == record.textId && w->topLine != nullptr) shown = w;
      }
      if (shown == nullptr) continue;
      auto first = textOf_.find(shown->topLine);
      if (first == textOf_.end()) continue;
      const std::vector<const TextLine*>& lines = texts_[first->second];
      // A null end or a count of 0 claims nothing and passes; only what the record does state is
      // compared.
      if (record.first != nullptr && record.first != lines.front()) {
        Fail("the record of text ", record.textId, " has a first line that is not its first");
      }
      if (record.last != nullptr && record.last != lines.back()) {
        Fail("the record of text ", record.textId, " has a last line that is not its last");
      }
      if (record.lineCount != 0 && static_cast<std::size_t>(record.lineCount) != lines.size()) {
        Fail("the record of text ", record.textId, " counts ", record.lineCount, " lines of ",
             lines.size());
      }
    }
  }

  // Looks the pointer up and reads nothing through it, so a position can be tested before its line
  // is touched.
  bool Live(const TextLine* line) const { return textOf_.count(line) != 0; }

  void CheckPosition(const TextPosition& position, const char* name, int index) {
    if (position.line == nullptr) return;
    if (!Live(position.line)) {
      Fail(name, index >= 0 ? " " : "", index >= 0 ? std::to_string(index) : "",
           " refers to a line of no text shown in a window");
    } else if (position.col < 1 || position.col > MaxLineBytes + 1) {
      Fail(name, index >= 0 ? " " : "", index >= 0 ? std::to_string(index) : "", " has column ",
           position.col);
    }
  }

  void CheckPositions() {
    CheckPosition(store_.Block.begin, "the block begin", -1);
    CheckPosition(store_.Block.end, "the block end", -1);
    for (std::size_t i = 0; i < store_.MarkerTable.size(); ++i) {
      CheckPosition(store_.MarkerTable[i], "marker", static_cast<int>(i));
    }
    // The previous position is not kept up to date as lines go (a freed line
    // only leaves it): its column alone is bounded.
    const TextPosition& previous = store_.PreviousPosition;
    if (previous.line != nullptr && (previous.col < 1 || previous.col > MaxLineBytes + 1)) {
      Fail("the previous position has column ", previous.col);
    }
  }

  // MarkerFlag on every line with a marker while markers show (and, when
  // asked, on no other line); BlockFlag only on lines the block display
  // would flag, or on the block's own begin and end lines.
  void CheckFlags() {
    std::unordered_set<const TextLine*> marked;
    // With markers hidden the set stays empty, so an exact check reports every recorded line that
    // still has MarkerFlag.
    if (!store_.MarkersHidden) {
      for (const TextPosition& marker : store_.MarkerTable) {
        if (marker.line != nullptr) marked.insert(marker.line);
      }
    }
    std::unordered_set<const TextLine*> inBlock;
    // The begin line must belong to a walked text before its next links are followed.
    if (BlockDisplayable(store_) && Live(store_.Block.begin.line)) {
      bool endMet = false;
      // The end line is included, and a block within one line gives a set of one.
      for (const TextLine* p = store_.Block.begin.line; p != nullptr && !endMet; p = p->next()) {
        inBlock.insert(p);
        endMet = p == store_.Block.end.line;
      }
      if (!endMet) Fail("the block is shown but its end does not follow its begin");
    }
    for (const auto& [first, lines] : texts_) {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine* p = lines[i];
        bool flagged = p->HasFlags(MarkerFlag);
        bool hasMarker = marked.count(p) != 0;
        if (hasMarker && !flagged) {
          Fail("line ", i + 1, " of a text has a shown marker but no MarkerFlag");
        } else if (flagged && !hasMarker && check_.exactMarkerFlags) {
          Fail("line ", i + 1, " of a text has MarkerFlag but ",
               store_.MarkersHidden ? "markers are hidden" : "no marker");
        }
        // The display paints a flagged begin or end line only within the
        // block's columns, so a bit left there by an edit that emptied the
        // block shows nothing; on any other line it colours the whole row.
        if (p->HasFlags(BlockFlag) && inBlock.count(p) == 0 && p != store_.Block.begin.line &&
            p != store_.Block.end.line) {
          Fail("line ", i + 1, " of a text has BlockFlag outside the shown block");
        }
      }
    }
  }

  void CheckUndo() {
    const UndoStack& stack = store_.undo;
    // An empty stack has neither head nor tail. With only one of them set the walk below is not
    // made.
    if ((stack.head == nullptr) != (stack.tail == nullptr)) {
      Fail("the undo stack has only one of head and tail");
      return;
    }
    int count = 0;
    // The walk runs from the newest line: a line's prev must be the one just passed, and the
    // head's must be null.
    const TextLine* prev = nullptr;
    std::unordered_set<const TextLine*> seen;
    for (const TextLine* p = stack.head; p != nullptr; prev = p, p = p->next()) {
      if (!seen.insert(p).second) {
        Fail("the undo stack has a cycle");
        return;
      }
      if (p->prev() != prev) Fail("undo line ", count + 1, ": prev is not the newer line");
      if (Live(p)) Fail("undo line ", count + 1, " is also in a text");
      if (p->capacity < 0 || p->capacity > MaxLineBytes) {
        Fail("undo line ", count + 1, " has capacity ", p->capacity);
      }
      if (!RoomIsSound(p)) Fail("undo line ", count + 1, " tells a room that cannot be");
      for (const TextPosition& marker : store_.MarkerTable) {
        if (marker.line == p) Fail("a marker refers to undo line ", count + 1);
      }
      ++count;
    }
    if (prev != stack.tail) Fail("the undo stack's tail is not its last line");
    if (count != stack.count) {
      Fail("the undo stack holds ", count, " lines but counts ", stack.count);
    }
  }

  void CheckSavedLine() {
    if (store_.SavedLine != nullptr && Live(store_.SavedLine)) Fail("SavedLine is in a text");
  }

  const TextStore& store_;
  const TextStoreCheck& check_;
  std::ostringstream out_;
  std::size_t problems_ = 0;
  bool ringOk_ = true;
  std::vector<const EditWindow*> ring_;
  std::map<const TextLine*, std::vector<const TextLine*>> texts_;  // by first line
  std::unordered_map<const TextLine*, const TextLine*> textOf_;    // line -> first line
  std::unordered_map<const TextLine*, int32_t> numberOf_;          // line -> its number
};

}  // namespace

std::string CheckTextStore(const TextStore& store) {
  // The default options made by {} last until the inner call returns, which is as long as the
  // Checker refers to them.
  return CheckTextStore(store, {});
}

std::string CheckTextStore(const TextStore& store, const TextStoreCheck& check) {
  return Checker(store, check).Run();
}

}  // namespace pellomar
