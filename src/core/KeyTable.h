// The key table and the decoding of key sequences into command codes.
#pragma once

#include <cstdint>
#include <string>

#include "core/EditorState.h"

namespace pellomar {

// Letters become control codes (a and A both give 1); every other byte stays.
uint8_t FoldKey(uint8_t key);

}  // namespace pellomar
