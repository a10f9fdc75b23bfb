// Line storage: allocating, growing and freeing lines within the memory
// reserve, and freeing whole texts.
//
// Every line record and buffer comes from the store's heap. Before anything
// is taken the memory check asks whether the request fits while MemoryReserve
// bytes stay free, so that running short is a refusal the caller reports
// ("Insufficient memory") instead of the end of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/TextStore.h"

namespace pellomar {

// Bytes a buffer for columns 1 to n is asked to have: n + 1 while
// ExactLineBuffers is set, else the smallest multiple of 8 above n. The heap
// block that backs it is this rounded up to whole granules.
int BufferSize(TextStore& store, int n);

// True if size bytes may be taken while reserve bytes stay free (or a hole
// larger than size exists). Changes nothing.
bool MemoryCheck(TextStore& store, std::size_t size, std::size_t reserve);

// A new line with room for n characters, every cell blank and flags 0, its
// links none; nullptr when refused (LineTooLong for n > LineLimit, or NoMemory).
TextLine* NewLine(TextStore& store, int n);

// The same, but cells 1 to length (length <= n) hold bytes; the quick way
// to a line read from a file.
TextLine* NewLineHolding(TextStore& store, int n, const uint8_t* bytes, int length);

// Makes the line's capacity at least n, keeping its cells and flags; new
// cells are blank. False when refused (LineTooLong or NoMemory), the line
// unchanged. The cells come from the room of the buffer's block when it has
// enough; else from a hole of a close size, whose rest becomes room (not
// while ExactLineBuffers is set), or from a new block. The capacity is the
// same in every case: BufferSize(n) - 1.
bool GrowLine(TextStore& store, TextLine* line, int n);

// Gives the heap back what the line's buffer holds beyond BufferSize(n), n at
// least the line's length: the line then has the capacity a new line of n
// cells would have, its bytes kept. Nothing is allocated, so nothing is
// refused. For a text that becomes a PC text, whose lines are never wider.
void NarrowLine(TextStore& store, TextLine* line, int n);

// Releases the buffer and the record. The line must already be out of every
// text, list and position.
void FreeLine(TextStore& store, TextLine* line);
// The heap bytes a line takes: its record and its buffer's block.
std::size_t LineHeapBytes(const TextLine* line);

// The heap block behind a buffer of size bytes: whole granules, at least a
// block.
inline std::size_t HeapBlockFor(std::size_t size) {
  const std::size_t block = (size + LineHeap::Granule - 1) / LineHeap::Granule * LineHeap::Granule;
  return block < LineHeap::MinBlock ? LineHeap::MinBlock : block;
}

// A line that grows may get a little room in its buffer's block after its
// cells (the rest of a hole of a close size it took), so that it grows in
// place the next time. Cell 0, which never holds a character, tells how
// much: BlankChar for none, BlankChar + n for n bytes (an even n of at most
// MaxBufferRoom).
inline constexpr std::size_t MaxBufferRoom = 24;
inline std::size_t BufferRoom(const TextLine* line) {
  return static_cast<std::size_t>(line->text()[0] - BlankChar);
}
// The bytes of the heap block that holds the line's buffer.
inline std::size_t BufferBlockBytes(const TextLine* line) {
  return HeapBlockFor(static_cast<std::size_t>(line->capacity) + 1) + BufferRoom(line);
}
// Where that block ends. Lines laid down one after another, as a file is
// read, have the next line's record there: such a run of lines is one
// stretch of memory, records and cells.
inline const uint8_t* BufferBlockEnd(const TextLine* line) {
  return line->text() + BufferBlockBytes(line);
}

// Releases every line of the window's text, dropping the block (hidden) when
// one of its ends is on a freed line and every marker on a freed line; the
// window's topLine and curLine become none. Only for a text no other window shows.
void FreeText(TextStore& store, EditWindow* window);

// The scratch SavedLine (999 characters), SavedLineCol 1, exact buffers off.
void LineStorageStartUp(TextStore& store);

}  // namespace pellomar
