#include "commands/WindowCommands.h"

#include <string>

#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "screen/Display.h"
#include "text/LineStorage.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr char VersionText[] = "4.00A";
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanDown = 80;
constexpr int LargestUndoLimit = 32767;

// Moves the boundary between upper and lower one row; a window keeps at least
// two text rows.
void MoveBoundary(EditorState& ed, EditWindow* upper, EditWindow* lower, bool up) {
  EditWindow* shrinking = up ? upper : lower;
  if (shrinking->bottomRow - shrinking->firstTextRow < 2) return;
  const int step = up ? -1 : 1;
  upper->bottomRow += step;
  lower->topRow += step;
  SetFirstTextRow(lower);
  ClampCursorRow(shrinking);
  ed.RedrawNeeded = true;
}

}  // namespace

void ResizeWindow(EditorState& ed) {
  EditWindow* cur = ed.CurrentWindow;
  if (ed.WindowCount <= 1 || cur == nullptr || cur->next == cur) {
    ReportError(ed, 56);
    return;
  }
  const bool bottom = cur->next == ed.FirstWindow;
  EditWindow* upper = bottom ? cur->prev : cur;
  EditWindow* lower = bottom ? cur : cur->next;
  PromptMessage(ed, MessageText(355));
  ed.RedrawNeeded = true;
  for (;;) {
    if (ed.RedrawNeeded) {
      ed.RedisplayInterruptible = false;
      RedrawAllWindows(ed);
    }
    const uint8_t key = WaitKey(ed);
    if (ed.AbortRequested || key == KeyEnter || key == KeyEsc) break;
    if (key != 0) continue;
    const uint8_t scan = WaitKey(ed);
    if (ed.AbortRequested) break;
    if (scan == ScanUp) MoveBoundary(ed, upper, lower, true);
    if (scan == ScanDown) MoveBoundary(ed, upper, lower, false);
  }
  ed.RedrawNeeded = true;
}

void NextWindowCommand(EditorState& ed) {
  NextWindow(ed);
}

void PreviousWindowCommand(EditorState& ed) {
  PreviousWindow(ed);
}

void ShowVersion(EditorState& ed) {
  PromptMessage(ed, MessageText(343) + VersionText + "-" + MessageText(305));
  while (WaitKey(ed) != KeyEsc && !ed.AbortRequested) {
  }
  PromptMessage(ed, "");
}

void ShowFreeMemory(EditorState& ed) {
  const std::string text = FreeMemoryReport(ed) + "-" + MessageText(305);
  (void)AskChoice(ed, text, {KeyEsc});
}

void SetUndoLimit(EditorState& ed) {
  int value = ed.undo.limit;
  bool empty = false;
  AskSetting(ed, value, 361, 0, LargestUndoLimit, empty);
  if (ed.AbortRequested || empty) return;
  ed.undo.limit = value;
  ed.settings.undoLimit = value;
}

}  // namespace pellomar
