/*
 * Converts text between the two character sets as a byte string, as a position on a line, or as a
 * line in place. The line functions pass the line's bytes, which start at index 1, through the
 * string conversion and measure the result, since a character's byte count may change. The
 * in-place conversion builds its result in a separate string before it touches the line.
 */
#include "text/Conversion.h"

#include <algorithm>
#include <cstring>

#include "platform/Glyphs.h"
#include "platform/Unicode.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

int ConvertBytes(std::string_view bytes, CharSet from, CharSet to, std::string& out) {
  if (from == to) {
    out += bytes;
    return 0;
  }
  if (from == CharSet::Pc) {
    out += Utf8FromPcText(bytes);
    return 0;
  }
  int replaced = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t codePoint = 0;
    const int n = DecodeUtf8(p + at, bytes.size() - at, codePoint);
    // A result of 0 also advances one byte, so malformed input cannot stall the loop.
    if (n <= 1) {
      // ASCII, or a byte that starts no character: the PC character it shows.
      out += static_cast<char>(p[at++]);
      continue;
    }
    const int pc = PcCharForUtf8Character(codePoint);
    if (pc < 0) ++replaced;
    out += pc >= 0 ? static_cast<char>(pc) : '?';
    at += static_cast<std::size_t>(n);
  }
  return replaced;
}

int ConvertedColumn(const TextLine* line, int col, CharSet from, CharSet to) {
  const int length = LineLength(line);
  // Blanks past the text count one byte each: with three PC characters that become two bytes each,
  // column 6 gives 6 + 2 + 1 = 9.
  const int within = std::min(col - 1, length);
  std::string out;
  ConvertBytes(std::string_view(reinterpret_cast<const char*>(line->text()) + 1,
                                static_cast<std::size_t>(std::max(within, 0))),
               from, to, out);
  return static_cast<int>(out.size()) + (col - 1 - within) + 1;
}

int ConvertLine(TextStore& store, TextLine* line, CharSet from, CharSet to) {
  const int length = LineLength(line);
  if (from == to || length == 0) return 0;
  std::string out;
  const int replaced =
      ConvertBytes(std::string_view(reinterpret_cast<const char*>(line->text()) + 1,
                                    static_cast<std::size_t>(length)),
                   from, to, out);
  const int n = static_cast<int>(out.size());
  if (n == length && std::memcmp(out.data(), line->text() + 1, out.size()) == 0) return replaced;
  // Growth comes before any marker or history change, so a refusal leaves those untouched too.
  if (n > line->capacity && !GrowLine(store, line, n)) return -1;
  if (line->HasFlags(MarkerFlag)) {
    for (TextPosition& marker : store.MarkerTable) {
      // Needs the old bytes, still in the line here.
      if (marker.line == line) marker.col = ConvertedColumn(line, marker.col, from, to);
    }
  }
  RecordCells(store, line, 1, length, n);
  // The blanks a line was read with stay after its text.
  if (line->ReadLength() > 0) line->SetReadLength(line->ReadLength() - length + n);
  uint8_t* cells = line->text();
  std::memcpy(cells + 1, out.data(), out.size());
  // Blanks overwrite what a longer old text left behind.
  std::memset(cells + 1 + n, BlankChar, static_cast<std::size_t>(std::max(0, line->capacity - n)));
  return replaced;
}

}  // namespace pellomar
