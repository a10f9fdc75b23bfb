// The characters that form words, for word motions, word deletion and word
// marking: letters, digits, " % ; ? @ _ | and every character from 128 to
// 254, 196 in all.
#pragma once

#include <cstdint>

namespace pellomar {

bool IsWordChar(uint8_t ch);

}  // namespace pellomar
