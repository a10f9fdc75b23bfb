// The change history of each text: what every command changed, kept so that
// undo change takes it back and redo change makes it again.
//
// The store's primitives record each modification as it happens: cells of a
// line replaced by others (the rest of the line moving along), a run of lines
// linked into a text, a run taken out of it (the history keeps the lines), a
// run moved within it, a run that left for another text (its characters are
// kept). A command's modifications form one change, opened and closed by the
// dispatcher around it (a typed run on one line stays one change); the
// history of a text is a list of changes with a cursor, and a text is
// modified when the cursor is not where it stood when the text was last read
// or saved. Undo applies a change's records backwards, each giving the record
// that does it again, so that the same list serves undo and redo.
//
// The histories together keep within a budget, a quarter of the line heap's
// budget, lent by the heap (its room shrinks by the bytes of the records;
// the lines the history keeps are in the heap already). The oldest changes go
// first, whole. When the heap refuses an edit the history gives back its
// room, oldest first, before the edit is refused; a single change larger
// than the budget is made all the same, but cannot be undone, and the
// history of its text before it goes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/TextStore.h"

namespace pellomar {

// The records of one change, kept in chunks that are freed as undo walks
// them back.
class ChangeLog {
 public:
  uint8_t* Extend(std::size_t n);  // n more bytes at the end
  bool Empty() const { return chunks_.empty(); }
  std::size_t Bytes() const { return bytes_; }  // bytes held by the chunks
  std::size_t Room() const {
    return chunks_.empty() ? 0 : chunks_.back().size - chunks_.back().used;
  }
  // The last n bytes (n at most the last chunk's fill) and taking them off.
  uint8_t* Last(std::size_t n) { return chunks_.back().data.get() + chunks_.back().used - n; }
  std::size_t LastFill() const { return chunks_.empty() ? 0 : chunks_.back().used; }
  void Drop(std::size_t n);
  void Clear();

 private:
  struct Chunk {
    std::unique_ptr<uint8_t[]> data;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  std::vector<Chunk> chunks_;
  std::size_t bytes_ = 0;
};

// Where the cursors, the block and the markers stood before or after a change.
struct ChangePositions {
  struct View {
    int textId = -1;
    TextLine* topLine = nullptr;
    TextLine* curLine = nullptr;
    int cursorRow = 1;
    int cursorCol = 1;
    int firstCol = 1;
    int32_t lineNumber = 0;
  };
  std::array<View, 7> views{};  // one per window record
  BlockMarks block;
  bool blockHidden = true;
  std::array<TextPosition, 10> markers{};
};

struct Change {
  ChangeLog log;
  ChangePositions before, after;
  std::size_t keptLineBytes = 0;  // heap bytes of the lines the records keep
  std::size_t recreateBytes = 0;  // heap bytes its undo takes for lines it makes anew
  uint64_t serial = 0;            // order of changes over all texts
  bool tooLarge = false;          // recording gave up: it cannot be undone
  std::size_t Bytes() const { return log.Bytes() + keptLineBytes + sizeof(Change); }
};

struct TextHistory {
  int textId = -1;
  std::vector<std::unique_ptr<Change>> changes;
  std::size_t cursor = 0;       // changes before it are made, from it on undone
  int64_t savedAt = 0;          // the cursor when last read or saved; -1: gone
  TextLine* openRun = nullptr;  // the line of a typed run the top change may go on with
  // Lines that left for another text in a change, by their handles: the
  // lines made in their place when it was undone, and the change's serial.
  // The changes up to that one name the lines that left; they mean these.
  std::unordered_map<uint32_t, std::pair<TextLine*, uint64_t>> remap;
};

struct ChangeHistory {
  std::vector<TextHistory> texts;
  // The changes of the command running now, one per text it touches.
  struct Pending {
    int textId = -1;
    std::unique_ptr<Change> change;
    bool continued = false;  // the top change of the text, taken up again
  };
  std::vector<Pending> pending;
  ChangePositions before;    // as the running command found them
  int changeText = -1;       // the text the primitives change now
  std::size_t bytes = 0;     // of every change kept and pending
  std::size_t logBytes = 0;  // of their records alone (what the heap lends)
  std::size_t budget = 0;
  uint64_t nextSerial = 1;
  bool busy = false;  // an undo or redo is running: nothing is given back
};

// ---- Recording (the primitives call these) ---------------------------------

void NoteCells(TextStore& store, TextLine* line, int col, int oldCount, int newCount);
void NoteLinked(TextStore& store, TextLine* first, TextLine* last);
bool NoteUnlinked(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                  TextLine* next);
void NoteMoved(TextStore& store, TextLine* first, TextLine* last, TextLine* prev, TextLine* next);
void NoteMovedOut(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                  TextLine* next);

// Cells col .. col + oldCount - 1 of the line are about to become newCount
// cells, the cells after them moving by newCount - oldCount.
inline void RecordCells(TextStore& store, TextLine* line, int col, int oldCount, int newCount) {
  if (store.recordingChanges) NoteCells(store, line, col, oldCount, newCount);
}
// The run first .. last (linked to each other) was just linked into the text.
inline void RecordLinked(TextStore& store, TextLine* first, TextLine* last) {
  if (store.recordingChanges) NoteLinked(store, first, last);
}
// The run just left the text from between prev and next (either none at an
// end). True when the history keeps its lines: the caller must then neither
// free them nor put them anywhere. False when no change is being recorded.
inline bool RecordUnlinked(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                           TextLine* next) {
  return store.recordingChanges && NoteUnlinked(store, first, last, prev, next);
}
// The run was moved within its text from between prev and next to where it
// is now.
inline void RecordMoved(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                        TextLine* next) {
  if (store.recordingChanges) NoteMoved(store, first, last, prev, next);
}
// The run is leaving its text for another one (where RecordLinked takes it
// up); this text's history keeps its characters. Called before it moves.
inline void RecordMovedOut(TextStore& store, TextLine* first, TextLine* last, TextLine* prev,
                           TextLine* next) {
  if (store.recordingChanges) NoteMovedOut(store, first, last, prev, next);
}

// The running change of the text the primitives change is given up: it
// cannot be undone, and nothing more of it is recorded.
void GiveUpChange(TextStore& store);
// The heap bytes of the lines the histories keep out of every text.
std::size_t KeptLineBytes(const TextStore& store);

// Frees the run of lines (linked to each other), first to last.
void FreeRun(TextStore& store, TextLine* first, TextLine* last);

// ---- Changes (the dispatcher calls these) -----------------------------------

// A command begins: what it changes in the current window's text is
// recorded from now on. typing: the command is a typed character, which goes
// on with the text's last change while that is a typed run on the cursor line.
void BeginChange(TextStore& store, bool typing = false);
// The command is over: its modifications become one change of each text
// they touched. True when a change was too large to keep (the caller says so).
bool EndChange(TextStore& store, bool typing = false);
// The primitives change the text with this id from now on (a block command
// working on another window's text).
void SetChangeText(TextStore& store, int textId);
// What was recorded of the text's running change so far is dropped, and so
// is its history; nothing more is recorded for it in this command (a file
// read as the whole text).
void ForgetChanges(TextStore& store, int textId);

// The text was read or saved: as it is now, it is unmodified.
void ChangesSaved(TextStore& store, int textId);
// The text has never been saved: no state of its history is unmodified.
void ChangesNeverSaved(TextStore& store, int textId);
// Whether undo (redo) finds a change to take back (to make again) in the
// text.
bool CanUndo(const TextStore& store, int textId);
bool CanRedo(const TextStore& store, int textId);

enum class ChangeResult : uint8_t { Done, Nothing, NoMemory };
// Takes back the last change of the current window's text (makes again the
// last one undone), with the cursors, the block and the markers where they
// were before (after) it, and the modified marks following.
ChangeResult UndoLastChange(TextStore& store);
ChangeResult RedoNextChange(TextStore& store);

// The heap is short: the oldest change of any text goes (its kept lines
// freed). False when there was none.
bool GiveBackOldestChange(TextStore& store);
// The whole history of a text goes (the text is freed or read anew).
void DropHistory(TextStore& store, int textId);
// The bytes the histories hold.
std::size_t HistoryBytes(const TextStore& store);

}  // namespace pellomar
