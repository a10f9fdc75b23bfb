// Changing a key table as the editor reads it: entries bound and unbound,
// a whole table read from a key list, and the table written back into the
// keyboard area within the rules of its layout.
#pragma once

#include <string>
#include <vector>

#include "app/KeyFile.h"

namespace pellomar {

// The first entry with the same keys takes the code; without one the entry
// goes at the end of the table.
void Bind(KeyTable& table, const KeyTableEntry& entry);
// Removes every entry with these keys; false when there is none.
bool Unbind(KeyTable& table, const std::string& keys);

// What a user should know about a table: every entry that an earlier one
// hides, and a table that leaves no way to close a window or to open the
// files named when the editor starts.
std::vector<std::string> TableWarnings(const KeyTable& table);

}  // namespace pellomar
