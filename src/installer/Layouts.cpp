/*
 * Builds the two key tables that the preset command can apply. The shipped one is read from the
 * built-in keyboard area, while the full one is spelled out as key names and command codes and
 * parsed each time it is asked for. LayoutNamed picks between them by name and hands back an
 * ordinary KeyTable, which the caller still has to write into a program or a key file. Ctrl-Q,
 * Ctrl-K and Ctrl-O begin sequences in the full layout, so none of them has an entry of its own.
 */
#include "installer/Layouts.h"

#include <stdexcept>

#include "app/CommandTable.h"

namespace pellomar {

namespace {

using C = CommandCode;

// One line of the full layout. The keys are written as a user would type them for bind, several
// keys separated by spaces, and are turned into key bytes only in FullLayout.
struct NamedEntry {
  const char* keys;
  CommandCode code;
};

// clang-format off
constexpr NamedEntry kFullLayout[] = {
    // The shipped entries, in their order.
    {"Left", C::CursorLeft},
    {"Right", C::CursorRight},
    {"Ctrl-Left", C::WordLeft},
    {"Ctrl-Right", C::WordRight},
    {"Up", C::CursorUp},
    {"Down", C::CursorDown},
    {"Ctrl-PgUp", C::ScrollUp},
    {"Ctrl-PgDn", C::ScrollDown},
    {"PgDn", C::PageDown},
    {"PgUp", C::PageUp},
    {"Ctrl-Home", C::TopOfText},
    {"Ctrl-End", C::EndOfText},  // shipped on Ctrl-PgDn, which scroll down has
    {"Home", C::StartOfLine},
    {"End", C::EndOfLine},
    {"Tab", C::Tab},
    {"Ctrl-P", C::InsertLiteral},  // shipped on Ctrl-Q, which begins sequences here
    {"Enter", C::NewLine},
    {"Del", C::DeleteCharacter},
    {"Backspace", C::DeleteCharacterLeft},
    {"Ctrl-Backspace", C::DeleteCharacterLeft},
    {"Ctrl-T", C::DeleteWord},
    {"Ctrl-Q Y", C::DeleteToEndOfLine},
    {"F9", C::Search},
    {"Alt-F9", C::RepeatSearch},
    {"F10", C::Close},
    {"F7", C::ReadFile},
    {"F6", C::Save},
    {"Ctrl-K W", C::WriteBlock},
    {"Alt-F6", C::SaveAndClose},
    {"Ctrl-O A", C::Open},
    {"F5", C::MarkBlockBegin},
    {"Alt-F5", C::MarkBlockEnd},
    {"F2", C::CopyBlock},
    {"Ctrl-K V", C::MoveBlock},
    {"F3", C::DeleteBlock},
    {"Ins", C::ToggleInsertMode},
    {"Ctrl-F6", C::WriteTo},
    {"Ctrl-U", C::AbortKey},

    // F1: the key list.
    {"F1", C::ShowKeyList},

    // One key: the cursor diamond and the editing keys.
    {"Ctrl-S", C::CursorLeft},
    {"Ctrl-D", C::CursorRight},
    {"Ctrl-A", C::WordLeft},
    {"Ctrl-F", C::WordRight},
    {"Ctrl-E", C::CursorUp},
    {"Ctrl-X", C::CursorDown},
    {"Ctrl-W", C::ScrollUp},
    {"Ctrl-Z", C::ScrollDown},
    {"Ctrl-R", C::PageUp},
    {"Ctrl-C", C::PageDown},
    {"Ctrl-G", C::DeleteCharacter},
    {"Ctrl-Y", C::DeleteLine},
    {"Ctrl-N", C::SplitLineCursorStays},
    {"Ctrl-V", C::ToggleInsertMode},
    {"Ctrl-L", C::RepeatSearch},
    {"Alt-U", C::UndeleteLine},  // Ctrl-U is the abort key
    {"Alt-Z", C::UndoChange},
    {"Alt-Y", C::RedoChange},

    // Ctrl-Q: the quick moves, search and replace, restore line.
    {"Ctrl-Q S", C::StartOfLine},
    {"Ctrl-Q D", C::EndOfLine},
    {"Ctrl-Q E", C::TopOfWindow},
    {"Ctrl-Q X", C::BottomOfWindow},
    {"Ctrl-Q R", C::TopOfText},
    {"Ctrl-Q C", C::EndOfText},
    {"Ctrl-Q I", C::GoToLine},
    {"Ctrl-Q G", C::GoToColumn},
    {"Ctrl-Q P", C::ReturnToPrevious},
    {"Ctrl-Q B", C::JumpToBlockBegin},
    {"Ctrl-Q K", C::JumpToBlockEnd},
    {"Ctrl-Q F", C::Search},
    {"Ctrl-Q A", C::Replace},
    {"Ctrl-Q L", C::RestoreLine},
    {"Ctrl-Q 0", MarkerJumpCode(0)},
    {"Ctrl-Q 1", MarkerJumpCode(1)},
    {"Ctrl-Q 2", MarkerJumpCode(2)},
    {"Ctrl-Q 3", MarkerJumpCode(3)},
    {"Ctrl-Q 4", MarkerJumpCode(4)},
    {"Ctrl-Q 5", MarkerJumpCode(5)},
    {"Ctrl-Q 6", MarkerJumpCode(6)},
    {"Ctrl-Q 7", MarkerJumpCode(7)},
    {"Ctrl-Q 8", MarkerJumpCode(8)},
    {"Ctrl-Q 9", MarkerJumpCode(9)},

    // Ctrl-K: the block, the markers and the files.
    {"Ctrl-K B", C::MarkBlockBegin},
    {"Ctrl-K K", C::MarkBlockEnd},
    {"Ctrl-K C", C::CopyBlock},
    {"Ctrl-K Y", C::DeleteBlock},
    {"Ctrl-K H", C::HideShowBlock},
    {"Ctrl-K T", C::MarkWord},
    {"Ctrl-K R", C::ReadFile},
    {"Ctrl-K S", C::Save},
    {"Ctrl-K D", C::SaveAndClose},
    {"Ctrl-K Q", C::Close},
    {"Ctrl-K L", C::ChangeDirectory},
    {"Ctrl-K J", C::CopyBlockToClipboard},
    {"Ctrl-K 0", MarkerSetCode(0)},
    {"Ctrl-K 1", MarkerSetCode(1)},
    {"Ctrl-K 2", MarkerSetCode(2)},
    {"Ctrl-K 3", MarkerSetCode(3)},
    {"Ctrl-K 4", MarkerSetCode(4)},
    {"Ctrl-K 5", MarkerSetCode(5)},
    {"Ctrl-K 6", MarkerSetCode(6)},
    {"Ctrl-K 7", MarkerSetCode(7)},
    {"Ctrl-K 8", MarkerSetCode(8)},
    {"Ctrl-K 9", MarkerSetCode(9)},

    // Ctrl-O: the windows, the toggles and the settings.
    {"Ctrl-O N", C::NextWindow},
    {"Ctrl-O P", C::PreviousWindow},
    {"Ctrl-O R", C::ResizeWindow},
    {"Ctrl-O I", C::ToggleAutoIndent},
    {"Ctrl-O M", C::ToggleMarkers},
    {"Ctrl-O L", C::SetUndoLimit},
    {"Ctrl-O E", C::DefaultExtension},
    {"Ctrl-O V", C::ShowVersion},
    {"Ctrl-O F", C::ShowFreeMemory},
    {"Ctrl-O C", C::SwitchCharSet},
};
// clang-format on

}  // namespace

// Comes from the area built into this tool, not from the EXE being changed, so it brings back the
// shipped keys whatever that program's table holds now.
KeyTable ShippedLayout() {
  return ReadTable(ImageKeyboardArea());
}

// Keeps the order of kFullLayout, which matters because an earlier entry can hide a later one and
// because the first entry for open file, here Ctrl-O A, is the one the editor types to open files
// at its start.
KeyTable FullLayout() {
  KeyTable table;
  for (const NamedEntry& named : kFullLayout) {
    KeyTableEntry entry;
    entry.code = CodeByte(named.code);
    std::string error;
    // These names are part of the program, not user input, so one that does not parse is a
    // programming mistake and is thrown instead of being returned as a message. RunInstaller does
    // not catch it.
    if (!ParseKeyNames(named.keys, entry.keys, error)) throw std::logic_error(error);
    table.push_back(entry);
  }
  return table;
}

// Replaces the whole table or, for an unknown name, leaves it untouched. Names are compared
// exactly, so "Full" is refused; ChangeKeyTable then reports wrong arguments.
bool LayoutNamed(std::string_view name, KeyTable& table) {
  if (name == "shipped") {
    table = ShippedLayout();
  } else if (name == "full") {
    table = FullLayout();
  } else {
    return false;
  }
  return true;
}

}  // namespace pellomar
