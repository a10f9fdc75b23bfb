// A check of everything the text store promises between commands: the
// window ring and its screen layout, each window's view of its text, the
// links of every text and of the undo stack, the positions that refer into
// texts and the display bits. Tests run it after every step.
#pragma once

#include <string>

#include "text/TextStore.h"

namespace pellomar {

struct TextStoreCheck {
  // Also report MarkerFlag on a line that no marker refers to. Such a stray
  // bit is harmless (only the markers' own lines show digits) and some edits
  // leave one behind: restoring a line restores its old bits, and deleting a
  // one-line block clears the markers inside it but not the bit.
  bool exactMarkerFlags = false;
};

// "" when every invariant holds, else a description of the first ones found
// broken, one per line.
std::string CheckTextStore(const TextStore& store);
std::string CheckTextStore(const TextStore& store, const TextStoreCheck& check);

}  // namespace pellomar
