// Changing a key table as the editor reads it: entries bound and unbound,
// a whole table read from a key list, and the table written back into the
// keyboard area within the rules of its layout.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/KeyNames.h"

namespace pellomar {

using KeyTable = std::vector<KeyTableEntry>;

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

// The first entry with the same keys takes the code; without one the entry
// goes at the end of the table.
void Bind(KeyTable& table, const KeyTableEntry& entry);
// Removes every entry with these keys; false when there is none.
bool Unbind(KeyTable& table, const std::string& keys);

// A key list as `list` prints it (KEYS <tab> CODE <tab> NAME, the name being
// only for the reader; empty lines and lines starting with "#" are
// skipped). False with the line and what is wrong in error.
bool ParseKeyList(std::string_view text, KeyTable& table, std::string& error);

// What a user should know about a table: every entry that an earlier one
// hides, and a table that leaves no way to close a window or to open the
// files named when the editor starts.
std::vector<std::string> TableWarnings(const KeyTable& table);

}  // namespace pellomar
