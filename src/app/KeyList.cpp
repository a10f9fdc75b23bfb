#include "app/KeyList.h"

#include <algorithm>
#include <cstring>

#include "app/KeyNames.h"
#include "files/FileCommands.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "screen/Video.h"
#include "text/Conversion.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr std::size_t kKeysColumn = 24;  // room for the keys before the code
constexpr std::size_t kCodeColumn = 6;   // room for the code before the name

// The keys the key list's window takes.
constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint8_t kCtrlC = 3, kCtrlE = 5, kCtrlR = 18, kCtrlX = 24;
constexpr uint8_t kScanF1 = 59, kScanF10 = 68, kScanHome = 71, kScanUp = 72, kScanPgUp = 73,
                  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanCtrlEnd = 117,
                  kScanCtrlHome = 119;

// A list line (KEYS <tab> CODE <tab> NAME) in columns.
std::string InColumns(const std::string& line) {
  std::size_t first = line.find('\t');
  std::size_t second = line.find('\t', first + 1);
  std::string keys = line.substr(0, first);
  std::string code = line.substr(first + 1, second - first - 1);
  keys.resize(std::max(keys.size() + 1, kKeysColumn), ' ');
  code.resize(std::max(code.size() + 1, kCodeColumn), ' ');
  return keys + code + line.substr(second + 1);
}

// The lines as the window's text, whose only line is empty; false after the
// error box when memory ran out (the lines made so far stay).
bool PutLines(EditorState& ed, EditWindow* w, const std::vector<std::string>& lines) {
  TextLine* last = nullptr;
  int32_t added = 0;
  for (const std::string& text : lines) {
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), MaxLineCells - 1));
    TextLine* line = last == nullptr ? w->topLine : NewLine(ed.text, length);
    if (line == nullptr || !GrowLine(ed.text, line, length)) {
      ReportRefusal(ed.input, ed.text);
      LinesAdded(ed.text, w->textId, 2, added, nullptr);
      return false;
    }
    if (last != nullptr) {
      InsertLineAfter(ed.text, last, line);
      ++added;
    }
    std::memcpy(line->text() + 1, text.data(), static_cast<std::size_t>(length));
    last = line;
  }
  LinesAdded(ed.text, w->textId, 2, added, nullptr);
  return true;
}

// One key of the view: 0 to go on, 1 to close it.
bool KeyListKey(EditorState& ed, EditWindow* w) {
  const uint8_t key = WaitKey(ed.input);
  if (ed.input.AbortRequested || key == kEnter || key == kEsc) return true;
  const int rows = w->TextRows();
  int steps = 0;  // lines down (negative: up)
  switch (key) {
    case kCtrlE:
      steps = -1;
      break;
    case kCtrlX:
      steps = 1;
      break;
    case kCtrlR:
      steps = -rows;
      break;
    case kCtrlC:
      steps = rows;
      break;
    case 0: {
      const uint8_t scan = WaitKey(ed.input);
      if (ed.input.AbortRequested || scan == kScanF1 || scan == kScanF10) return true;
      if (scan == kScanUp) steps = -1;
      if (scan == kScanDown) steps = 1;
      if (scan == kScanPgUp) steps = -rows;
      if (scan == kScanPgDn) steps = rows;
      if (scan == kScanHome || scan == kScanCtrlHome) steps = -MaxLineCells * 1000;
      if (scan == kScanEnd || scan == kScanCtrlEnd) steps = MaxLineCells * 1000;
      break;
    }
    default:
      break;
  }
  // The view moves with its top line, where the cursor stays.
  for (; steps < 0 && w->curLine->prev() != nullptr; ++steps) {
    w->curLine = w->curLine->prev();
    MoveLineNumber(w, -1);
  }
  for (; steps > 0 && w->curLine->next() != nullptr; --steps) {
    w->curLine = w->curLine->next();
    MoveLineNumber(w, 1);
  }
  w->topLine = w->curLine;
  w->cursorRow = 1;
  return false;
}

// The key list's window on the screen until a key closes it: the cursor
// keys and the pages (and the cursor diamond's Ctrl-E, Ctrl-X, Ctrl-R,
// Ctrl-C) move through it; Esc, Enter, F1, F10 and the abort key close it.
void ViewKeyList(EditorState& ed, EditWindow* w) {
  ClearPrompt(ed.screen);
  ShowPrompt(ed.screen);
  ed.input.AbortArmed = true;
  do {
    ed.screen.RedisplayInterruptible = false;
    DrawWindowText(ed.screen, w);
    DrawStatusLine(ed.screen, w);
    GotoXY(ed.screen, 1, w->firstTextRow + w->cursorRow - 1);
  } while (!KeyListKey(ed, w));
  ed.screen.RedisplayInterruptible = true;
}

}  // namespace

std::vector<std::string> KeyListText(const EditorState& ed) {
  std::vector<std::string> text;
  text.push_back(ed.KeySource.empty() ? "Keys of this program's key table"
                                      : "Keys from " + ed.KeySource);
  text.emplace_back();
  for (const std::string& line : KeyListLines(ReadKeyEntries(ed.keyboardArea.Entries()))) {
    text.push_back(InColumns(line));
  }
  text.emplace_back();
  for (const std::string& labels : LabelLineTexts()) text.push_back(labels);
  return text;
}

void ShowKeyList(EditorState& ed) {
  TextStore& store = ed.text;
  // A window of its own over the whole window area, outside the ring of the
  // editor's windows, which stay as they are underneath.
  EditWindow* w = OpenWindow(store, store.WindowAreaTop, store.WindowAreaHeight, 1, 1,
                             MessageText(MessageCode::KeyListTitle));
  if (w == nullptr) {
    ReportRefusal(ed.input, store);
    return;
  }
  ForgetChanges(store, w->textId);  // the list is no change to take back
  // The list is made as a new text is (its only characters beyond ASCII are
  // those of the key file's name) and shown as a text of the kind the user
  // is in.
  std::vector<std::string> lines;
  int replaced = 0;
  if (store.CurrentWindow != nullptr) w->charSet = store.CurrentWindow->charSet;
  for (const std::string& line : KeyListText(ed)) {
    replaced += ConvertBytes(line, store.NewTextCharSet, w->charSet, lines.emplace_back());
  }
  NoteReplacedCharacters(ed, replaced);
  if (PutLines(ed, w, lines)) {
    ResetPosition(w);
    w->lineNumber = 1;
    ViewKeyList(ed, w);
  }
  FreeText(store, w);
  ReleaseWindow(store, w);
  ed.screen.RedrawNeeded = true;
}

}  // namespace pellomar
