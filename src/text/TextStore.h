// The text store's state: the line heap and its reserve, the undo stack, the
// snapshot of the current line, the block, the markers, the window records
// and their ring. The editor state holds one; every operation of text/ takes
// it (or less).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "text/LineHeap.h"
#include "text/TextTypes.h"

namespace pellomar {

// The deleted lines kept for undelete, newest first.
struct UndoStack {
  int count = 0;
  int limit = 20;
  TextLine* head = nullptr;  // most recently deleted line
  TextLine* tail = nullptr;  // oldest line kept
};

// Why the store refused a change. Operations that can be refused answer
// false (or none) and leave the reason in TextStore::refusal, with nothing
// changed; the caller tells the user.
enum class Refusal : uint8_t {
  None,
  LineTooLong,       // a line would hold more than 999 cells
  NoMemory,          // the heap, less the reserve, has no room
  WindowTooSmall,    // a window of fewer than six rows cannot be divided
  NoMoreWindows,     // six windows are open, or no record is free
  PositionNotSet,    // a jump to a marker or mark that is not set
  PositionNotShown,  // a jump to a line no window's text holds
};

// What a new window starts with.
struct WindowDefaults {
  bool insertMode = true;
  bool autoIndent = true;
};

struct ChangeHistory;  // text/History.h

struct TextStore {
  // budget: bytes of the line heap; 0 = the default budget.
  explicit TextStore(std::size_t budget = 0);
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // Line storage.
  LineHeap heap;
  int MemoryReserve = 4000;  // bytes every allocation leaves free
  bool ExactLineBuffers = false;
  // The most bytes a line may take: MaxLineCells while the current text is a
  // PC text, MaxLineBytes while it is a UTF-8 text (whose commands keep the
  // 999 columns themselves).
  int LineLimit = MaxLineCells;
  // The character set of a new text (NONAME, a new file): UTF-8 on a UTF-8
  // locale.
  CharSet NewTextCharSet = CharSet::Pc;
  Refusal refusal = Refusal::None;  // the last refusal, until the caller takes it

  // Deleted lines, and the current line as the cursor found it.
  UndoStack undo;
  // SavedLine's capacity tells how many of its cells hold the copy;
  // SavedLineCells is how many its buffer has.
  TextLine* SavedLine = nullptr;
  int SavedLineCells = 0;
  int SavedLineCol = 1;
  BlockMarks SavedBlockMarks;

  // Positions.
  BlockMarks Block;
  bool BlockHidden = true;
  std::array<TextPosition, 10> MarkerTable{};
  bool MarkersHidden = false;
  TextPosition PreviousPosition;
  int NextTextId = 0;

  // Windows.
  std::array<EditWindow, 7> windowRecords;  // the records, allocated once
  EditWindow* WindowPool = nullptr;         // free list through next
  EditWindow* CurrentWindow = nullptr;
  EditWindow* FirstWindow = nullptr;
  int WindowCount = 0;
  WindowDefaults windowDefaults;
  // What is known of each text's ends and size: one record more than there
  // are window records, so that a new text always finds one.
  std::array<TextRecord, 8> textRecords{};
  // The screen rows the windows share: status line of the first window
  // (the prompt row) to the last text row.
  int WindowAreaTop = 2;
  int WindowAreaHeight = 21;

  // The change history of the texts (text/History.h): made at the first
  // command, kept while modifications are recorded.
  bool recordingChanges = false;
  std::unique_ptr<ChangeHistory> history;
};

// Takes the last refusal, leaving none.
inline Refusal TakeRefusal(TextStore& store) {
  Refusal r = store.refusal;
  store.refusal = Refusal::None;
  return r;
}

}  // namespace pellomar
