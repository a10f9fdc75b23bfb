/*
 * Binds command codes to the functions that carry them out and finds an entry by its code in
 * constant time. The table kEntries is the single source: CommandEntries hands it out whole for
 * listing, and BuildIndex turns it into an array of pointers, one slot per possible byte, that
 * FindCommand reads. Both the table and the index are compile-time constants, so lookups depend on
 * no start-up order and the entries stay valid for the whole run. A new command needs a code in
 * the enum and a row here; the index then follows by itself.
 */
#include "app/CommandTable.h"

#include <array>

#include "app/KeyList.h"
#include "blocks/BlockCommands.h"
#include "commands/Editing.h"
#include "commands/GotoMarkers.h"
#include "commands/Movement.h"
#include "commands/Search.h"
#include "commands/Typing.h"
#include "commands/WindowCommands.h"
#include "files/ClipboardCopy.h"
#include "files/FileCommands.h"

namespace pellomar {

namespace {

// A CommandOperation is a plain function pointer that takes just the editor state, so it has no
// room for a marker number. Making the number a template argument gives each marker a function of
// its own with the signature the table needs: SetMarkerN<3> calls SetMarker(ed, 3).
template <int N>
void SetMarkerN(EditorState& ed) {
  SetMarker(ed, N);
}
// The same device for jumping, so that the ten jump codes can each have their own table row.
template <int N>
void JumpToMarkerN(EditorState& ed) {
  JumpToMarker(ed, N);
}

using C = CommandCode;

// Rows stand in ascending code order, which CommandEntries promises its callers; the lookup itself
// does not depend on it. Codes may have gaps, such as 16 and 17. The marker rows compute their
// codes from the first one: MarkerSetCode(3) is 62 + 3 = 65 and MarkerJumpCode(3) is 72 + 3 = 75,
// and the number in the code, the name and the template argument has to agree. AbortKey has a name
// but a null operation, so code that calls an operation must test it first, as RunCommand does.
constexpr CommandEntry kEntries[] = {
    {C::CursorLeft, "cursor left", CursorLeft},
    {C::CursorRight, "cursor right", CursorRight},
    {C::WordLeft, "word left", WordLeft},
    {C::WordRight, "word right", WordRight},
    {C::CursorUp, "cursor up", CursorUp},
    {C::CursorDown, "cursor down", CursorDown},
    {C::ScrollUp, "scroll up", ScrollUp},
    {C::ScrollDown, "scroll down", ScrollDown},
    {C::PageDown, "page down", PageDown},
    {C::PageUp, "page up", PageUp},
    {C::TopOfText, "top of text", TopOfText},
    {C::EndOfText, "end of text", EndOfText},
    {C::StartOfLine, "start of line", StartOfLine},
    {C::EndOfLine, "end of line", EndOfLine},
    {C::TopOfWindow, "top of window", TopOfWindow},
    {C::BottomOfWindow, "bottom of window", BottomOfWindow},
    {C::GoToLine, "go to line", GoToLineCommand},
    {C::GoToColumn, "go to column", GoToColumnCommand},
    {C::ReturnToPrevious, "previous position", ReturnToPrevious},
    {C::UndeleteLine, "undelete line", UndeleteLine},
    {C::RestoreLine, "restore line", RestoreLine},
    {C::Tab, "tab", Tab},
    {C::InsertLiteral, "insert next key", InsertLiteral},
    {C::NewLine, "new line", NewLine},
    {C::SplitLineCursorStays, "split line", SplitLineCursorStays},
    {C::DeleteCharacter, "delete character", DeleteCharacter},
    {C::DeleteCharacterLeft, "delete character left", DeleteCharacterLeft},
    {C::DeleteWord, "delete word", DeleteWord},
    {C::DeleteToEndOfLine, "delete to end of line", DeleteToEndOfLine},
    {C::DeleteLine, "delete line", DeleteLine},
    {C::Search, "search", SearchCommand},
    {C::Replace, "replace", ReplaceCommand},
    {C::RepeatSearch, "repeat search", RepeatSearch},
    {C::Close, "close window", CloseCommand},
    {C::ReadFile, "read file", ReadFileCommand},
    {C::Save, "save", SaveCommand},
    {C::WriteBlock, "write block", WriteBlockCommand},
    {C::SaveAndClose, "save and close", SaveAndCloseCommand},
    {C::Open, "open file", OpenCommand},
    {C::ResizeWindow, "resize window", ResizeWindow},
    {C::NextWindow, "next window", NextWindowCommand},
    {C::MarkBlockBegin, "mark block begin", MarkBlockBegin},
    {C::MarkBlockEnd, "mark block end", MarkBlockEnd},
    {C::JumpToBlockBegin, "go to block begin", JumpToBlockBegin},
    {C::JumpToBlockEnd, "go to block end", JumpToBlockEnd},
    {C::CopyBlock, "copy block", CopyBlock},
    {C::MoveBlock, "move block", MoveBlock},
    {C::DeleteBlock, "delete block", DeleteBlock},
    {C::HideShowBlock, "hide block", HideShowBlock},
    {C::MarkWord, "mark word", MarkWord},
    {C::ToggleMarkers, "hide markers", ToggleMarkers},
    {MarkerSetCode(0), "set marker 0", SetMarkerN<0>},
    {MarkerSetCode(1), "set marker 1", SetMarkerN<1>},
    {MarkerSetCode(2), "set marker 2", SetMarkerN<2>},
    {MarkerSetCode(3), "set marker 3", SetMarkerN<3>},
    {MarkerSetCode(4), "set marker 4", SetMarkerN<4>},
    {MarkerSetCode(5), "set marker 5", SetMarkerN<5>},
    {MarkerSetCode(6), "set marker 6", SetMarkerN<6>},
    {MarkerSetCode(7), "set marker 7", SetMarkerN<7>},
    {MarkerSetCode(8), "set marker 8", SetMarkerN<8>},
    {MarkerSetCode(9), "set marker 9", SetMarkerN<9>},
    {MarkerJumpCode(0), "go to marker 0", JumpToMarkerN<0>},
    {MarkerJumpCode(1), "go to marker 1", JumpToMarkerN<1>},
    {MarkerJumpCode(2), "go to marker 2", JumpToMarkerN<2>},
    {MarkerJumpCode(3), "go to marker 3", JumpToMarkerN<3>},
    {MarkerJumpCode(4), "go to marker 4", JumpToMarkerN<4>},
    {MarkerJumpCode(5), "go to marker 5", JumpToMarkerN<5>},
    {MarkerJumpCode(6), "go to marker 6", JumpToMarkerN<6>},
    {MarkerJumpCode(7), "go to marker 7", JumpToMarkerN<7>},
    {MarkerJumpCode(8), "go to marker 8", JumpToMarkerN<8>},
    {MarkerJumpCode(9), "go to marker 9", JumpToMarkerN<9>},
    {C::ShowVersion, "show version", ShowVersion},
    {C::ShowFreeMemory, "show free memory", ShowFreeMemory},
    {C::ToggleInsertMode, "insert mode", ToggleInsertMode},
    {C::ToggleAutoIndent, "auto-indent", ToggleAutoIndent},
    {C::ChangeDirectory, "change directory", ChangeDirectoryCommand},
    {C::SetUndoLimit, "undo limit", SetUndoLimit},
    {C::DefaultExtension, "default extension", DefaultExtensionCommand},
    {C::WriteTo, "write to", WriteToCommand},
    {C::PreviousWindow, "previous window", PreviousWindowCommand},
    {C::AbortKey, "abort", nullptr},
    {C::ShowKeyList, "key list", ShowKeyList},
    {C::SwitchCharSet, "switch character set", SwitchCharacterSet},
    {C::UndoChange, "undo change", UndoChange},
    {C::RedoChange, "redo change", RedoChange},
    {C::CopyBlockToClipboard, "copy block to clipboard", CopyBlockToClipboard},
};

// The braces set all 256 slots to null, and each row then fills the slot of its own code, so a
// code without a row stays null. If two rows shared a code, the later one would win without any
// message.
constexpr std::array<const CommandEntry*, 256> BuildIndex() {
  std::array<const CommandEntry*, 256> index{};
  for (const CommandEntry& entry : kEntries) index[CodeByte(entry.code)] = &entry;
  return index;
}

// Built from kEntries at compile time, so it has to stand below the table. It holds pointers into
// that table, not copies.
constexpr std::array<const CommandEntry*, 256> kIndex = BuildIndex();

}  // namespace

// The span views the static table itself, so it can be kept for as long as the program runs.
std::span<const CommandEntry> CommandEntries() {
  return kEntries;
}

// A uint8_t cannot exceed 255, so the index needs no range check. Code 65 gives the "set marker 3"
// row, code 16 gives null, and code 192 gives a row whose operation is null, so callers have two
// cases to test before calling.
const CommandEntry* FindCommand(uint8_t code) {
  return kIndex[code];
}

}  // namespace pellomar
