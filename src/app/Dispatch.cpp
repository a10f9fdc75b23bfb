#include "app/Dispatch.h"

#include "app/CommandTable.h"
#include "app/KeyTable.h"
#include "files/TextReader.h"
#include "input/Messages.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/Primitives.h"

namespace pellomar {

bool RunCommand(EditorState& ed, uint8_t code) {
  const CommandEntry* entry = FindCommand(code);
  if (entry == nullptr || entry->operation == nullptr) return false;
  entry->operation(ed);
  return true;
}

void EndCommandFlags(EditorState& ed) {
  ed.input.AbortRequested = false;
  ed.input.ErrorShown = false;
  ed.input.AbortArmed = false;
}

namespace {

// Runs a command's operation inside the bookkeeping every command shares:
// the key sequence ends, the prompt line is cleared, the abort and error
// flags end, the previous position and the snapshot of the line follow the
// cursor, and the screen is brought up to date.
template <typename Operation>
void RunBookkept(EditorState& ed, Operation operation) {
  ResetKeySequence(ed);
  SettleCursor(ed.text);
  TextLine* l0 = ed.text.CurrentWindow->curLine;
  int c0 = ed.text.CurrentWindow->cursorCol;
  const int b0 = CursorByte(ed.text.CurrentWindow);

  BeginChange(ed.text);
  operation();
  if (EndChange(ed.text)) ed.Notice = MessageText(MessageCode::ChangeNotUndoable);

  ClearPrompt(ed.screen);
  EndCommandFlags(ed);

  if (ed.text.WindowCount > 0) {
    EditWindow* w = ed.text.CurrentWindow;
    SettleCursor(ed.text);
    if (w->curLine != l0 || w->cursorCol != c0) ed.text.PreviousPosition = TextPosition{l0, b0};
    if (ed.SnapshotPending || w->curLine != l0) {
      TakeSnapshot(ed.text);
      ed.SnapshotPending = false;
    }
    if (ed.input.StuffedKeyCount == 0) {
      if (ed.screen.ScrollPending != 0) ScrollOneLine(ed.screen);
      ed.screen.RedrawNeeded = true;
    }
  }
  if (ed.afterCommand) ed.afterCommand(ed);
}

}  // namespace

void DispatchCommand(EditorState& ed, uint8_t code) {
  RunBookkept(ed, [&] {
    RunCommand(ed, code);
    if (code == CodeByte(CommandCode::CursorUp) || code == CodeByte(CommandCode::CursorDown)) {
      ed.screen.ScrollPending += ed.ScrollStep;
    }
    // Block and marker commands take the snapshot again even where the cursor
    // stayed.
    if (code >= CodeByte(CommandCode::MarkBlockBegin) && code <= CodeByte(MarkerJumpCode(9))) {
      ed.SnapshotPending = true;
    }
  });
}

void DispatchPaste(EditorState& ed, const std::string& bytes) {
  RunBookkept(ed, [&] { InsertPaste(ed, bytes); });
}

}  // namespace pellomar
