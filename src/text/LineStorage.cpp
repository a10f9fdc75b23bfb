#include "text/LineStorage.h"

#include <cstring>

#include "input/Messages.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

constexpr int kLineTooLong = 41;
constexpr int kInsufficientMemory = 35;
constexpr std::size_t kRecordBytes = sizeof(TextLine);

// The heap block behind a buffer of the given size.
std::size_t BlockBytes(std::size_t size) {
  std::size_t block = (size + LineHeap::Granule - 1) / LineHeap::Granule * LineHeap::Granule;
  return block < LineHeap::MinBlock ? LineHeap::MinBlock : block;
}

static_assert(LineHeap::Granule == TextLine::LinkUnit, "links count granules of the heap");
static_assert(kRecordBytes % LineHeap::Granule == 0);
static_assert(LineHeap::MinBlock >= 4, "NewLineHolding blanks the last word of a block");

std::size_t BufferBlock(const TextLine* line) {
  return BlockBytes(static_cast<std::size_t>(line->capacity) + 1);
}

void ForgetPosition(TextPosition& position, const TextLine* line) {
  if (position.line == line) position.line = nullptr;
}

}  // namespace

int BufferSize(EditorState& ed, int n) {
  if (n < 0) n = 0;
  if (ed.ExactLineBuffers) return n + 1;
  return (n / 8 + 1) * 8;
}

bool MemoryCheck(EditorState& ed, std::size_t size, std::size_t reserve) {
  return ed.heap.Check(size, reserve);
}

namespace {

// The record and the buffer of a new line the ordinary way: the memory
// check, then a block for each; nullptr after the message.
void* TakeBlocks(EditorState& ed, std::size_t size, std::size_t block, std::size_t reserve,
                 void*& buffer) {
  if (!MemoryCheck(ed, size + kRecordBytes, reserve)) {
    ReportError(ed, kInsufficientMemory);
    return nullptr;
  }
  void* record = ed.heap.Allocate(kRecordBytes);
  buffer = record == nullptr ? nullptr : ed.heap.Allocate(block);
  if (buffer == nullptr) {
    // The check promised room; the heap disagrees only when it is broken up
    // in a way the check cannot see. Report it the same way.
    ed.heap.Release(record, kRecordBytes);
    ReportError(ed, kInsufficientMemory);
    return nullptr;
  }
  return record;
}

// A new line of BufferSize(n) bytes with its record set and its buffer not
// yet filled; block receives the size of the buffer's heap block.
[[gnu::always_inline]] inline TextLine* TakeLine(EditorState& ed, int n, std::size_t& block) {
  if (n > MaxLineCells) {
    ReportError(ed, kLineTooLong);
    return nullptr;
  }
  auto size = static_cast<std::size_t>(BufferSize(ed, n));
  block = BlockBytes(size);
  auto reserve = static_cast<std::size_t>(ed.MemoryReserve);
  LineHeap& heap = ed.heap;
  void* record;
  void* buffer;
  if (!heap.HasHole(kRecordBytes) && !heap.HasHole(block) &&
      heap.RoomAbove(size + kRecordBytes, reserve)) {
    // What the check and the two allocations would give: both from the top,
    // one after the other.
    record = heap.TakeFromTop(kRecordBytes + block);
    buffer = static_cast<unsigned char*>(record) + kRecordBytes;
  } else {
    record = TakeBlocks(ed, size, block, reserve, buffer);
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

TextLine* NewLine(EditorState& ed, int n) {
  std::size_t block = 0;
  TextLine* line = TakeLine(ed, n, block);
  if (line != nullptr) std::memset(line->text(), BlankChar, block);
  return line;
}

TextLine* NewLineHolding(EditorState& ed, int n, const uint8_t* bytes, int length) {
  std::size_t block = 0;
  TextLine* line = TakeLine(ed, n, block);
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

bool GrowLine(EditorState& ed, TextLine* line, int n) {
  if (line->capacity > n) return true;
  if (n > MaxLineCells) {
    ReportError(ed, kLineTooLong);
    return false;
  }
  auto size = static_cast<std::size_t>(BufferSize(ed, n));
  if (!MemoryCheck(ed, size, static_cast<std::size_t>(ed.MemoryReserve))) {
    ReportError(ed, kInsufficientMemory);
    return false;
  }
  auto* buffer = static_cast<uint8_t*>(ed.heap.Allocate(BlockBytes(size)));
  if (buffer == nullptr) {
    ReportError(ed, kInsufficientMemory);
    return false;
  }
  std::size_t kept = static_cast<std::size_t>(line->capacity) + 1;
  std::memcpy(buffer, line->text(), kept);
  std::memset(buffer + kept, BlankChar, BlockBytes(size) - kept);
  ed.heap.Release(line->text(), BufferBlock(line));
  line->setText(buffer);
  line->capacity = static_cast<int16_t>(size - 1);
  return true;
}

std::size_t LineHeapBytes(const TextLine* line) {
  return kRecordBytes + BufferBlock(line);
}

void FreeLine(EditorState& ed, TextLine* line) {
  if (line == nullptr) return;
  // The previous position and the block marks saved with the snapshot are
  // not kept up to date by the editing primitives; a freed line must still
  // not be found through them once its memory is reused.
  ForgetPosition(ed.PreviousPosition, line);
  ForgetPosition(ed.SavedBlockMarks.begin, line);
  ForgetPosition(ed.SavedBlockMarks.end, line);
  ed.heap.Release(line->text(), BufferBlock(line));
  ed.heap.Release(line, kRecordBytes);
}

void FreeText(EditorState& ed, EditWindow* window) {
  TextLine* line = window->topLine == nullptr ? nullptr : FirstLineOf(window->topLine);
  while (line != nullptr) {
    TextLine* following = line->next();
    if (ed.Block.begin.line == line || ed.Block.end.line == line) {
      ed.Block.begin.line = nullptr;
      ed.Block.end.line = nullptr;
      ed.BlockHidden = true;
    }
    for (TextPosition& marker : ed.MarkerTable) ForgetPosition(marker, line);
    FreeLine(ed, line);
    line = following;
  }
  window->topLine = nullptr;
  window->curLine = nullptr;
}

std::string FreeMemoryReport(EditorState& ed) {
  std::string report = " " + std::to_string(ed.heap.FreeBytes()) + MessageText(328);
  if (report.size() > 80) report.resize(80);
  return report;
}

void LineStorageStartUp(EditorState& ed) {
  ed.ExactLineBuffers = false;
  ed.SavedLine = NewLine(ed, MaxLineCells);
  ed.SavedLineCol = 1;
}

}  // namespace pellomar
