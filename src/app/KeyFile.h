// A key table as a key file, the text `pellomar-install export` writes and
// the editor reads from the personal key file: one entry a line, KEYS <tab>
// CODE <tab> NAME (the name only for the reader; empty lines and lines
// starting with "#" are skipped); and a table written into the entry area of
// a keyboard area within the rules the decoder relies on.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/KeyNames.h"

namespace pellomar {

using KeyTable = std::vector<KeyTableEntry>;

// A line of a key file or a settings file that could not be taken: its
// number (from 1) and what is wrong with it.
struct WrongLine {
  int line = 0;
  std::string problem;
};

// Calls take(number, line) for each line of a key file or settings file
// that holds something: not empty, not only blanks, not a comment ("#"
// first). A CR before the line feed is no part of the line.
template <typename Take>
void ForEachFileLine(std::string_view text, Take take) {
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    take(number, line);
  }
}

// The entries of a keyboard area (541 bytes), as the editor walks them.
KeyTable ReadTable(std::span<const uint8_t> keyboardArea);

// The bytes the entries take in the entry area, the closing 0 included.
std::size_t TableBytes(const KeyTable& table);

// Writes the entries into the entry area of a keyboard area, then the
// closing 0, every other byte of the entry area 0. False, with the area
// unchanged and a message in error, when they do not fit.
bool WriteTable(const KeyTable& table, std::span<uint8_t> keyboardArea, std::string& error);

// False, with a message, for an entry that the editor could never match by
// its own keys: none or more than 4 keys, a first key that is typed as text,
// an unfolded letter after the first key.
bool CheckEntry(const KeyTableEntry& entry, std::string& error);

// A command code given as a number (0 to 255) or by its short name.
bool ParseCode(std::string_view text, uint8_t& code, std::string& error);

// The table of a key file: every line that reads as an entry, in order; the
// lines that do not, in the answer.
std::vector<WrongLine> ReadKeyFile(std::string_view text, KeyTable& table);

// The same, taken only whole: false with "line N: " and what is wrong with
// the first wrong line in error.
bool ParseKeyList(std::string_view text, KeyTable& table, std::string& error);

}  // namespace pellomar
