// The command codes: what a completed key sequence stands for. Every code
// that has an operation is named here, with that operation and a short
// lower-case name that the key list and the installation tool show.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/EditorState.h"

namespace pellomar {

enum class CommandCode : uint8_t {
  CursorLeft = 0,
  CursorRight = 1,
  WordLeft = 2,
  WordRight = 3,
  CursorUp = 4,
  CursorDown = 5,
  ScrollUp = 6,
  ScrollDown = 7,
  PageDown = 8,
  PageUp = 9,
  TopOfText = 10,
  EndOfText = 11,
  StartOfLine = 12,
  EndOfLine = 13,
  TopOfWindow = 14,
  BottomOfWindow = 15,
  GoToLine = 18,
  GoToColumn = 19,
  ReturnToPrevious = 21,
  UndeleteLine = 22,
  RestoreLine = 23,
  Tab = 24,
  InsertLiteral = 25,
  NewLine = 26,
  SplitLineCursorStays = 27,
  DeleteCharacter = 28,
  DeleteCharacterLeft = 29,
  DeleteWord = 30,
  DeleteToEndOfLine = 31,
  DeleteLine = 32,
  Search = 34,
  Replace = 35,
  RepeatSearch = 37,
  Close = 41,
  ReadFile = 42,
  Save = 43,
  WriteBlock = 44,
  SaveAndClose = 45,
  Open = 46,
  ResizeWindow = 47,
  NextWindow = 49,
  MarkBlockBegin = 52,
  MarkBlockEnd = 53,
  JumpToBlockBegin = 54,
  JumpToBlockEnd = 55,
  CopyBlock = 56,
  MoveBlock = 57,
  DeleteBlock = 58,
  HideShowBlock = 59,
  MarkWord = 60,
  ToggleMarkers = 61,
  SetMarker0 = 62,     // to SetMarker0 + 9
  JumpToMarker0 = 72,  // to JumpToMarker0 + 9
  ShowVersion = 104,
  ShowFreeMemory = 105,
  ToggleInsertMode = 106,
  ToggleAutoIndent = 107,
  ChangeDirectory = 127,
  SetUndoLimit = 133,
  DefaultExtension = 135,
  WriteTo = 151,
  PreviousWindow = 153,
  AbortKey = 192,  // the key bound to it is the abort key; no operation
  ShowKeyList = 200,
  SwitchCharSet = 201,
  UndoChange = 202,
  RedoChange = 203,
  CopyBlockToClipboard = 204,
};

inline constexpr uint8_t CodeByte(CommandCode code) {
  return static_cast<uint8_t>(code);
}
inline constexpr CommandCode MarkerSetCode(int n) {
  return static_cast<CommandCode>(CodeByte(CommandCode::SetMarker0) + n);
}
inline constexpr CommandCode MarkerJumpCode(int n) {
  return static_cast<CommandCode>(CodeByte(CommandCode::JumpToMarker0) + n);
}

using CommandOperation = void (*)(EditorState&);

struct CommandEntry {
  CommandCode code;
  std::string_view name;       // "write block", "set marker 3"
  CommandOperation operation;  // null for a code that only names a key
};

// Every named code, in code order.
std::span<const CommandEntry> CommandEntries();
// The entry of a code; null for a code that has none.
const CommandEntry* FindCommand(uint8_t code);

}  // namespace pellomar
