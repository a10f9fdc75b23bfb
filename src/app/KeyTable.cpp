#include "app/KeyTable.h"

#include <algorithm>

#include "app/CommandTable.h"
#include "app/Dispatch.h"
#include "app/KeyNames.h"
#include "commands/Typing.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/Primitives.h"

namespace pellomar {

void KeyTableStartUp(EditorState& ed) {
  ed.KeySequenceLength = 0;
  std::string abortKeys = KeysForCommand(ed, CodeByte(CommandCode::AbortKey), false);
  ed.input.AbortKey = abortKeys.empty() ? 21 : static_cast<uint8_t>(abortKeys[0]);
}

Match MatchKeySequence(EditorState& ed) {
  Match result;
  int length = ed.KeySequenceLength;
  ForEachKeyEntry(ed.keyboardArea.Entries(), [&](const uint8_t* keys, int n, uint8_t code) {
    // One key typed against an entry of two compares one byte and, if it agrees, gives Partial.
    int compared = std::min(length, n);
    for (int i = 0; i < compared; ++i) {
      if (keys[i] != ed.KeySequence[static_cast<std::size_t>(i)]) return false;
    }
    result.kind = length == n ? MatchKind::Full : MatchKind::Partial;
    result.code = code;
    // Ends the walk, so the first agreeing entry in table order wins, even over a later full
    // match.
    return true;
  });
  return result;
}

std::string KeysForCommand(EditorState& ed, uint8_t code, bool second) {
  std::string keys;
  bool foundFirst = false;
  ForEachKeyEntry(
      ed.keyboardArea.Entries(), [&](const uint8_t* entryKeys, int n, uint8_t entryCode) {
        if (entryCode != code) return false;
        if (second && !foundFirst) {
          foundFirst = true;
          return false;
        }
        keys.assign(reinterpret_cast<const char*>(entryKeys), static_cast<std::size_t>(n));
        return true;
      });
  return keys;
}

void ResetKeySequence(EditorState& ed) {
  ed.KeySequenceLength = 0;
  ClearPrompt(ed.screen);
  ed.screen.RedrawNeeded = true;
}

void ShowPendingKeys(EditorState& ed) {
  if (!ed.input.typeahead.Empty()) return;  // more keys are already waiting
  std::string text;
  for (int i = 0; i < ed.KeySequenceLength; ++i) {
    uint8_t key = ed.KeySequence[static_cast<std::size_t>(i)];
    if (key == 0) {
      text += '+';
      ++i;  // the scan code is not shown
    } else if (key < 32) {
      text += '^';
      // Byte 11 becomes 75, shown as ^K.
      text += static_cast<char>(key + 64);
    } else {
      text += static_cast<char>(key);
    }
  }
  if (text.size() > 80) text.resize(80);
  PromptMessage(ed.screen, text);
}

namespace {

// A typed character, whether a key byte or a character of several bytes, is
// a command of its own, and one change with the characters typed before it
// on its line.
template <typename Type>
void TypeAsACommand(EditorState& ed, Type type) {
  EditWindow* w = ed.text.CurrentWindow;
  SettleCursor(ed.text);
  ed.text.PreviousPosition = TextPosition{w->curLine, CursorByte(w)};
  BeginChange(ed.text, true);
  type();
  if (EndChange(ed.text, true)) ed.Notice = MessageText(MessageCode::ChangeNotUndoable);
  if (ed.input.StuffedKeyCount == 0 &&
      ed.text.CurrentWindow->curLine != ed.text.PreviousPosition.line) {
    TakeSnapshot(ed.text);
  }
  // A box it showed (a line too long) leaves with the next redraw, and its
  // abort and error flags end with it.
  if (ed.input.ErrorShown) ed.screen.RedrawNeeded = true;
  EndCommandFlags(ed);
  if (ed.afterCommand) ed.afterCommand(ed);
}

}  // namespace

void HandleTypedCharacter(EditorState& ed, const std::string& bytes) {
  // A character in the middle of a key sequence ends it, as any key that
  // completes no entry does.
  if (ed.KeySequenceLength != 0) {
    ResetKeySequence(ed);
    return;
  }
  TypeAsACommand(ed, [&] { TypeUtf8Character(ed, bytes); });
}

void HandleKey(EditorState& ed) {
  uint8_t k = NextKey(ed.input);
  if (ed.KeySequenceLength == 0 && k >= 32 && k != 127) {
    TypeAsACommand(ed, [&] { TypeCharacter(ed, k); });
    return;
  }
  if (ed.KeySequenceLength == 4) {
    ResetKeySequence(ed);
    return;
  }
  int at = ed.KeySequenceLength++;
  bool fold = at > 0 && ed.KeySequence[static_cast<std::size_t>(at - 1)] != 0;
  ed.KeySequence[static_cast<std::size_t>(at)] = fold ? FoldKey(k) : k;
  Match match = MatchKeySequence(ed);
  switch (match.kind) {
    case MatchKind::Full:
      DispatchCommand(ed, match.code);
      break;
    case MatchKind::None:
      ResetKeySequence(ed);
      break;
    case MatchKind::Partial:
      ShowPendingKeys(ed);
      break;
  }
}

}  // namespace pellomar
