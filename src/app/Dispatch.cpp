#include "app/Dispatch.h"

#include <array>

#include "blocks/BlockCommands.h"
#include "commands/Editing.h"
#include "commands/GotoMarkers.h"
#include "commands/Movement.h"
#include "commands/Search.h"
#include "commands/Typing.h"
#include "commands/WindowCommands.h"
#include "app/KeyTable.h"
#include "files/FileCommands.h"
#include "input/Prompt.h"
#include "screen/Display.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

using Command = void (*)(EditorState&);

// The operation behind each code; codes without one are empty.
constexpr std::array<Command, 256> BuildCommandTable() {
  std::array<Command, 256> table{};
  table[0] = CursorLeft;
  table[1] = CursorRight;
  table[2] = WordLeft;
  table[3] = WordRight;
  table[4] = CursorUp;
  table[5] = CursorDown;
  table[6] = ScrollUp;
  table[7] = ScrollDown;
  table[8] = PageDown;
  table[9] = PageUp;
  table[10] = TopOfText;
  table[11] = EndOfText;
  table[12] = StartOfLine;
  table[13] = EndOfLine;
  table[14] = TopOfWindow;
  table[15] = BottomOfWindow;
  table[18] = GoToLineCommand;
  table[19] = GoToColumnCommand;
  table[21] = ReturnToPrevious;
  table[22] = UndeleteLine;
  table[23] = RestoreLine;
  table[24] = Tab;
  table[25] = InsertLiteral;
  table[26] = NewLine;
  table[27] = SplitLineCursorStays;
  table[28] = DeleteCharacter;
  table[29] = DeleteCharacterLeft;
  table[30] = DeleteWord;
  table[31] = DeleteToEndOfLine;
  table[32] = DeleteLine;
  table[34] = SearchCommand;
  table[35] = ReplaceCommand;
  table[37] = RepeatSearch;
  table[41] = CloseCommand;
  table[42] = ReadFileCommand;
  table[43] = SaveCommand;
  table[44] = WriteBlockCommand;
  table[45] = SaveAndCloseCommand;
  table[46] = OpenCommand;
  table[47] = ResizeWindow;
  table[49] = NextWindowCommand;
  table[52] = MarkBlockBegin;
  table[53] = MarkBlockEnd;
  table[54] = JumpToBlockBegin;
  table[55] = JumpToBlockEnd;
  table[56] = CopyBlock;
  table[57] = MoveBlock;
  table[58] = DeleteBlock;
  table[59] = HideShowBlock;
  table[60] = MarkWord;
  table[61] = ToggleMarkers;
  table[104] = ShowVersion;
  table[105] = ShowFreeMemory;
  table[106] = ToggleInsertMode;
  table[107] = ToggleAutoIndent;
  table[127] = ChangeDirectoryCommand;
  table[133] = SetUndoLimit;
  table[135] = DefaultExtensionCommand;
  table[151] = WriteToCommand;
  table[153] = PreviousWindowCommand;
  return table;
}

constexpr std::array<Command, 256> kCommands = BuildCommandTable();

}  // namespace

bool RunCommand(EditorState& ed, uint8_t code) {
  if (code >= 62 && code <= 71) {
    SetMarker(ed, code - 62);
    return true;
  }
  if (code >= 72 && code <= 81) {
    JumpToMarker(ed, code - 72);
    return true;
  }
  Command command = kCommands[code];
  if (command == nullptr) return false;
  command(ed);
  return true;
}

void EndCommandFlags(EditorState& ed) {
  ed.AbortRequested = false;
  ed.ErrorShown = false;
  ed.AbortArmed = false;
}

void DispatchCommand(EditorState& ed, uint8_t code) {
  ResetKeySequence(ed);
  TextLine* l0 = ed.CurrentWindow->curLine;
  int c0 = ed.CurrentWindow->cursorCol;

  RunCommand(ed, code);
  if (code == 4 || code == 5) ed.ScrollPending += ed.ScrollStep;
  if (code >= 52 && code <= 81) ed.SnapshotPending = true;

  ClearPrompt(ed);
  EndCommandFlags(ed);

  if (ed.WindowCount > 0) {
    EditWindow* w = ed.CurrentWindow;
    if (w->curLine != l0 || w->cursorCol != c0) ed.PreviousPosition = TextPosition{l0, c0};
    if (ed.SnapshotPending || w->curLine != l0) {
      TakeSnapshot(ed);
      ed.SnapshotPending = false;
    }
    if (ed.StuffedKeyCount == 0) {
      if (ed.ScrollPending != 0) ScrollOneLine(ed);
      ed.RedrawNeeded = true;
    }
  }
  if (ed.afterCommand) ed.afterCommand(ed);
}

}  // namespace pellomar
