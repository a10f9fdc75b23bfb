#include "text/LineStorage.h"

#include <cstring>

#include "input/Messages.h"

namespace pellomar {

namespace {

constexpr int kLineTooLong = 41;
constexpr int kInsufficientMemory = 35;
constexpr std::size_t kRecordBytes = sizeof(TextLine);

// The heap block behind a buffer of the given size.
std::size_t BlockBytes(std::size_t size) {
  return (size + LineHeap::Granule - 1) / LineHeap::Granule * LineHeap::Granule;
}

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

TextLine* NewLine(EditorState& ed, int n) {
  if (n > MaxLineCells) {
    ReportError(ed, kLineTooLong);
    return nullptr;
  }
  auto size = static_cast<std::size_t>(BufferSize(ed, n));
  if (!MemoryCheck(ed, size + kRecordBytes, static_cast<std::size_t>(ed.MemoryReserve))) {
    ReportError(ed, kInsufficientMemory);
    return nullptr;
  }
  void* record = ed.heap.Allocate(kRecordBytes);
  void* buffer = record == nullptr ? nullptr : ed.heap.Allocate(BlockBytes(size));
  if (buffer == nullptr) {
    // The check promised room; the heap disagrees only when it is broken up
    // in a way the check cannot see. Report it the same way.
    ed.heap.Release(record, kRecordBytes);
    ReportError(ed, kInsufficientMemory);
    return nullptr;
  }
  auto* line = static_cast<TextLine*>(record);
  line->nextDelta = 0;
  line->prevDelta = 0;
  line->setText(static_cast<uint8_t*>(buffer));
  line->flags = 0;
  line->capacity = static_cast<int16_t>(size - 1);
  std::memset(buffer, BlankChar, BlockBytes(size));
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
  TextLine* line = window->topLine;
  while (line != nullptr && line->prev() != nullptr) line = line->prev();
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
