/*
 * Keeps the prompt's text in memory and draws it as a separate step, so a cleared or extended
 * prompt shows only once ShowPrompt runs. Appending text also moves the cursor to the prompt's
 * end, and PlaceCursor takes it back to the current window.
 */
#include "screen/PromptRow.h"

#include <algorithm>

#include "screen/Video.h"

namespace pellomar {

void ClearPrompt(Screen& screen) {
  screen.PromptText.fill(' ');
  screen.PromptColumn = 1;
  // Makes the next BackgroundStep return the cursor to the window after a prompt has moved it.
  screen.CursorPending = true;
}

void AppendPrompt(Screen& screen, const std::string& text) {
  std::string t = text.size() > 80 ? text.substr(0, 80) : text;
  if (t.empty()) return;
  for (std::size_t i = 0; i < t.size(); ++i) {
    int column = screen.PromptColumn + static_cast<int>(i);
    if (column > 80) break;
    screen.PromptText[static_cast<std::size_t>(column - 1)] = static_cast<uint8_t>(t[i]);
  }
  // Dropped characters count too: five characters at column 78 store three and leave 83, so later
  // appends store nothing until ClearPrompt.
  screen.PromptColumn += static_cast<int>(t.size());
  GotoXY(screen, screen.PromptColumn, screen.video.PromptRow);
}

void ShowPrompt(Screen& screen) {
  // The prompt's 80 columns, padded with blanks to the width.
  VideoState& v = screen.video;
  std::fill(v.RowChars.begin(), v.RowChars.end(), ' ');
  // On a screen narrower than 80 columns the copy stops at the row's end.
  std::copy_n(screen.PromptText.begin(), std::min(screen.PromptText.size(), v.RowChars.size()),
              v.RowChars.begin());
  std::fill(v.RowAttrs.begin(), v.RowAttrs.end(), v.Attributes[AttrPrompt]);
  WriteRow(screen, v.PromptRow);
}

void PromptMessage(Screen& screen, const std::string& text) {
  ClearPrompt(screen);
  AppendPrompt(screen, text);
  ShowPrompt(screen);
}

void ShowInsertState(Screen& screen, bool on) {
  SetCursorShape(screen, on ? screen.video.InsertCursorShape : screen.video.NormalCursorShape);
  screen.video.keyboardInsertBit = on;
}

void PlaceCursor(Screen& screen) {
  EditWindow* w = screen.text.CurrentWindow;
  if (w != nullptr) {
    ShowInsertState(screen, w->insertMode);
    // With cursorCol 85 and firstCol 10 the screen column is 76; firstCol must already be fitted
    // to the cursor.
    GotoXY(screen, w->cursorCol - w->firstCol + 1, w->firstTextRow + w->cursorRow - 1);
  }
  screen.CursorPending = false;
}

}  // namespace pellomar
