#include "commands/GotoMarkers.h"

#include "commands/Movement.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "screen/Background.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr int kInvalidMarkerNumber = 28;
constexpr int kMarkerNotSet = 29;
constexpr int kMarkerNotViewable = 30;
constexpr int kGoToColumnPrompt = 311;
constexpr int kGoToLinePrompt = 312;

constexpr int kLastColumn = MaxLineCells;
constexpr int kMarkerCount = 10;

bool ValidMarkerNumber(int n) {
  return n >= 0 && n < kMarkerCount;
}

}  // namespace

void JumpToPosition(EditorState& ed, TextPosition target) {
  if (target.line == nullptr) {
    ReportError(ed, kMarkerNotSet);
    return;
  }
  EditWindow* holder = FindWindowShowing(ed, target.line);
  if (holder == nullptr) {
    ReportError(ed, kMarkerNotViewable);
    return;
  }
  ed.CurrentWindow = holder;
  EditWindow* w = holder;
  while (w->curLine->prev() != nullptr && w->curLine != w->topLine && w->curLine != target.line) {
    CursorUp(ed);
  }
  while (w->curLine->next() != nullptr && w->curLine != target.line) CursorDown(ed);
  if (w->curLine != target.line) {
    // The line lies above the window: show it on the first text row. The line
    // number is counted again between keystrokes.
    w->topLine = target.line;
    w->curLine = target.line;
    w->cursorRow = 1;
  }
  w->cursorCol = target.col;
}

void GoToLineCommand(EditorState& ed) {
  // Count exactly, without giving way to keys, so that the default is right.
  ed.RedisplayInterruptible = false;
  EditWindow* w = ed.CurrentWindow;
  do {
    CountLines(ed, w);
    w = w->next;
  } while (w != ed.CurrentWindow);
  ed.RedisplayInterruptible = true;

  int32_t n = AskNumber(ed, MessageText(kGoToLinePrompt), ed.CurrentWindow->lineNumber);
  if (n == 0) return;
  GoToLine(ed, n);
}

void GoToColumnCommand(EditorState& ed) {
  int32_t n = AskNumber(ed, MessageText(kGoToColumnPrompt), ed.CurrentWindow->cursorCol);
  if (n >= 1 && n <= kLastColumn) ed.CurrentWindow->cursorCol = static_cast<int>(n);
}

void ReturnToPrevious(EditorState& ed) {
  JumpToPosition(ed, ed.PreviousPosition);
}

void JumpToBlockBegin(EditorState& ed) {
  JumpToPosition(ed, ed.Block.begin);
}

void JumpToBlockEnd(EditorState& ed) {
  JumpToPosition(ed, ed.Block.end);
}

void ToggleMarkers(EditorState& ed) {
  ed.MarkersHidden = !ed.MarkersHidden;
  for (TextPosition& marker : ed.MarkerTable) {
    if (marker.line == nullptr) continue;
    if (ed.MarkersHidden) {
      marker.line->ClearFlags(MarkerFlag);
    } else {
      marker.line->SetFlags(MarkerFlag);
    }
  }
}

void SetMarker(EditorState& ed, int n) {
  if (!ValidMarkerNumber(n)) {
    ReportError(ed, kInvalidMarkerNumber);
    return;
  }
  EditWindow* w = ed.CurrentWindow;
  TextPosition& marker = ed.MarkerTable[static_cast<std::size_t>(n)];
  if (marker.line != nullptr) marker.line->ClearFlags(MarkerFlag);
  if (marker.line == w->curLine && marker.col == w->cursorCol) {
    marker.line = nullptr;  // set where it stands: removed
  } else {
    marker.line = w->curLine;
    marker.col = w->cursorCol;
  }
  // Every marker shows again, which also gives the flag back to a line that
  // still holds another marker.
  ed.MarkersHidden = false;
  for (TextPosition& each : ed.MarkerTable) {
    if (each.line != nullptr) each.line->SetFlags(MarkerFlag);
  }
}

void JumpToMarker(EditorState& ed, int n) {
  if (!ValidMarkerNumber(n)) {
    ReportError(ed, kInvalidMarkerNumber);
    return;
  }
  JumpToPosition(ed, ed.MarkerTable[static_cast<std::size_t>(n)]);
}

}  // namespace pellomar
