#include "commands/WindowCommands.h"

#include <algorithm>
#include <string>

#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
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
  // Text rows 3 to 5 differ by 2, so one row can go; rows 3 to 4 differ by 1 and the move is
  // refused.
  if (shrinking->bottomRow - shrinking->firstTextRow < 2) return;
  const int step = up ? -1 : 1;
  upper->bottomRow += step;
  lower->topRow += step;
  SetFirstTextRow(lower);
  ClampCursorRow(shrinking);
  ed.screen.RedrawNeeded = true;
}

}  // namespace

void ResizeWindow(EditorState& ed) {
  EditWindow* cur = ed.text.CurrentWindow;
  if (ed.text.WindowCount <= 1 || cur == nullptr || cur->next == cur) {
    ReportError(ed.input, MessageCode::OnlyOneWindow);
    return;
  }
  // The ring wraps, so a next window equal to the first marks the bottom one, which shares its
  // boundary with the window above.
  const bool bottom = cur->next == ed.text.FirstWindow;
  EditWindow* upper = bottom ? cur->prev : cur;
  EditWindow* lower = bottom ? cur : cur->next;
  PromptMessage(ed.screen, MessageText(MessageCode::ResizeHelp));
  ed.screen.RedrawNeeded = true;
  for (;;) {
    if (ed.screen.RedrawNeeded) {
      ed.screen.RedisplayInterruptible = false;
      RedrawAllWindows(ed.screen);
    }
    const uint8_t key = WaitKey(ed.input);
    if (ed.input.AbortRequested || key == KeyEnter || key == KeyEsc) break;
    // An arrow key arrives as a zero byte followed by a scan code, so only a zero leads to the
    // second read; other keys are ignored.
    if (key != 0) continue;
    const uint8_t scan = WaitKey(ed.input);
    if (ed.input.AbortRequested) break;
    if (scan == ScanUp) MoveBoundary(ed, upper, lower, true);
    if (scan == ScanDown) MoveBoundary(ed, upper, lower, false);
  }
  ed.screen.RedrawNeeded = true;
}

void NextWindowCommand(EditorState& ed) {
  NextWindow(ed.text);
}

void PreviousWindowCommand(EditorState& ed) {
  PreviousWindow(ed.text);
}

std::string VersionNotice() {
  return MessageText(MessageCode::VersionNotice) + VersionText;
}

void ShowVersion(EditorState& ed) {
  PromptMessage(ed.screen, VersionNotice() + "-" + MessageText(MessageCode::PressEsc));
  while (WaitKey(ed.input) != KeyEsc && !ed.input.AbortRequested) {
  }
  PromptMessage(ed.screen, "");
}

std::string FreeMemoryReport(const TextStore& store) {
  std::string report =
      " " + std::to_string(store.heap.FreeBytes()) + MessageText(MessageCode::BytesFree);
  if (report.size() > 80) report.resize(80);
  return report;
}

void ShowFreeMemory(EditorState& ed) {
  const std::string text = FreeMemoryReport(ed.text) + "-" + MessageText(MessageCode::PressEsc);
  (void)AskChoice(ed.input, text, {KeyEsc});
}

void SetUndoLimit(EditorState& ed) {
  int value = ed.text.undo.limit;
  bool empty = false;
  AskSetting(ed.input, value, MessageCode::UndoLimitPrompt, 0, LargestUndoLimit, empty);
  if (ed.input.AbortRequested || empty) return;
  // The editor state copies the setting into the store only when constructed, so a new limit has
  // to be written to both.
  ed.text.undo.limit = value;
  ed.settings.undoLimit = value;
}

namespace {

// Whether a line of the window's text keeps more bytes than a line of a PC
// text may hold (one cell a byte).
bool HoldsALineTooLongForPc(TextStore& store, EditWindow* w) {
  for (const TextLine* p = FirstLineOfText(store, w); p != nullptr; p = p->next()) {
    if (p->capacity > MaxLineCells && KeptLength(p) > MaxLineCells) return true;
  }
  return false;
}

// The text becomes a PC text: no line's buffer stays wider than a PC line,
// and no change of its history can bring back a line wider than that (a
// change made while it was a UTF-8 text may), so the history starts anew.
void BecomePcText(TextStore& store, EditWindow* w) {
  for (TextLine* p = FirstLineOfText(store, w); p != nullptr; p = p->next()) {
    if (p->capacity > MaxLineCells) NarrowLine(store, p, KeptLength(p));
  }
  ForgetChanges(store, w->textId);
  if (w->modified) ChangesNeverSaved(store, w->textId);
}

}  // namespace

void SwitchCharacterSet(EditorState& ed) {
  EditWindow* current = ed.text.CurrentWindow;
  if (current == nullptr) return;
  const CharSet now = current->charSet == CharSet::Pc ? CharSet::Utf8 : CharSet::Pc;
  // Switching changes no byte: a line of more bytes than a PC line holds
  // keeps the text a UTF-8 text.
  if (now == CharSet::Pc && HoldsALineTooLongForPc(ed.text, current)) {
    ed.Notice = MessageText(MessageCode::LineTooLongForPc);
    return;
  }
  if (now == CharSet::Pc) BecomePcText(ed.text, current);
  EditWindow* w = current;
  do {
    if (w->textId == current->textId) {
      const int byte = CursorByte(w);
      w->charSet = now;
      // The cursor beyond a line's end may stand past byte 999: it stops at
      // the last column, as everywhere.
      w->cursorCol = std::min(ColumnOfByte(w, w->curLine, byte), MaxLineCells);
    }
    w = w->next;
  } while (w != nullptr && w != current);
  ed.Notice =
      MessageText(now == CharSet::Utf8 ? MessageCode::Utf8TextNotice : MessageCode::PcTextNotice);
  ed.screen.RedrawNeeded = true;
}

}  // namespace pellomar
