// Keys written readably in tests, and back.
//
// A notation is a string of literal characters, each standing for its own key,
// and of key names in angle brackets: "<Ctrl-K>w", "<F5>", "<Alt-F9>", "<Esc>",
// "<Left*3>" (a name with a repeat count). A key without a character becomes
// the two bytes 0 and its scan code, as the keyboard delivers it. "<<" is a
// literal "<"; "<0x1A>" is any byte. Line breaks are layout and stand for no
// key (Enter is "<Enter>"). The names are listed in tests/support/README.md.
#pragma once

#include <string>

#include "support/NotationError.h"

namespace pellomar {

// The key bytes of a notation; throws NotationError for an unknown name or a
// malformed bracket.
std::string KeyBytes(const std::string& notation);

// The notation of key bytes: names where a key has one, so that
// KeyBytes(KeyNotation(bytes)) == bytes for every byte string.
std::string KeyNotation(const std::string& bytes);

}  // namespace pellomar
