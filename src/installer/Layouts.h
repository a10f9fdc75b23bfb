// The key layouts a user can apply whole: the table the editor ships with,
// and the full layout that puts every command on a key.
#pragma once

#include <string_view>

#include "installer/KeyTableEdit.h"

namespace pellomar {

// The shipped table, byte for byte as the editor carries it.
KeyTable ShippedLayout();

// Every command that has an operation on keys a user of sequence-key editors
// tries first: the shipped entries that hide nothing, insert next key moved
// from Ctrl-Q to Ctrl-P so that Ctrl-Q can begin sequences, end of text on
// Ctrl-End instead of the Ctrl-PgDn that scroll down already has, the
// Ctrl-K, Ctrl-Q and Ctrl-O sequences, the one-key cursor commands, and F1
// for the key list.
KeyTable FullLayout();

// The layout of that name ("shipped", "full"); false for another name.
bool LayoutNamed(std::string_view name, KeyTable& table);

}  // namespace pellomar
