/*
 * Runs the command for a code, then settles the state it leaves behind: prompt and abort flags
 * first, then previous position, snapshot, scrolling and redraw. A window must be current on
 * entry, because its line and column are noted beforehand for comparison.
 */
#include "core/Dispatch.h"

#include "commands/Typing.h"
#include "core/KeyTable.h"
#include "files/FileCommands.h"
#include "input/Prompt.h"
#include "screen/Display.h"
#include "text/Primitives.h"

namespace pellomar {

// True means the code has a case here, not that the command succeeded.
bool RunCommand(EditorState& ed, uint8_t code) {
  switch (code) {
    case 41: CloseCommand(ed); return true;
    case 42: ReadFileCommand(ed); return true;
    case 43: SaveCommand(ed); return true;
    case 44: WriteBlockCommand(ed); return true;
    case 45: SaveAndCloseCommand(ed); return true;
    case 46: OpenCommand(ed); return true;
    case 127: ChangeDirectoryCommand(ed); return true;
    case 135: DefaultExtensionCommand(ed); return true;
    case 151: WriteToCommand(ed); return true;
    case 106: ToggleInsertMode(ed); return true;
    case 107: ToggleAutoIndent(ed); return true;
    default: return false;
  }
}

void DispatchCommand(EditorState& ed, uint8_t code) {
  ResetKeySequence(ed);
  TextLine* l0 = ed.CurrentWindow->curLine;
  int c0 = ed.CurrentWindow->cursorCol;

  RunCommand(ed, code);
  if (code == 4 || code == 5) ed.ScrollPending += ed.ScrollStep;
  if (code >= 52 && code <= 81) ed.SnapshotPending = true;

  ClearPrompt(ed);
  ed.AbortRequested = false;
  ed.ErrorShown = false;
  ed.AbortArmed = false;

  if (ed.WindowCount > 0) {
    EditWindow* w = ed.CurrentWindow;
    if (w->curLine != l0 || w->cursorCol != c0) ed.PreviousPosition = TextPosition{l0, c0};
    if (ed.SnapshotPending || w->curLine != l0) {
      TakeSnapshot(ed);
      ed.SnapshotPending = false;
    }
    // While stuffed keys remain, scroll steps add up in ScrollPending and no redraw is requested;
    // the command that finds none left does both.
    if (ed.StuffedKeyCount == 0) {
      if (ed.ScrollPending != 0) ScrollOneLine(ed);
      ed.RedrawNeeded = true;
    }
  }
  if (ed.afterCommand) ed.afterCommand(ed);
}

}  // namespace pellomar
