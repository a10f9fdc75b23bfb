// Key tables for tests: the shipped table with entries added in front of its
// own or without a command, as an installation tool would patch it.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/EditorState.h"

namespace pellomar {

// One entry: its keys (1 to 4, later keys already folded as the table stores
// them) and its command code.
struct KeyEntry {
  std::vector<uint8_t> keys;
  uint8_t code;
};

// The shipped table with these entries in front of its own: they win over
// shipped entries with the same keys, and over shipped bindings of the same
// code when the first binding of a code is looked up.
std::vector<uint8_t> KeyTableWithFirst(const std::vector<KeyEntry>& entries);

// The shipped table without its entries for the code.
std::vector<uint8_t> KeyTableWithout(uint8_t code);

// Options running an editor with the key table.
EditorOptions KeyTableOptions(std::vector<uint8_t> area);

}  // namespace pellomar
