/*
 * Answers whether a byte or a line cell belongs to a word by one bit lookup in a table built at
 * compile time; character cells try their PC character there first, then a letter-or-digit test.
 */
#include "text/WordChars.h"

#include "platform/Glyphs.h"
#include "platform/Unicode.h"
#include "text/Cells.h"

#include <array>

namespace pellomar {

namespace {

// The word characters as a table of 256 bits, bit (ch mod 8) of byte ch / 8.
constexpr std::array<uint8_t, 32> MakeWordCharTable() {
  std::array<uint8_t, 32> table{};
  auto add = [&table](int ch) {
    // '%' is 37, so it sets bit 5 of byte 4.
    table[static_cast<std::size_t>(ch >> 3)] =
        static_cast<uint8_t>(table[static_cast<std::size_t>(ch >> 3)] | (1 << (ch & 7)));
  };
  for (int ch = 'A'; ch <= 'Z'; ++ch) add(ch);
  for (int ch = 'a'; ch <= 'z'; ++ch) add(ch);
  for (int ch = '0'; ch <= '9'; ++ch) add(ch);
  for (int ch : {'"', '%', ';', '?', '@', '_', '|'}) add(ch);
  for (int ch = 128; ch <= 254; ++ch) add(ch);
  return table;
}

constexpr std::array<uint8_t, 32> kWordCharTable = MakeWordCharTable();

constexpr int CountWordChars() {
  int n = 0;
  for (uint8_t byte : kWordCharTable) {
    for (int bit = 0; bit < 8; ++bit) n += (byte >> bit) & 1;
  }
  return n;
}
// 26 + 26 letters, 10 digits, 7 signs and 127 high characters; changing the set stops the build
// until this number agrees.
static_assert(CountWordChars() == 196, "the word characters are 196");

}  // namespace

bool IsWordChar(uint8_t ch) {
  // ch >> 3 is at most 31, so every byte value stays inside the table.
  return (kWordCharTable[ch >> 3] >> (ch & 7)) & 1;
}

bool IsWordCell(const LineCell& cell) {
  switch (cell.kind) {
    case CellKind::Byte:
      return IsWordChar(static_cast<uint8_t>(cell.codePoint));
    case CellKind::Character: {
      const int pc = PcCharForCodePoint(cell.codePoint);
      // A negative pc must not reach the cast, which would turn it into an unrelated byte.
      return (pc >= 0 && IsWordChar(static_cast<uint8_t>(pc))) || IsLetterOrDigit(cell.codePoint);
    }
    default:
      return false;
  }
}

}  // namespace pellomar
