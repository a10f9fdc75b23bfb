// The bytes of a text of one kind as those of a text of the other kind, for
// what goes from a text to another (a block copied or moved, a file read
// into a text, the key list shown in a window).
//
// A PC character of the upper half becomes its glyph in UTF-8. A UTF-8
// character becomes the PC character with its glyph, or "?" when there is
// none (each such character is counted as replaced). Bytes below 80h stay as
// they are in both directions, control codes included. A byte of a UTF-8
// text that starts no whole character is shown as its PC glyph there, and
// stays that byte, the PC character it showed. Between texts of one kind
// nothing changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/TextStore.h"
#include "text/TextTypes.h"

namespace pellomar {

// bytes as the other kind's, appended to out; answers how many characters
// became "?".
int ConvertBytes(std::string_view bytes, CharSet from, CharSet to, std::string& out);

// The byte index that byte col of the line (1-based; beyond its text, where
// every byte is a blank) has once the line's text is converted.
int ConvertedColumn(const TextLine* line, int col, CharSet from, CharSet to);

// Converts the line's text in place, the history told of it, the markers on
// it moved along; answers how many characters became "?", or -1 when the
// line could not grow (the store's refusal set, the line unchanged).
int ConvertLine(TextStore& store, TextLine* line, CharSet from, CharSet to);

}  // namespace pellomar
