#include "text/LineStorage.h"

#include <atomic>
#include <cstring>

#include "text/History.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"

namespace pellomar {

namespace {

constexpr std::size_t kRecordBytes = sizeof(TextLine);

// The heap block behind a buffer of the given size.
std::size_t BlockBytes(std::size_t size) {
  return HeapBlockFor(size);
}

static_assert(MaxBufferRoom % LineHeap::Granule == 0);
static_assert(BlankChar + MaxBufferRoom <= 0xFF, "cell 0 holds the room");
static_assert(MaxLineBytes + 1 + MaxBufferRoom <= LineHeap::MaxBlock,
              "the widest buffer with room is a block");

static_assert(LineHeap::Granule == TextLine::LinkUnit, "links count granules of the heap");
static_assert(kRecordBytes % LineHeap::Granule == 0);
static_assert(LineHeap::MinBlock >= 4, "NewLineHolding blanks the last word of a block");

std::size_t BufferBlock(const TextLine* line) {
  return BufferBlockBytes(line);
}

void ForgetPosition(TextPosition& position, const TextLine* line) {
  if (position.line == line) position.line = nullptr;
}

}  // namespace

int BufferSize(TextStore& store, int n) {
  if (n < 0) n = 0;
  if (store.ExactLineBuffers) return n + 1;
  return (n / 8 + 1) * 8;
}

bool MemoryCheck(TextStore& store, std::size_t size, std::size_t reserve) {
  if (store.heap.Check(size, reserve)) return true;
  // The change history gives back its room, oldest change first, before the
  // request is refused.
  while (GiveBackOldestChange(store)) {
    if (store.heap.Check(size, reserve)) return true;
  }
  return false;
}

namespace {

// The record and the buffer of a new line the ordinary way: the memory
// check, then a block for each; nullptr, with the refusal, when there is no room.
void* TakeBlocks(TextStore& store, std::size_t size, std::size_t block, std::size_t reserve,
                 void*& buffer) {
  if (!MemoryCheck(store, size + kRecordBytes, reserve)) {
    store.refusal = Refusal::NoMemory;
    return nullptr;
  }
  void* record = store.heap.Allocate(kRecordBytes);
  buffer = record == nullptr ? nullptr : store.heap.Allocate(block);
  if (buffer == nullptr) {
    // The check promised room; the heap disagrees only when it is broken up
    // in a way the check cannot see. Report it the same way.
    store.heap.Release(record, kRecordBytes);
    store.refusal = Refusal::NoMemory;
    return nullptr;
  }
  return record;
}

// A new line of BufferSize(n) bytes with its record set and its buffer not
// yet filled; block receives the size of the buffer's heap block.
[[gnu::always_inline]] inline TextLine* TakeLine(TextStore& store, int n, std::size_t& block) {
  if (n > store.LineLimit) {
    store.refusal = Refusal::LineTooLong;
    return nullptr;
  }
  auto size = static_cast<std::size_t>(BufferSize(store, n));
  block = BlockBytes(size);
  auto reserve = static_cast<std::size_t>(store.MemoryReserve);
  LineHeap& heap = store.heap;
  void* record;
  void* buffer;
  if (!heap.HasHole(kRecordBytes) && !heap.HasHole(block) &&
      heap.RoomAbove(size + kRecordBytes, reserve)) {
    // What the check and the two allocations would give: both from the top,
    // one after the other.
    record = heap.TakeFromTop(kRecordBytes + block);
    buffer = static_cast<unsigned char*>(record) + kRecordBytes;
  } else {
    record = TakeBlocks(store, size, block, reserve, buffer);
    if (record == nullptr) return nullptr;
  }
  auto* line = static_cast<TextLine*>(record);
  line->nextDelta = 0;
  line->prevDelta = 0;
  line->setText(static_cast<uint8_t*>(buffer));
  line->flags = 0;
  line->capacity = static_cast<int16_t>(size - 1);
  return line;
}

}  // namespace

TextLine* NewLine(TextStore& store, int n) {
  std::size_t block = 0;
  TextLine* line = TakeLine(store, n, block);
  if (line != nullptr) std::memset(line->text(), BlankChar, block);
  return line;
}

TextLine* NewLineHolding(TextStore& store, int n, const uint8_t* bytes, int length) {
  std::size_t block = 0;
  TextLine* line = TakeLine(store, n, block);
  if (line == nullptr) return nullptr;
  uint8_t* cells = line->text();
  auto used = static_cast<std::size_t>(length);
  // Blanks first, the text over them. A line read from a file has one or
  // two cells past its text (three when empty): one word of blanks at the
  // end of the block covers them.
  std::size_t rest = block - used - 1;
  if (rest <= 3) {
    static constexpr uint8_t kBlanks[4] = {BlankChar, BlankChar, BlankChar, BlankChar};
    std::memcpy(cells + block - 4, kBlanks, 4);
  } else {
    std::memset(cells + used + 1, BlankChar, rest);
  }
  cells[0] = BlankChar;
  std::memcpy(cells + 1, bytes, used);
  return line;
}

bool GrowLine(TextStore& store, TextLine* line, int n) {
  if (line->capacity > n) return true;
  if (n > store.LineLimit) {
    store.refusal = Refusal::LineTooLong;
    return false;
  }
  const auto size = static_cast<std::size_t>(BufferSize(store, n));
  const std::size_t block = BlockBytes(size);
  const std::size_t have = BufferBlock(line);
  const std::size_t kept = static_cast<std::size_t>(line->capacity) + 1;
  uint8_t* cells = line->text();
  if (block <= have) {
    // In place: the room of the block holds the new cells.
    std::memset(cells + kept, BlankChar, size - kept);
    line->capacity = static_cast<int16_t>(size - 1);
    cells[0] = static_cast<uint8_t>(BlankChar + (have - block));
    return true;
  }
  const auto reserve = static_cast<std::size_t>(store.MemoryReserve);
  if (!MemoryCheck(store, size, reserve)) {
    store.refusal = Refusal::NoMemory;
    return false;
  }
  LineHeap& heap = store.heap;
  std::size_t got = block;
  uint8_t* buffer = nullptr;
  if (!store.ExactLineBuffers) {
    // The hole another grown line left, if one is close to the size: what
    // the line does not need of it is its room to grow in place.
    buffer = static_cast<uint8_t*>(heap.TakeHole(block, block + MaxBufferRoom, got));
  }
  if (buffer == nullptr) {
    got = block;
    buffer = static_cast<uint8_t*>(heap.Allocate(block));
  }
  if (buffer == nullptr) {
    store.refusal = Refusal::NoMemory;
    return false;
  }
  std::memcpy(buffer, cells, kept);
  std::memset(buffer + kept, BlankChar, got - kept);
  buffer[0] = static_cast<uint8_t>(BlankChar + (got - block));
  // The line points at its new cells before the old ones are given back, so
  // that a crash rescue between the two reads the line whole.
  line->setText(buffer);
  line->capacity = static_cast<int16_t>(size - 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  heap.Release(cells, have);
  return true;
}

void NarrowLine(TextStore& store, TextLine* line, int n) {
  const auto size = static_cast<std::size_t>(BufferSize(store, n));
  const std::size_t block = BlockBytes(size);
  const std::size_t have = BufferBlock(line);
  if (size >= static_cast<std::size_t>(line->capacity) + 1 || block > have) return;
  // The end of the block goes back to the heap; a piece too small for a
  // block of its own stays as the buffer's room.
  const std::size_t rest = have - block;
  uint8_t* cells = line->text();
  const bool released = rest >= LineHeap::MinBlock;
  cells[0] = static_cast<uint8_t>(BlankChar + (released ? 0 : rest));
  line->capacity = static_cast<int16_t>(size - 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (released) store.heap.Release(cells + block, rest);
}

std::size_t LineHeapBytes(const TextLine* line) {
  return kRecordBytes + BufferBlock(line);
}

void FreeLine(TextStore& store, TextLine* line) {
  if (line == nullptr) return;
  // The previous position and the block marks saved with the snapshot are
  // not kept up to date by the editing primitives; a freed line must still
  // not be found through them once its memory is reused.
  ForgetPosition(store.PreviousPosition, line);
  ForgetPosition(store.SavedBlockMarks.begin, line);
  ForgetPosition(store.SavedBlockMarks.end, line);
  store.heap.Release(line->text(), BufferBlock(line));
  store.heap.Release(line, kRecordBytes);
}

void FreeText(TextStore& store, EditWindow* window) {
  TextLine* line = window->topLine == nullptr ? nullptr : FirstLineOf(window->topLine);
  // The text is out of the window and its record before its lines are given
  // back, so that a crash rescue meanwhile finds no text to walk.
  window->topLine = nullptr;
  window->curLine = nullptr;
  ForgetText(store, window->textId);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  while (line != nullptr) {
    TextLine* following = line->next();
    if (store.Block.begin.line == line || store.Block.end.line == line) {
      store.Block.begin.line = nullptr;
      store.Block.end.line = nullptr;
      store.BlockHidden = true;
    }
    for (TextPosition& marker : store.MarkerTable) ForgetPosition(marker, line);
    FreeLine(store, line);
    line = following;
  }
  DropHistory(store, window->textId);
}

void LineStorageStartUp(TextStore& store) {
  store.ExactLineBuffers = false;
  store.SavedLine = NewLine(store, MaxLineCells);
  store.SavedLineCells = store.SavedLine == nullptr ? 0 : store.SavedLine->capacity;
  store.SavedLineCol = 1;
}

}  // namespace pellomar
