// The entries of a key table read one by one, and their keys written and read
// by name ("Ctrl-K W", "Ctrl-PgDn", "F9"): the one way the installation tool
// and the editor's own key list show a key table.
//
// Names: Ctrl-A .. Ctrl-Z, a printable character as itself, Space, Enter,
// Tab, Esc, Backspace, Ctrl-Backspace, and Byte-N for any other byte; a key
// without a character (the byte 0 and a scan code) as F1 .. F10, Shift-F1 ..,
// Ctrl-F1 .., Alt-F1 .., Alt-A .. Alt-Z, Alt-0 .. Alt-9, Left Right Up Down
// Home End PgUp PgDn Ins Del, Ctrl-Left Ctrl-Right Ctrl-Home Ctrl-End
// Ctrl-PgUp Ctrl-PgDn, and Scan-N for any other scan code. After the first
// key of an entry a letter and its Ctrl key are the same key (the table
// stores them folded), and that key is written as the letter: Ctrl-K W.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/InstallAreas.h"

namespace pellomar {

// Calls visit(keys, n, code) for each entry of an entry area of
// KeyEntriesSize bytes, in table order, until visit returns true or the table
// ends. The walk never leaves the area: an entry that would cross its end
// ends the table.
template <typename Visit>
void ForEachKeyEntry(const uint8_t* entries, Visit visit) {
  std::size_t at = 0;
  while (at < KeyEntriesSize) {
    std::size_t n = entries[at];
    if (n == 0 || at + n + 1 >= KeyEntriesSize) return;
    if (visit(entries + at + 1, static_cast<int>(n), entries[at + 1 + n])) return;
    at += n + 2;
  }
}

// One entry: its keys as the table stores them, and its command code.
struct KeyTableEntry {
  std::string keys;
  uint8_t code = 0;
  bool operator==(const KeyTableEntry&) const = default;
};

std::vector<KeyTableEntry> ReadKeyEntries(const uint8_t* entries);

// The names of stored keys, separated by blanks.
std::string KeyNames(std::string_view keys);

// The keys named in text (names separated by blanks; names of more than one
// character in any case), stored as the table stores them: every key after
// the first is folded, except a scan code and a Byte-N. False, with a message
// in error, for an unknown name or no name at all.
bool ParseKeyNames(std::string_view text, std::string& keys, std::string& error);

// Why an entry of a table is never matched; empty when it can be. Another
// entry hides it when that entry comes first and the two agree on all the
// keys they both have (the same keys, or one begins the other).
struct EntryReach {
  int hiddenBy = -1;  // index of the first earlier entry that hides it
  std::string never;  // why its own keys can never be typed ("" if they can)
  bool Reached() const { return hiddenBy < 0 && never.empty(); }
};
std::vector<EntryReach> FindUnreached(const std::vector<KeyTableEntry>& entries);

// "Ctrl-K W (write block)": an entry for messages.
std::string DescribeEntry(const KeyTableEntry& entry);
// The short name of a code, "no operation" for a code without one.
std::string CommandName(uint8_t code);

// The key list: one line an entry, KEYS <tab> CODE <tab> NAME, and after the
// name of an entry that is never matched the reason in parentheses.
std::vector<std::string> KeyListLines(const std::vector<KeyTableEntry>& entries);

}  // namespace pellomar
