/*
 * Folds a key in two steps, case first: z becomes Z, then 26.
 */
#include "core/KeyTable.h"

namespace pellomar {

uint8_t FoldKey(uint8_t key) {
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  if (key >= 'A' && key <= 'Z') return static_cast<uint8_t>(key - 'A' + 1);
  return key;
}

}  // namespace pellomar
