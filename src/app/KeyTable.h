// The key table and the decoding of key sequences into command codes.
#pragma once

#include <cstdint>
#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// Empties the key sequence and takes the abort key from the table.
void KeyTableStartUp(EditorState& ed);
// Takes one key from the typeahead buffer: text goes to typing, anything else
// extends the key sequence, which is dispatched once it matches an entry.
void HandleKey(EditorState& ed);
// A character typed that has no PC character (Console::PasteIsTyped), as its
// UTF-8 bytes: typed as a printable key is (TypeUtf8Character).
void HandleTypedCharacter(EditorState& ed, const std::string& bytes);

enum class MatchKind { Full, Partial, None };
struct Match {
  MatchKind kind = MatchKind::None;
  uint8_t code = 0;
};
Match MatchKeySequence(EditorState& ed);

// The keys of the first (or second) entry bound to code; empty when none.
std::string KeysForCommand(EditorState& ed, uint8_t code, bool second);

void ResetKeySequence(EditorState& ed);
void ShowPendingKeys(EditorState& ed);

}  // namespace pellomar
