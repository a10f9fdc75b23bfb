/*
 * Carries out jumps to a typed line or column and to stored positions, and keeps the marker table
 * in step with the flags on the marked lines. Stored positions go through one helper that reports
 * a refused jump. A marker is a line pointer plus a byte position, and a null line means it is
 * unset. Hiding markers only clears line flags, so the table still serves jumps.
 */
#include "commands/GotoMarkers.h"

#include "input/Messages.h"
#include "input/Prompt.h"
#include "screen/Background.h"
#include "text/Cells.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr int kLastColumn = MaxLineCells;
constexpr int kMarkerCount = 10;

bool ValidMarkerNumber(int n) {
  return n >= 0 && n < kMarkerCount;
}

// The jump of the commands, its refusal reported.
void JumpReporting(EditorState& ed, TextPosition target) {
  if (!JumpToPosition(ed.text, target)) ReportRefusal(ed.input, ed.text);
}

}  // namespace

void GoToLineCommand(EditorState& ed) {
  // Count what is not known, without giving way to keys, so that the
  // default is right.
  ed.screen.RedisplayInterruptible = false;
  EditWindow* w = ed.text.CurrentWindow;
  // The windows form a ring, so testing after the step visits a lone window once and then stops.
  do {
    // A line number of 0 means not yet known.
    if (w->lineNumber == 0) CountLines(ed.screen, w);
    w = w->next;
  } while (w != ed.text.CurrentWindow);
  ed.screen.RedisplayInterruptible = true;

  int32_t n = AskNumber(ed.input, MessageText(MessageCode::GoToLinePrompt),
                        ed.text.CurrentWindow->lineNumber);
  if (n == 0) return;
  GoToLine(ed.text, n);
}

void GoToColumnCommand(EditorState& ed) {
  int32_t n = AskNumber(ed.input, MessageText(MessageCode::GoToColumnPrompt),
                        ed.text.CurrentWindow->cursorCol);
  // An answer outside 1 to 999, such as 0 or 1000, leaves the cursor where it is.
  if (n >= 1 && n <= kLastColumn) ed.text.CurrentWindow->cursorCol = static_cast<int>(n);
}

void ReturnToPrevious(EditorState& ed) {
  JumpReporting(ed, ed.text.PreviousPosition);
}

void JumpToBlockBegin(EditorState& ed) {
  JumpReporting(ed, ed.text.Block.begin);
}

void JumpToBlockEnd(EditorState& ed) {
  JumpReporting(ed, ed.text.Block.end);
}

void ToggleMarkers(EditorState& ed) {
  ed.text.MarkersHidden = !ed.text.MarkersHidden;
  for (TextPosition& marker : ed.text.MarkerTable) {
    if (marker.line == nullptr) continue;
    if (ed.text.MarkersHidden) {
      marker.line->ClearFlags(MarkerFlag);
    } else {
      marker.line->SetFlags(MarkerFlag);
    }
  }
}

void SetMarker(EditorState& ed, int n) {
  if (!ValidMarkerNumber(n)) {
    ReportError(ed.input, MessageCode::InvalidMarkerNumber);
    return;
  }
  EditWindow* w = ed.text.CurrentWindow;
  TextPosition& marker = ed.text.MarkerTable[static_cast<std::size_t>(n)];
  if (marker.line != nullptr) marker.line->ClearFlags(MarkerFlag);
  // Compares byte positions, not display columns, which can differ in a UTF-8 text. With the
  // marker at byte 7 of this line, setting it again at byte 7 removes it, while at byte 8 it
  // moves.
  if (marker.line == w->curLine && marker.col == CursorByte(w)) {
    marker.line = nullptr;  // set where it stands: removed
  } else {
    marker.line = w->curLine;
    marker.col = CursorByte(w);
  }
  // Every marker shows again, which also gives the flag back to a line that
  // still holds another marker.
  ed.text.MarkersHidden = false;
  for (TextPosition& each : ed.text.MarkerTable) {
    if (each.line != nullptr) each.line->SetFlags(MarkerFlag);
  }
}

void JumpToMarker(EditorState& ed, int n) {
  if (!ValidMarkerNumber(n)) {
    ReportError(ed.input, MessageCode::InvalidMarkerNumber);
    return;
  }
  JumpReporting(ed, ed.text.MarkerTable[static_cast<std::size_t>(n)]);
}

}  // namespace pellomar
