// The records of the text store: lines, positions and windows.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/FileServices.h"

namespace pellomar {

inline constexpr uint8_t BlankChar = 0x20;
inline constexpr int MaxLineCells = 999;  // no line ever holds more cells (display columns)
// The most bytes a line of a UTF-8 text holds: 999 columns of characters of
// up to four bytes each. A PC text's lines hold at most MaxLineCells bytes.
inline constexpr int MaxLineBytes = 4000;

// The character set of a text: PC (each byte one cell, shown as its PC
// glyph) or UTF-8 (a cell is a character, with the marks drawn over it).
enum class CharSet : uint8_t { Pc, Utf8 };

// The most bytes a line of a text of the kind holds.
inline constexpr int LineLimitOf(CharSet set) {
  return set == CharSet::Pc ? MaxLineCells : MaxLineBytes;
}

// A column moved by an edit, kept within the columns a line can have: in a
// PC text (limit MaxLineCells) 999, in a UTF-8 text (limit MaxLineBytes) the
// byte after its longest line.
inline constexpr int BoundedColumn(int col, int limit = MaxLineCells) {
  const int most = limit > MaxLineCells ? limit + 1 : MaxLineCells;
  return col < 1 ? 1 : (col > most ? most : col);
}

// Display bits of TextLine::flags.
inline constexpr uint16_t MarkerFlag = 0x8000;
inline constexpr uint16_t BlockFlag = 0x4000;
// The other bits of TextLine::flags: the cells a line of an LF text held as
// it was read, trailing blanks included, for as long as its characters stay
// as read (0: none kept). The save writes those blanks back, so that a line
// nobody changed comes back byte for byte.
inline constexpr uint16_t ReadLengthMask = 0x3FFF;

// One line of a text. The record is 16 bytes, as small as the line record it
// models, so that a big file costs little more than its characters: the links
// and the buffer are not pointers but signed distances, in units of LinkUnit
// bytes, from the record itself. Records and buffers live in the LineHeap
// arena, which never moves, so the distances stay valid for the life of the
// line. Blocks of the arena are whole units, not whole words, so that a line
// loses at most one byte to rounding; the record is therefore aligned to a
// unit only (the distances, 4-byte fields, may straddle words).
#pragma pack(push, 2)
struct TextLine {
  // Distances count units of this many bytes. With 32-bit distances they
  // span 4 GiB either way, the largest arena there is.
  static constexpr std::intptr_t LinkUnit = 2;

  int32_t nextDelta;  // distance to the following line of the text; 0 = none
  int32_t prevDelta;  // distance to the preceding line; 0 = none
  int32_t textDelta;  // distance to the character buffer (capacity + 1 bytes)
  uint16_t flags;     // MarkerFlag, BlockFlag, the read length (ReadLengthMask)
  int16_t capacity;   // bytes in the buffer, at most MaxLineBytes

  TextLine* next() const { return At(nextDelta); }
  TextLine* prev() const { return At(prevDelta); }
  void setNext(TextLine* line) { nextDelta = DeltaTo(line); }
  void setPrev(TextLine* line) { prevDelta = DeltaTo(line); }

  // Column c of the line is text()[c]; byte 0 is never used.
  uint8_t* text() const { return reinterpret_cast<uint8_t*>(Address() + Scaled(textDelta)); }
  void setText(uint8_t* buffer) { textDelta = DeltaTo(buffer); }

  bool HasFlags(uint16_t mask) const { return (flags & mask) != 0; }
  void SetFlags(uint16_t mask) { flags = static_cast<uint16_t>(flags | mask); }
  void ClearFlags(uint16_t mask) { flags = static_cast<uint16_t>(flags & ~mask); }

  // The cells the line held as read (see ReadLengthMask); 0 once it changed.
  int ReadLength() const { return flags & ReadLengthMask; }
  void SetReadLength(int cells) {
    flags = static_cast<uint16_t>((flags & ~ReadLengthMask) | (cells & ReadLengthMask));
  }
  // The line's characters change: the blanks it was read with are dropped.
  void ForgetReadLength() { ClearFlags(ReadLengthMask); }

 private:
  std::uintptr_t Address() const { return reinterpret_cast<std::uintptr_t>(this); }
  static std::intptr_t Scaled(int32_t delta) {
    return static_cast<std::intptr_t>(delta) * LinkUnit;
  }
  TextLine* At(int32_t delta) const {
    return delta == 0 ? nullptr : reinterpret_cast<TextLine*>(Address() + Scaled(delta));
  }
  int32_t DeltaTo(const void* target) const {
    if (target == nullptr) return 0;
    auto distance =
        static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(target) - Address());
    return static_cast<int32_t>(distance / LinkUnit);
  }
};
#pragma pack(pop)
static_assert(sizeof(TextLine) == 16, "the line record must stay 16 bytes");
static_assert(alignof(TextLine) == TextLine::LinkUnit, "records lie on any unit");

// A place in a text: a line (or none) and a 1-based column, the index of
// the byte of the line's buffer (in a PC text the same as the display column).
struct TextPosition {
  TextLine* line = nullptr;
  int col = 1;
};

// The marked block: begin is the first position inside, end the first after.
struct BlockMarks {
  TextPosition begin;
  TextPosition end;
};

// One window on a text. Records come from the pool of seven in TextStore.
struct EditWindow {
  EditWindow* next = nullptr;   // following window in the ring (screen order)
  EditWindow* prev = nullptr;   // preceding window in the ring
  int topRow = 0;               // row above the first text row (status line above, or prompt row)
  int bottomRow = 0;            // last screen row of the window's text
  int firstTextRow = 0;         // always topRow + 1
  std::string fileName;         // "NONAME" for a text without a file
  bool insertMode = true;       // typing inserts (true) or overwrites
  bool autoIndent = true;       // a split line is indented like the old one
  bool modified = false;        // changed since last read or written
  int cursorRow = 1;            // cursor row counted from firstTextRow, 1-based
  int cursorCol = 1;            // cursor's display column in curLine, 1-based
  int32_t lineNumber = 1;       // number of curLine in its text; 0 while not known
  int64_t charOffset = 0;       // place of the cursor in bytes, as the last count found it
  TextLine* topLine = nullptr;  // line shown on firstTextRow
  TextLine* curLine = nullptr;  // line under the cursor
  int textId = 0;               // windows with equal textId show the same text
  int firstCol = 1;             // leftmost text column shown
  bool lfLineEnds = false;      // the text is written with LF line ends (kept equal per text)
  // An LF text ends its file with a line end, as its file did when read (a
  // text of no file does); kept equal per text, like lfLineEnds.
  bool lfFinalLineEnd = true;
  CharSet charSet = CharSet::Pc;  // the text's character set (kept equal per text)
  // The text's file as it was when the text was read from it or saved to it,
  // and whether the read left part of the file out (both kept equal per
  // text, like lfLineEnds).
  FileIdentity fileIdentity;
  bool partialText = false;

  // Number of text rows of the window.
  int TextRows() const { return bottomRow - topRow; }
};

// What is known of one text as a whole, so that its ends and its size need
// no walk: its first and last line and how many lines it holds. Each is none
// (0) while not known. Texts have no header record; these live in the store,
// one for each text id.
struct TextRecord {
  int textId = -1;  // -1: the record is free
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  int32_t lineCount = 0;
};

}  // namespace pellomar
