#include "text/History.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

// ---- The log ------------------------------------------------------------------

namespace {

constexpr std::size_t kFirstChunk = 256;
constexpr std::size_t kLargestChunk = std::size_t{64} << 10;

}  // namespace

uint8_t* ChangeLog::Extend(std::size_t n) {
  if (chunks_.empty() || chunks_.back().size - chunks_.back().used < n) {
    std::size_t size =
        chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
    size = std::max(size, n);
    chunks_.push_back(Chunk{std::make_unique<uint8_t[]>(size), size, 0});
    bytes_ += size;
  }
  Chunk& last = chunks_.back();
  uint8_t* at = last.data.get() + last.used;
  last.used += n;
  return at;
}

void ChangeLog::Drop(std::size_t n) {
  Chunk& last = chunks_.back();
  last.used -= n;
  if (last.used == 0) {
    bytes_ -= last.size;
    chunks_.pop_back();
  }
}

void ChangeLog::Clear() {
  chunks_.clear();
  bytes_ = 0;
}

namespace {

// ---- Records ------------------------------------------------------------------
//
// Each record ends with its kind, so that the log is read from its end:
//   Cells:    entries, payload bytes (u32), line, read length (u16), kind:
//             the line's read length is to be the stored one once the
//             entries are applied. An entry is the stored
//             bytes, then col | current << 16 (u32) and stored (u32): the
//             current cells at col are to be replaced by the stored ones.
//   Unlink:   first, last, kind: the run is to leave the text.
//   Relink:   first, last, prev, next, kind: the run (kept) is to go back in.
//   Move:     first, last, prev, next, kind: the run is to move back there.
//   Recreate: lines (bytes, length u16, the line), count (u32), prev, next,
//             payload bytes (u32), kind: lines of these characters are to go
//             in there, taking the place of those lines in the records
//             before.
// Lines are 32-bit handles of the line heap.

enum Kind : uint8_t { kCells = 1, kUnlink, kRelink, kMove, kRecreate };

constexpr std::size_t kCellsFooter = 4 + 4 + 2 + 1;
constexpr std::size_t kCellsEntryHead = 4 + 4;

void Put32(uint8_t* at, uint32_t v) {
  std::memcpy(at, &v, 4);
}
uint32_t Get32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// The heap lends the records of the changes made; the running command's are
// lent once it is over.
void UpdateLent(TextStore& store) {
  const ChangeHistory& h = *store.history;
  std::size_t pending = 0;
  for (const auto& p : h.pending) {
    if (p.change) pending += p.change->log.Bytes();
  }
  store.heap.SetLent(h.logBytes - std::min(h.logBytes, pending));
}

// The change's bytes went from `bytes` (of which `logBytes` in its log) to
// what they are now.
void Account(TextStore& store, const Change& c, std::size_t bytes, std::size_t logBytes) {
  ChangeHistory& h = *store.history;
  h.bytes = h.bytes + c.Bytes() - bytes;
  h.logBytes = h.logBytes + c.log.Bytes() - logBytes;
  UpdateLent(store);
}

std::size_t RunBytes(TextLine* first, TextLine* last) {
  std::size_t bytes = 0;
  for (TextLine* p = first;; p = p->next()) {
    bytes += LineHeapBytes(p);
    if (p == last || p->next() == nullptr) break;
  }
  return bytes;
}

// Adds an entry to the log's last record when it is of cells of the same
// line and its chunk has room, else starts a record. Returns the bytes for
// the stored cells (k of them).
uint8_t* AddCellsEntry(ChangeLog& log, uint32_t line, int readLength, int col, int current, int k) {
  // Columns and counts go up to a UTF-8 line's MaxLineBytes.
  const std::size_t entry = static_cast<std::size_t>(k) + kCellsEntryHead;
  const uint32_t packed = static_cast<uint32_t>(col) | static_cast<uint32_t>(current) << 16;
  uint32_t payload = 0;
  if (log.LastFill() >= kCellsFooter) {
    uint8_t* footer = log.Last(kCellsFooter);
    if (footer[10] == kCells && Get32(footer + 4) == line && log.Room() >= entry) {
      // The record keeps the read length it began with.
      payload = Get32(footer);
      uint16_t kept = 0;
      std::memcpy(&kept, footer + 8, 2);
      log.Drop(kCellsFooter);
      uint8_t* at = log.Extend(entry + kCellsFooter);
      Put32(at + k, packed);
      Put32(at + k + 4, static_cast<uint32_t>(k));
      Put32(at + entry, payload + static_cast<uint32_t>(entry));
      Put32(at + entry + 4, line);
      std::memcpy(at + entry + 8, &kept, 2);
      at[entry + 10] = kCells;
      return at;
    }
  }
  uint8_t* at = log.Extend(entry + kCellsFooter);
  Put32(at + k, packed);
  Put32(at + k + 4, static_cast<uint32_t>(k));
  Put32(at + entry, static_cast<uint32_t>(entry));
  Put32(at + entry + 4, line);
  const auto length = static_cast<uint16_t>(readLength);
  std::memcpy(at + entry + 8, &length, 2);
  at[entry + 10] = kCells;
  return at;
}

void AddRun(ChangeLog& log, Kind kind, uint32_t first, uint32_t last, uint32_t prev,
            uint32_t next) {
  if (kind == kUnlink) {
    // A line linked right after the last record's run lengthens it.
    if (log.LastFill() >= 9) {
      uint8_t* footer = log.Last(9);
      if (footer[8] == kUnlink && Get32(footer + 4) == prev && prev != 0) {
        Put32(footer + 4, last);
        return;
      }
    }
    uint8_t* at = log.Extend(9);
    Put32(at, first);
    Put32(at + 4, last);
    at[8] = kind;
    return;
  }
  uint8_t* at = log.Extend(17);
  Put32(at, first);
  Put32(at + 4, last);
  Put32(at + 8, prev);
  Put32(at + 12, next);
  at[16] = kind;
}

// Frees the lines of the runs the log's Relink records keep.
void FreeKeptLines(TextStore& store, ChangeLog& log) {
  auto line = [&](const uint8_t* at) {
    return static_cast<TextLine*>(store.heap.AtHandle(Get32(at)));
  };
  while (!log.Empty()) {
    uint8_t kind = *log.Last(1);
    std::size_t size = 0;
    if (kind == kCells) {
      size = kCellsFooter + Get32(log.Last(kCellsFooter));
    } else if (kind == kUnlink) {
      size = 9;
    } else if (kind == kRelink || kind == kMove) {
      size = 17;
      if (kind == kRelink) {
        uint8_t* r = log.Last(17);
        FreeRun(store, line(r), line(r + 4));
      }
    } else {
      size = 17 + Get32(log.Last(5));
    }
    log.Drop(size);
  }
}

TextHistory* FindHistory(ChangeHistory& h, int textId) {
  for (TextHistory& t : h.texts) {
    if (t.textId == textId) return &t;
  }
  return nullptr;
}

TextHistory& HistoryOf(ChangeHistory& h, int textId) {
  if (TextHistory* t = FindHistory(h, textId); t != nullptr) return *t;
  h.texts.push_back(TextHistory{});
  h.texts.back().textId = textId;
  return h.texts.back();
}

// Frees what the change keeps; the change itself is the caller's to drop.
void FreeChange(TextStore& store, Change& c) {
  ChangeHistory& h = *store.history;
  h.bytes -= std::min(h.bytes, c.Bytes());
  h.logBytes -= std::min(h.logBytes, c.log.Bytes());
  FreeKeptLines(store, c.log);
  c.log.Clear();
  c.keptLineBytes = 0;
  UpdateLent(store);
}

ChangeHistory::Pending* PendingFor(ChangeHistory& h, int textId) {
  for (auto& p : h.pending) {
    if (p.textId == textId) return &p;
  }
  h.pending.push_back(ChangeHistory::Pending{textId, std::make_unique<Change>(), false});
  h.pending.back().change->before = h.before;
  h.bytes += h.pending.back().change->Bytes();
  return &h.pending.back();
}

// The change the primitives record into now; nullptr when none is kept.
Change* Recording(TextStore& store) {
  ChangeHistory& h = *store.history;
  Change* c = PendingFor(h, h.changeText)->change.get();
  return c->tooLarge ? nullptr : c;
}

// After a record was added: the change keeps within the budget or gives up
// (its records stay until the command ends, since the command may still use
// the lines they keep).
void Recorded(TextStore& store, Change& c, std::size_t before, std::size_t logBefore) {
  Account(store, c, before, logBefore);
  if (c.Bytes() > store.history->budget) c.tooLarge = true;
}

ChangePositions Capture(const TextStore& store) {
  ChangePositions p;
  for (std::size_t i = 0; i < store.windowRecords.size(); ++i) {
    const EditWindow& w = store.windowRecords[i];
    p.views[i] = ChangePositions::View{w.textId,    w.topLine,  w.curLine,   w.cursorRow,
                                       w.cursorCol, w.firstCol, w.lineNumber};
  }
  p.block = store.Block;
  p.blockHidden = store.BlockHidden;
  p.markers = store.MarkerTable;
  return p;
}

}  // namespace

void FreeRun(TextStore& store, TextLine* first, TextLine* last) {
  for (TextLine* p = first; p != nullptr;) {
    TextLine* following = p == last ? nullptr : p->next();
    FreeLine(store, p);
    p = following;
  }
}

// ---- Recording ----------------------------------------------------------------

void NoteCells(TextStore& store, TextLine* line, int col, int oldCount, int newCount) {
  Change* c = Recording(store);
  if (c == nullptr) return;
  col = std::max(col, 1);
  oldCount = std::clamp(oldCount, 0, std::max(0, line->capacity - col + 1));
  newCount = std::clamp(newCount, 0, MaxLineBytes);
  const std::size_t before = c->Bytes();
  const std::size_t logBefore = c->log.Bytes();
  uint8_t* at =
      AddCellsEntry(c->log, store.heap.HandleOf(line), line->ReadLength(), col, newCount, oldCount);
  if (oldCount > 0) std::memcpy(at, line->text() + col, static_cast<std::size_t>(oldCount));
  Recorded(store, *c, before, logBefore);
}

void NoteLinked(TextStore& store, TextLine* first, TextLine* last) {
  Change* c = Recording(store);
  if (c == nullptr) return;
  const std::size_t before = c->Bytes();
  const std::size_t logBefore = c->log.Bytes();
  const LineHeap& heap = store.heap;
  AddRun(c->log, kUnlink, heap.HandleOf(first), heap.HandleOf(last), heap.HandleOf(first->prev()),
         0);
  Recorded(store, *c, before, logBefore);
}

bool NoteUnlinked(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                  TextLine* next) {
  Change* c = Recording(store);
  if (c == nullptr) return false;
  const std::size_t before = c->Bytes();
  const std::size_t logBefore = c->log.Bytes();
  const LineHeap& heap = store.heap;
  AddRun(c->log, kRelink, heap.HandleOf(first), heap.HandleOf(last), heap.HandleOf(prev),
         heap.HandleOf(next));
  c->keptLineBytes += RunBytes(first, last);
  Recorded(store, *c, before, logBefore);
  return true;
}

void NoteMoved(TextStore& store, TextLine* first, TextLine* last, TextLine* prev, TextLine* next) {
  Change* c = Recording(store);
  if (c == nullptr) return;
  const std::size_t before = c->Bytes();
  const std::size_t logBefore = c->log.Bytes();
  const LineHeap& heap = store.heap;
  AddRun(c->log, kMove, heap.HandleOf(first), heap.HandleOf(last), heap.HandleOf(prev),
         heap.HandleOf(next));
  Recorded(store, *c, before, logBefore);
}

void NoteMovedOut(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                  TextLine* next) {
  Change* c = Recording(store);
  if (c == nullptr) return;
  const std::size_t before = c->Bytes();
  const std::size_t logBefore = c->log.Bytes();
  // One record, in one chunk: its size first.
  uint32_t payload = 0;
  uint32_t count = 0;
  for (TextLine* p = first;; p = p->next()) {
    payload += static_cast<uint32_t>(LineLength(p)) + 6;
    ++count;
    if (p == last) break;
  }
  uint8_t* at = c->log.Extend(payload + 17);
  for (TextLine* p = first;; p = p->next()) {
    const int len = LineLength(p);
    if (len > 0) std::memcpy(at, p->text() + 1, static_cast<std::size_t>(len));
    const auto length = static_cast<uint16_t>(len);
    std::memcpy(at + len, &length, 2);
    Put32(at + len + 2, store.heap.HandleOf(p));
    at += len + 6;
    c->recreateBytes += sizeof(TextLine) + HeapBlockFor(static_cast<std::size_t>(len) + 8);
    if (p == last) break;
  }
  Put32(at, count);
  Put32(at + 4, store.heap.HandleOf(prev));
  Put32(at + 8, store.heap.HandleOf(next));
  Put32(at + 12, payload);
  at[16] = kRecreate;
  Recorded(store, *c, before, logBefore);
}

// ---- Changes --------------------------------------------------------------------

void BeginChange(TextStore& store, bool typing) {
  if (!store.history) {
    store.history = std::make_unique<ChangeHistory>();
    store.history->budget = store.heap.Budget() / 4;
  }
  ChangeHistory& h = *store.history;
  store.recordingChanges = true;
  h.before = Capture(store);
  EditWindow* w = store.CurrentWindow;
  h.changeText = w == nullptr ? -1 : w->textId;
  if (!typing || w == nullptr) return;
  TextHistory* t = FindHistory(h, w->textId);
  if (t == nullptr || t->openRun == nullptr || t->openRun != w->curLine ||
      t->cursor != t->changes.size() || t->changes.empty()) {
    return;
  }
  // The typed run goes on: its change takes the new characters.
  h.pending.push_back(ChangeHistory::Pending{w->textId, std::move(t->changes.back()), true});
  t->changes.pop_back();
  --t->cursor;
}

void SetChangeText(TextStore& store, int textId) {
  if (store.history) store.history->changeText = textId;
}

namespace {

// Changes from index `from` on leave the text's history.
void DropFrom(TextStore& store, TextHistory& t, std::size_t from) {
  for (std::size_t i = from; i < t.changes.size(); ++i) FreeChange(store, *t.changes[i]);
  if (from < t.changes.size()) t.changes.resize(from);
  if (t.cursor > from) t.cursor = from;
  if (t.savedAt > static_cast<int64_t>(from)) t.savedAt = -1;
}

void ClearHistory(TextStore& store, TextHistory& t) {
  DropFrom(store, t, 0);
  t.openRun = nullptr;
  t.remap.clear();
}

}  // namespace

bool EndChange(TextStore& store, bool typing) {
  store.recordingChanges = false;
  if (!store.history) return false;
  ChangeHistory& h = *store.history;
  bool tooLarge = false;
  EditWindow* w = store.CurrentWindow;
  for (TextHistory& t : h.texts) t.openRun = nullptr;
  for (auto& p : h.pending) {
    TextHistory& t = HistoryOf(h, p.textId);
    Change& c = *p.change;
    if (c.tooLarge) {
      FreeChange(store, c);
      ClearHistory(store, t);
      t.savedAt = -1;
      tooLarge = true;
      continue;
    }
    if (c.log.Empty() && !p.continued) {
      FreeChange(store, c);
      continue;
    }
    c.after = Capture(store);
    if (!p.continued) {
      DropFrom(store, t, t.cursor);
      c.serial = h.nextSerial++;
    }
    t.changes.push_back(std::move(p.change));
    t.cursor = t.changes.size();
    if (typing && w != nullptr && w->textId == t.textId) t.openRun = w->curLine;
  }
  h.pending.clear();
  while (h.bytes > h.budget && GiveBackOldestChange(store)) {
  }
  UpdateLent(store);
  return tooLarge;
}

void ForgetChanges(TextStore& store, int textId) {
  if (!store.history) return;
  DropHistory(store, textId);
  store.recordingChanges = false;
}

void DropHistory(TextStore& store, int textId) {
  if (!store.history) return;
  ChangeHistory& h = *store.history;
  // A change the running command began in the text goes with it.
  for (auto it = h.pending.begin(); it != h.pending.end(); ++it) {
    if (it->textId == textId && it->change) {
      FreeChange(store, *it->change);
      h.pending.erase(it);
      break;
    }
  }
  for (auto it = h.texts.begin(); it != h.texts.end(); ++it) {
    if (it->textId == textId) {
      ClearHistory(store, *it);
      h.texts.erase(it);
      break;
    }
  }
  UpdateLent(store);
}

void ChangesSaved(TextStore& store, int textId) {
  if (!store.history) return;
  if (TextHistory* t = FindHistory(*store.history, textId); t != nullptr) {
    t->savedAt = static_cast<int64_t>(t->cursor);
  }
}

void ChangesNeverSaved(TextStore& store, int textId) {
  if (store.history) HistoryOf(*store.history, textId).savedAt = -1;
}

bool CanUndo(const TextStore& store, int textId) {
  if (!store.history) return false;
  TextHistory* t = FindHistory(*store.history, textId);
  return t != nullptr && t->cursor > 0;
}

bool CanRedo(const TextStore& store, int textId) {
  if (!store.history) return false;
  TextHistory* t = FindHistory(*store.history, textId);
  return t != nullptr && t->cursor < t->changes.size();
}

bool GiveBackOldestChange(TextStore& store) {
  if (!store.history || store.history->busy) return false;
  ChangeHistory& h = *store.history;
  TextHistory* oldest = nullptr;
  for (TextHistory& t : h.texts) {
    if (t.changes.empty()) continue;
    if (oldest == nullptr || t.changes.front()->serial < oldest->changes.front()->serial) {
      oldest = &t;
    }
  }
  if (oldest == nullptr) return false;
  FreeChange(store, *oldest->changes.front());
  oldest->changes.erase(oldest->changes.begin());
  if (oldest->cursor > 0) --oldest->cursor;
  oldest->savedAt = oldest->savedAt <= 0 ? -1 : oldest->savedAt - 1;
  if (oldest->changes.empty()) oldest->openRun = nullptr;
  UpdateLent(store);
  return true;
}

void GiveUpChange(TextStore& store) {
  if (Change* c = Recording(store); c != nullptr) c->tooLarge = true;
}

std::size_t KeptLineBytes(const TextStore& store) {
  if (!store.history) return 0;
  std::size_t bytes = 0;
  for (const TextHistory& t : store.history->texts) {
    for (const auto& c : t.changes) bytes += c->keptLineBytes;
  }
  for (const auto& p : store.history->pending) {
    if (p.change) bytes += p.change->keptLineBytes;
  }
  return bytes;
}

std::size_t HistoryBytes(const TextStore& store) {
  return store.history ? store.history->bytes : 0;
}

// ---- Undo and redo ----------------------------------------------------------------

namespace {

// Replaces `current` cells at col by the k bytes, the cells after them moving
// along (blanks come in at the end, blanks fall off it).
void Splice(TextLine* line, int col, int current, const uint8_t* bytes, int k) {
  uint8_t* t = line->text();
  const int cap = line->capacity;
  const int tailFrom = col + current;
  const int tailLength = cap - tailFrom + 1;
  const int to = col + k;
  if (tailLength > 0 && to <= cap) {
    std::memmove(t + to, t + tailFrom,
                 static_cast<std::size_t>(std::min(tailLength, cap - to + 1)));
  }
  const int end = to + std::max(tailLength, 0);
  if (end <= cap) std::memset(t + end, BlankChar, static_cast<std::size_t>(cap - end + 1));
  const int written = std::min(k, cap - col + 1);
  if (written > 0) std::memcpy(t + col, bytes, static_cast<std::size_t>(written));
}

class Toggle {
 public:
  Toggle(TextStore& store, TextHistory& history, uint64_t serial)
      : store_(store), history_(history), textId_(history.textId), serial_(serial) {}

  // Applies the log backwards, giving the log that undoes what it did.
  void Run(Change& c) {
    ChangeLog& log = c.log;
    c.keptLineBytes = 0;
    while (!log.Empty()) {
      const uint8_t kind = *log.Last(1);
      switch (kind) {
        case kCells: {
          const uint32_t payload = Get32(log.Last(kCellsFooter));
          TextLine* line = Line(Get32(log.Last(kCellsFooter) + 4));
          uint16_t readLength = 0;
          std::memcpy(&readLength, log.Last(kCellsFooter) + 8, 2);
          const int readLengthNow = line->ReadLength();
          const uint8_t* entries = log.Last(kCellsFooter + payload);
          std::size_t at = payload;
          while (at > 0) {
            const uint32_t packed = Get32(entries + at - kCellsEntryHead);
            const int col = static_cast<int>(packed & 0xFFFF);
            const int current = static_cast<int>(packed >> 16);
            const int k = static_cast<int>(Get32(entries + at - 4));
            const uint8_t* bytes = entries + at - kCellsEntryHead - k;
            uint8_t* saved = AddCellsEntry(out_, Handle(line), readLengthNow, col, k, current);
            for (int i = 0; i < current; ++i) {
              saved[i] = col + i <= line->capacity ? line->text()[col + i] : BlankChar;
            }
            Splice(line, col, current, bytes, k);
            at -= kCellsEntryHead + static_cast<std::size_t>(k);
          }
          line->SetReadLength(readLength);
          log.Drop(kCellsFooter + payload);
          break;
        }
        case kUnlink: {
          const uint8_t* r = log.Last(9);
          TextLine* first = Line(Get32(r));
          TextLine* last = Line(Get32(r + 4));
          log.Drop(9);
          TextLine* prev = first->prev();
          TextLine* next = last->next();
          LeaveText(first, last, prev, next);
          AddRun(out_, kRelink, Handle(first), Handle(last), Handle(prev), Handle(next));
          c.keptLineBytes += RunBytes(first, last);
          break;
        }
        case kRelink: {
          const RunRecord run = TakeRun(log);
          EnterText(run.first, run.last, run.prev, run.next);
          PutUnlink(run.first, run.last);
          break;
        }
        case kMove: {
          const RunRecord run = TakeRun(log);
          TextLine* nowPrev = run.first->prev();
          TextLine* nowNext = run.last->next();
          CloseUp(run.first, run.last, nowPrev, nowNext);
          EnterText(run.first, run.last, run.prev, run.next);
          AddRun(out_, kMove, Handle(run.first), Handle(run.last), Handle(nowPrev),
                 Handle(nowNext));
          break;
        }
        default: {
          const uint8_t* r = log.Last(17);
          const uint32_t count = Get32(r);
          TextLine* prev = Line(Get32(r + 4));
          TextLine* next = Line(Get32(r + 8));
          const uint32_t payload = Get32(r + 12);
          const uint8_t* lines = log.Last(17 + payload);
          Recreate(lines, payload, count, prev, next);
          log.Drop(17 + payload);
          break;
        }
      }
    }
    c.log = std::move(out_);
  }

 private:
  // A Relink or Move record, taken off the log.
  struct RunRecord {
    TextLine* first;
    TextLine* last;
    TextLine* prev;
    TextLine* next;
  };
  RunRecord TakeRun(ChangeLog& log) const {
    const uint8_t* r = log.Last(17);
    RunRecord run{Line(Get32(r)), Line(Get32(r + 4)), Line(Get32(r + 8)), Line(Get32(r + 12))};
    log.Drop(17);
    return run;
  }

  uint32_t Handle(const TextLine* line) const { return store_.heap.HandleOf(line); }
  TextLine* Line(uint32_t handle) const {
    auto* line = static_cast<TextLine*>(store_.heap.AtHandle(handle));
    return MappedFor(line, serial_, true);
  }

 public:
  // A line of the positions saved with the change, or the line made anew in
  // its place.
  // For the changes up to `serial` (before it, when not inclusive).
  TextLine* MappedFor(TextLine* line, uint64_t serial, bool inclusive) const {
    const auto& remap = history_.remap;
    for (int step = 0; step < 64 && line != nullptr && !remap.empty(); ++step) {
      auto it = remap.find(store_.heap.HandleOf(line));
      if (it == remap.end() || serial > it->second.second ||
          (!inclusive && serial == it->second.second)) {
        break;
      }
      line = it->second.first;
    }
    return line;
  }
  bool Remapped() const { return remapped_; }

 private:
  void PutUnlink(TextLine* first, TextLine* last) {
    // Not merged with the record before: runs stay as they were recorded.
    uint8_t* at = out_.Extend(9);
    Put32(at, Handle(first));
    Put32(at + 4, Handle(last));
    at[8] = kUnlink;
  }

  // The run's neighbours close up behind it.
  void CloseUp(TextLine* first, TextLine* last, TextLine* prev, TextLine* next) {
    if (prev != nullptr) {
      prev->setNext(next);
    } else {
      FirstLineBecomes(store_, first, next);
    }
    if (next != nullptr) {
      next->setPrev(prev);
    } else {
      LastLineBecomes(store_, last, prev);
    }
    first->setPrev(nullptr);
    last->setNext(nullptr);
  }

  // The run goes in between prev and next.
  void EnterText(TextLine* first, TextLine* last, TextLine* prev, TextLine* next) {
    first->setPrev(prev);
    last->setNext(next);
    if (prev != nullptr) {
      prev->setNext(first);
    } else {
      FirstLineBecomes(store_, next, first);
    }
    if (next != nullptr) {
      next->setPrev(last);
    } else {
      LastLineBecomes(store_, prev, last);
    }
  }

  // The run leaves the text: views on it move to the line after (or
  // before) it, positions on it are dropped.
  void LeaveText(TextLine* first, TextLine* last, TextLine* prev, TextLine* next) {
    TextLine* landing = next != nullptr ? next : prev;
    for (TextLine* p = first;; p = p->next()) {
      for (EditWindow& w : store_.windowRecords) {
        if (w.textId != textId_) continue;
        if (w.curLine == p) {
          w.curLine = landing;
          w.lineNumber = 0;
        }
        if (w.topLine == p) w.topLine = landing;
      }
      for (TextPosition* at : {&store_.Block.begin, &store_.Block.end, &store_.PreviousPosition,
                               &store_.SavedBlockMarks.begin, &store_.SavedBlockMarks.end}) {
        if (at->line == p) at->line = nullptr;
      }
      for (TextPosition& m : store_.MarkerTable) {
        if (m.line == p) m.line = nullptr;
      }
      if (p == last) break;
    }
    if (store_.Block.begin.line == nullptr || store_.Block.end.line == nullptr) {
      store_.Block.begin.line = nullptr;
      store_.Block.end.line = nullptr;
    }
    CloseUp(first, last, prev, next);
  }

  void Recreate(const uint8_t* lines, uint32_t payload, uint32_t count, TextLine* prev,
                TextLine* next) {
    // The lines are stored first to last; read from the end, each new line
    // goes in before the one made after it.
    TextLine* after = nullptr;
    TextLine* last = nullptr;
    std::size_t at = payload;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t original = Get32(lines + at - 4);
      uint16_t length = 0;
      std::memcpy(&length, lines + at - 6, 2);
      const uint8_t* bytes = lines + at - 6 - length;
      TextLine* line = NewLineHolding(store_, std::max<int>(length, 1), bytes, length);
      at -= 6 + static_cast<std::size_t>(length);
      if (line == nullptr) continue;  // checked before: not reached
      history_.remap[original] = {line, serial_};
      remapped_ = true;
      line->setNext(after);
      if (after != nullptr) after->setPrev(line);
      if (last == nullptr) last = line;
      after = line;
    }
    if (after == nullptr) return;
    EnterText(after, last, prev, next);
    PutUnlink(after, last);
  }

  TextStore& store_;
  TextHistory& history_;
  int textId_;
  uint64_t serial_;
  ChangeLog out_;
  bool remapped_ = false;  // lines were made anew in place of others
};

// Every line that is in a text shown now, among the candidates: found[i]
// tells, by the text id where candidate i was found (-1: nowhere).
void FindInTexts(TextStore& store, const std::vector<const TextLine*>& candidates,
                 std::vector<int>& found) {
  found.assign(candidates.size(), -1);
  std::vector<std::pair<const TextLine*, std::size_t>> sorted;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i] != nullptr) sorted.emplace_back(candidates[i], i);
  }
  if (sorted.empty()) return;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> walked;
  EditWindow* first = store.FirstWindow;
  if (first == nullptr) return;
  EditWindow* w = first;
  do {
    if (std::find(walked.begin(), walked.end(), w->textId) == walked.end() &&
        w->topLine != nullptr) {
      walked.push_back(w->textId);
      for (const TextLine* p = FirstLineOfText(store, w); p != nullptr; p = p->next()) {
        auto it = std::lower_bound(sorted.begin(), sorted.end(),
                                   std::pair<const TextLine*, std::size_t>{p, 0});
        for (; it != sorted.end() && it->first == p; ++it) found[it->second] = w->textId;
      }
    }
    w = w->next;
  } while (w != first && w != nullptr);
}

void ClearMarkerFlags(TextStore& store) {
  for (TextPosition& m : store.MarkerTable) {
    if (m.line != nullptr) m.line->ClearFlags(MarkerFlag);
  }
}

// The positions of the text's change, as they were before or after it, where
// they still name lines of a text.
// The positions made to name the lines made anew in place of those that
// left for another text.
void MapPositions(ChangePositions& p, const Toggle& toggle, uint64_t serial, bool inclusive) {
  auto map = [&](TextLine*& line) { line = toggle.MappedFor(line, serial, inclusive); };
  map(p.block.begin.line);
  map(p.block.end.line);
  for (TextPosition& m : p.markers) map(m.line);
  for (auto& v : p.views) {
    map(v.topLine);
    map(v.curLine);
  }
}

void RestorePositions(TextStore& store, int textId, const ChangePositions& p) {
  std::vector<const TextLine*> candidates;
  candidates.push_back(p.block.begin.line);
  candidates.push_back(p.block.end.line);
  for (const TextPosition& m : p.markers) candidates.push_back(m.line);
  for (const auto& v : p.views) {
    candidates.push_back(v.topLine);
    candidates.push_back(v.curLine);
  }
  candidates.push_back(store.PreviousPosition.line);
  candidates.push_back(store.SavedBlockMarks.begin.line);
  candidates.push_back(store.SavedBlockMarks.end.line);
  std::vector<int> found;
  FindInTexts(store, candidates, found);
  std::size_t i = 0;
  const bool blockFound = (p.block.begin.line == nullptr || found[0] >= 0) &&
                          (p.block.end.line == nullptr || found[1] >= 0);
  if (blockFound) {
    store.Block = p.block;
    store.BlockHidden = p.blockHidden;
  } else {
    store.Block = BlockMarks{};
    store.BlockHidden = true;
  }
  i = 2;
  ClearMarkerFlags(store);
  for (std::size_t m = 0; m < p.markers.size(); ++m, ++i) {
    store.MarkerTable[m] = found[i] >= 0 ? p.markers[m] : TextPosition{};
    if (found[i] >= 0 && !store.MarkersHidden) store.MarkerTable[m].line->SetFlags(MarkerFlag);
  }
  ForgetLineNumbers(store, textId);
  std::array<bool, 7> open{};
  if (EditWindow* first = store.FirstWindow; first != nullptr) {
    EditWindow* w = first;
    do {
      open[static_cast<std::size_t>(w - store.windowRecords.data())] = true;
      w = w->next;
    } while (w != first && w != nullptr);
  }
  for (std::size_t v = 0; v < p.views.size(); ++v, i += 2) {
    EditWindow& w = store.windowRecords[v];
    const auto& view = p.views[v];
    if (!open[v] || w.textId != textId || view.textId != textId) continue;
    if (found[i] != textId || found[i + 1] != textId) continue;
    w.topLine = view.topLine;
    w.curLine = view.curLine;
    w.cursorRow = view.cursorRow;
    w.cursorCol = view.cursorCol;
    w.firstCol = view.firstCol;
    w.lineNumber = view.lineNumber;
  }
  if (found[i] < 0) store.PreviousPosition.line = nullptr;
  if (found[i + 1] < 0) store.SavedBlockMarks.begin.line = nullptr;
  if (found[i + 2] < 0) store.SavedBlockMarks.end.line = nullptr;
  ClearBlockFlags(store);
  FitCursorRows(store);
}

ChangeResult Apply(TextStore& store, bool redo) {
  EditWindow* w = store.CurrentWindow;
  if (!store.history || w == nullptr) return ChangeResult::Nothing;
  ChangeHistory& h = *store.history;
  TextHistory* t = FindHistory(h, w->textId);
  if (t == nullptr || (redo ? t->cursor >= t->changes.size() : t->cursor == 0)) {
    return ChangeResult::Nothing;
  }
  Change& c = *t->changes[redo ? t->cursor : t->cursor - 1];
  const std::size_t need = c.recreateBytes;
  if (need > 0 && !MemoryCheck(store, need, static_cast<std::size_t>(store.MemoryReserve))) {
    return ChangeResult::NoMemory;
  }
  const int textId = w->textId;
  const std::size_t before = c.Bytes();
  const std::size_t logBefore = c.log.Bytes();
  h.busy = true;
  Toggle toggle(store, *t, c.serial);
  toggle.Run(c);
  h.busy = false;
  c.recreateBytes = 0;
  Account(store, c, before, logBefore);
  t->cursor = redo ? t->cursor + 1 : t->cursor - 1;
  t->openRun = nullptr;
  if (toggle.Remapped()) {
    // The positions of this change before it, and of the changes before it,
    // named the lines that left; they name the new ones now.
    for (const auto& change : t->changes) {
      MapPositions(change->before, toggle, change->serial, true);
      MapPositions(change->after, toggle, change->serial, false);
    }
  }
  RestorePositions(store, textId, redo ? c.after : c.before);
  const bool modified = static_cast<int64_t>(t->cursor) != t->savedAt;
  for (EditWindow& r : store.windowRecords) {
    if (r.textId == textId) r.modified = modified;
  }
  UpdateLent(store);
  return ChangeResult::Done;
}

}  // namespace

ChangeResult UndoLastChange(TextStore& store) {
  return Apply(store, false);
}

ChangeResult RedoNextChange(TextStore& store) {
  return Apply(store, true);
}

}  // namespace pellomar
