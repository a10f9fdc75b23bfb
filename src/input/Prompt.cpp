#include "input/Prompt.h"

#include <algorithm>
#include <climits>

#include "app/KeyTable.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "screen/Video.h"

namespace pellomar {

namespace {

// Extended keys the line editor knows, and the control code of the action
// each stands for, stored length-prefixed as they lie in the program image.
constexpr uint8_t kEditorKeyCodes[] = {11, 0, 1, 4, 6, 7, 2, 5, 19, 22, 24, 25};
constexpr uint8_t kEditorScanCodes[] = {10, 's', 'M', 't', 'S', 'G', 'O', 'K', 'R', 'w', 'u'};

uint8_t TranslateScanCode(uint8_t scan) {
  for (int i = 1; i <= kEditorScanCodes[0]; ++i) {
    if (kEditorScanCodes[i] == scan) return kEditorKeyCodes[1 + i];
  }
  return kEditorKeyCodes[1];
}

std::string CutTo80(const std::string& text) {
  return text.size() > 80 ? text.substr(0, 80) : text;
}

// The field being edited: its place on screen and its text.
struct Field {
  EditorState& ed;
  int x, y, w, m;
  bool visible;
  std::string f;         // F; position i (1-based) is f[i - 1]
  int p = 1;             // cursor position, 1 to length + 1
  bool scrolls = false;  // a field longer than its columns, scrolled to keep the cursor in view
  int shift = 0;         // positions scrolled off to the left

  int Length() const { return static_cast<int>(f.size()); }
  uint8_t At(int i) const { return static_cast<uint8_t>(f[static_cast<std::size_t>(i - 1)]); }
  int Columns() const { return w - 2; }

  void DrawFrom(int q) {
    if (!visible) return;
    uint8_t promptAttr = ed.video.Attributes[AttrPrompt];
    int last = scrolls ? std::min(Length(), shift + Columns()) : Length();
    for (int i = std::max(q, shift + 1); i <= last; ++i) {
      uint8_t c = At(i);
      int column = x + i - shift;
      if (c < 32) {
        WriteCells(ed, std::string(1, static_cast<char>(c + 64)), y, column,
                   ed.video.ControlCharAttr);
      } else {
        WriteCells(ed, std::string(1, static_cast<char>(c)), y, column, promptAttr);
      }
    }
    int from = x + std::max(Length() - shift, q - 1 - shift) + 1;
    int to = x + w - 2;
    if (to >= from)
      WriteCells(ed, std::string(static_cast<std::size_t>(to - from + 1), ' '), y, from,
                 promptAttr);
  }

  // A scrolling field moves its view so that the cursor stays on one of its
  // columns, and redraws when the view moved.
  void KeepCursorInView() {
    if (!scrolls || Columns() < 1) return;
    int before = shift;
    if (p - shift < 1) shift = p - 1;
    if (p - shift > Columns()) shift = p - Columns();
    if (shift != before) DrawFrom(1);
  }

  void Clear() {
    f.clear();
    p = 1;
    shift = 0;
    DrawFrom(1);
    if (visible) GotoXY(ed, x + 1, y);
  }

  void Put(uint8_t c) {
    if (Length() < m) {
      if (ed.LineInsertMode) {
        f.insert(f.begin() + (p - 1), static_cast<char>(c));
      } else if (p > Length()) {
        f.push_back(static_cast<char>(c));
      } else {
        f[static_cast<std::size_t>(p - 1)] = static_cast<char>(c);
      }
      DrawFrom(p);
      ++p;
    } else if (!ed.LineInsertMode && p <= Length()) {
      // A full field in overwrite mode: the character is replaced and the
      // cursor moves on, as it does in a field that is not full.
      f[static_cast<std::size_t>(p - 1)] = static_cast<char>(c);
      DrawFrom(p);
      ++p;
    }
  }

  bool Blank(int i) const { return At(i) == ' '; }
};

}  // namespace

void ClearPrompt(EditorState& ed) {
  ed.PromptText.fill(' ');
  ed.PromptColumn = 1;
  ed.CursorPending = true;
}

void AppendPrompt(EditorState& ed, const std::string& text) {
  std::string t = CutTo80(text);
  if (t.empty()) return;
  for (std::size_t i = 0; i < t.size(); ++i) {
    int column = ed.PromptColumn + static_cast<int>(i);
    if (column > 80) break;
    ed.PromptText[static_cast<std::size_t>(column - 1)] = static_cast<uint8_t>(t[i]);
  }
  ed.PromptColumn += static_cast<int>(t.size());
  GotoXY(ed, ed.PromptColumn, ed.video.PromptRow);
}

void ShowPrompt(EditorState& ed) {
  ed.video.RowChars = ed.PromptText;
  ed.video.RowAttrs.fill(ed.video.Attributes[AttrPrompt]);
  WriteRow(ed, ed.video.PromptRow);
}

void PromptMessage(EditorState& ed, const std::string& text) {
  ClearPrompt(ed);
  AppendPrompt(ed, text);
  ShowPrompt(ed);
}

void ShowWorking(EditorState& ed) {
  PromptMessage(ed, MessageText(327));
}

void ShowInsertState(EditorState& ed, bool on) {
  SetCursorShape(ed, on ? ed.video.InsertCursorShape : ed.video.NormalCursorShape);
  ed.video.keyboardInsertBit = on;
}

void PlaceCursor(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (w != nullptr) {
    ShowInsertState(ed, w->insertMode);
    GotoXY(ed, w->cursorCol - w->firstCol + 1, w->firstTextRow + w->cursorRow - 1);
  }
  ed.CursorPending = false;
}

uint8_t ReadEditorKey(EditorState& ed) {
  uint8_t k = WaitKey(ed);
  if (ed.AbortRequested) return 0;
  if (k == 0) {
    uint8_t scan = WaitKey(ed);
    if (ed.AbortRequested) return 0;
    k = TranslateScanCode(scan);
  }
  return k;
}

namespace {

void RunLineEditor(EditorState& ed, Field& field, std::string& answer) {
  const int x = field.x;
  const int y = field.y;
  const int m = field.m;
  const bool visible = field.visible;
  field.p = field.Length() + 1;
  if (field.scrolls) {
    field.shift = std::max(0, field.p - field.Columns());
  }
  field.DrawFrom(1);
  bool first = true;
  bool done = false;
  while (!done) {
    if (visible) {
      field.KeepCursorInView();
      GotoXY(ed, x + field.p - field.shift, y);
      ShowInsertState(ed, ed.LineInsertMode);
    }
    uint8_t k = ReadEditorKey(ed);
    if (ed.AbortRequested) k = 27;
    if (first) {
      // The first key that enters a character replaces the default answer;
      // editing keys leave it in place for editing.
      if (k == 16 || k > 26) field.Clear();
      first = false;
    }
    int& p = field.p;
    switch (k) {
      case 0:
        break;
      case 13:
        done = true;
        break;
      case 27:
        field.Clear();
        done = true;
        ed.AbortRequested = true;
        break;
      case 2:
        p = 1;
        break;
      case 5:
        p = field.Length() + 1;
        break;
      case 25:
        field.f.resize(static_cast<std::size_t>(p - 1));
        field.DrawFrom(1);
        break;
      case 24:
        field.Clear();
        break;
      case 18:
        field.f = answer.substr(0, static_cast<std::size_t>(std::max(m, 0)));
        p = field.Length() + 1;
        field.DrawFrom(1);
        break;
      case 19:
        if (p > 1) --p;
        break;
      case 4:
        if (p <= field.Length()) ++p;
        break;
      case 1:
        if (p > 1) {
          --p;
          while (p >= 1 && (p > field.Length() || field.Blank(p))) --p;
          while (p >= 1 && !field.Blank(p)) --p;
          ++p;
        }
        break;
      case 6:
        if (p <= field.Length()) {
          ++p;
          while (p <= field.Length() && !field.Blank(p)) ++p;
          while (p <= field.Length() && field.Blank(p)) ++p;
        }
        break;
      case 7:
        if (p <= field.Length()) {
          field.f.erase(static_cast<std::size_t>(p - 1), 1);
          field.DrawFrom(p);
        }
        break;
      case 8:
      case 127:
        if (p > 1) {
          --p;
          field.f.erase(static_cast<std::size_t>(p - 1), 1);
          field.DrawFrom(p);
        }
        break;
      case 16:
        field.Put(static_cast<uint8_t>(ReadEditorKey(ed) & 31));
        break;
      case 22:
        ed.LineInsertMode = !ed.LineInsertMode;
        break;
      default:
        if (k > 26) field.Put(k);
        break;
    }
  }
  answer = field.f;
}

void EditField(EditorState& ed, int x, int y, int w, int m, bool visible, bool scrolls,
               std::string& answer) {
  Field field{ed, x, y, w, m, visible, answer.substr(0, static_cast<std::size_t>(std::max(m, 0)))};
  field.scrolls = scrolls;
  RunLineEditor(ed, field, answer);
}

// The prompt on the prompt line and the answer edited after it, in a field
// as wide as the rest of the line allows (width at most); a field that
// scrolls takes up to maximum characters, one that does not two fewer than
// its width.
void AskOnPromptLine(EditorState& ed, const std::string& prompt, int width, int maximum,
                     bool scrolls, std::string& answer) {
  std::string text = CutTo80(prompt);
  if (ed.AbortRequested) return;
  ed.AbortArmed = true;
  bool visible = ed.StuffedKeyCount == 0;
  if (visible) PromptMessage(ed, text);
  int promptLength = static_cast<int>(text.size());
  int w = std::min(width, 80 - promptLength);
  EditField(ed, promptLength + 1, ed.video.PromptRow, w, scrolls ? maximum : w - 2, visible,
            scrolls, answer);
  if (visible) {
    PlaceCursor(ed);
    PromptMessage(ed, "");
  }
}

}  // namespace

void EditLine(EditorState& ed, int x, int y, int w, int m, bool visible, std::string& answer) {
  EditField(ed, x, y, w, m, visible, false, answer);
}

void EditScrollingLine(EditorState& ed, int x, int y, int w, int m, bool visible,
                       std::string& answer) {
  EditField(ed, x, y, w, m, visible, true, answer);
}

void InputLongLine(EditorState& ed, const std::string& prompt, int width, int maximum,
                   std::string& answer) {
  AskOnPromptLine(ed, prompt, width, maximum, true, answer);
}

void InputLine(EditorState& ed, const std::string& prompt, int width, std::string& answer) {
  AskOnPromptLine(ed, prompt, width, 0, false, answer);
}

uint8_t AskChoice(EditorState& ed, const std::string& prompt,
                  std::initializer_list<uint8_t> allowed) {
  PromptMessage(ed, CutTo80(prompt));
  for (;;) {
    uint8_t k = FoldKey(WaitKey(ed));
    if (ed.AbortRequested) return 0;
    if (std::find(allowed.begin(), allowed.end(), k) != allowed.end()) return k;
  }
}

bool AskYesNo(EditorState& ed, const std::string& prompt) {
  ed.AbortArmed = true;
  uint8_t k = AskChoice(ed, prompt, {25, 14, 27});
  if (k == 27) ed.AbortRequested = true;
  return k == 25;
}

int32_t ParseInteger(EditorState& ed, const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  int64_t value = 0;
  std::size_t digits = 0;
  bool valid = true;
  for (; i < text.size(); ++i, ++digits) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      valid = false;
      break;
    }
    value = value * base + d;
    if (value > INT32_MAX) {
      valid = false;
      break;
    }
  }
  if (!valid || digits == 0) {
    ReportError(ed, 36);
    return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t AskNumber(EditorState& ed, const std::string& prompt, int32_t defaultValue) {
  std::string t = std::to_string(defaultValue);
  InputLine(ed, prompt, 30, t);
  if (ed.AbortRequested || t.empty()) return 0;
  bool plus = false;
  bool minus = false;
  if (auto at = t.find('+'); at != std::string::npos) {
    plus = true;
    t.erase(at, 1);
  }
  if (auto at = t.find('-'); at != std::string::npos) {
    minus = true;
    t.erase(at, 1);
  }
  int64_t n = ParseInteger(ed, t);
  if (n > 0) {
    if (plus) {
      n = defaultValue + n;
    } else if (minus) {
      n = defaultValue - n;
    }
  }
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void AskSetting(EditorState& ed, int& value, int code, int minimum, int maximum, bool& empty) {
  empty = false;
  std::string t = std::to_string(value);
  InputLine(ed, MessageText(code), 10, t);
  if (ed.AbortRequested) return;
  if (t.empty()) {
    empty = true;
    return;
  }
  int32_t n = ParseInteger(ed, t);
  if (n >= minimum && n <= maximum) value = n;
}

}  // namespace pellomar
