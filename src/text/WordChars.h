// The characters that form words, for word motions, word deletion and word
// marking: letters, digits, " % ; ? @ _ | and every character from 128 to
// 254, 196 in all.
#pragma once

#include <cstdint>

namespace pellomar {

bool IsWordChar(uint8_t ch);

struct LineCell;
// A cell of a line that forms words: a byte that does (a PC text, or below
// 80h in a UTF-8 text); in a UTF-8 text a character whose PC character does,
// or a letter or digit of any script. An invalid byte or a stand-in does not.
bool IsWordCell(const LineCell& cell);

}  // namespace pellomar
