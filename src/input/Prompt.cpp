#include "input/Prompt.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "input/Keyboard.h"
#include "input/Messages.h"
#include "platform/Glyphs.h"
#include "platform/KeyDecoder.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "screen/Video.h"
#include "text/Cells.h"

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

// What a field holds.
enum class FieldKind {
  Plain,     // PC characters (names, numbers, option letters)
  PcText,    // PC characters of a PC text: one typed that the set lacks is refused with a notice
  Utf8Text,  // the cells of a UTF-8 text
};

// A cell of a UTF-8 field: its first byte (1-based) and its columns.
struct FieldCell {
  int byte;
  int width;
};

// The cells of UTF-8 text, as a line of a UTF-8 text has them.
std::vector<FieldCell> Utf8Cells(const std::string& text) {
  const std::string padded = " " + text;  // padded[1] is the first byte
  const auto* bytes = reinterpret_cast<const uint8_t*>(padded.data());
  const int end = static_cast<int>(text.size());
  std::vector<FieldCell> cells;
  for (int b = 1; b <= end;) {
    const LineCell cell = Utf8CellAt(bytes, end, b);
    cells.push_back(FieldCell{b, cell.width});
    b += cell.length;
  }
  return cells;
}

// The most bytes a UTF-8 field of so many columns holds: a character of
// four bytes in each.
int Utf8FieldBytes(int columns) {
  return 4 * std::max(columns, 0);
}

// The field being edited: its place on screen and its text.
struct Field {
  Input& in;
  int x, y, w, m;
  bool visible;
  std::string f;         // F; position i (1-based) is f[i - 1]
  int p = 1;             // cursor position, 1 to length + 1 (a UTF-8 field: a cell's first byte)
  bool scrolls = false;  // a field longer than its columns, scrolled to keep the cursor in view
  int shift = 0;         // positions scrolled off to the left
  FieldReport report{};
  FieldKind kind = FieldKind::Plain;
  // A notice on the prompt line in place of the prompt, until the next key:
  // the prompt row as it was.
  bool noticeShown = false;
  std::array<uint8_t, 80> promptBefore{};
  int promptColumnBefore = 1;

  bool Utf8() const { return kind == FieldKind::Utf8Text; }
  int Length() const { return static_cast<int>(f.size()); }
  uint8_t At(int i) const { return static_cast<uint8_t>(f[static_cast<std::size_t>(i - 1)]); }
  int Columns() const { return w - 2; }

  // The first byte of the cell before position q (0 before the first), and
  // of the one after the cell at q.
  int Prev(int q) const {
    if (!Utf8() || q <= 1) return q - 1;
    int before = 1;
    for (const FieldCell& cell : Utf8Cells(f)) {
      if (cell.byte >= q) break;
      before = cell.byte;
    }
    return before;
  }
  int Next(int q) const {
    if (!Utf8() || q < 1 || q > Length()) return q + 1;
    for (const FieldCell& cell : Utf8Cells(f)) {
      if (cell.byte > q) return cell.byte;
    }
    return Length() + 1;
  }
  // The field's column of position q (1 for the first).
  int ColumnOf(int q) const {
    if (!Utf8()) return q;
    int column = 1;
    for (const FieldCell& cell : Utf8Cells(f)) {
      if (cell.byte >= q) break;
      column += cell.width;
    }
    return column;
  }
  // The cursor on the first byte of its cell (a mark typed before a
  // character joins the cell before it).
  void SettleCursor() {
    if (!Utf8() || p > Length()) return;
    for (const FieldCell& cell : Utf8Cells(f)) {
      if (cell.byte >= p) {
        p = cell.byte;
        return;
      }
    }
    p = Length() + 1;
  }
  // As much of text as the field holds: m characters; in a UTF-8 field the
  // whole cells that fit in m columns and its bytes.
  std::string Fit(const std::string& text) const {
    if (!Utf8()) return text.substr(0, static_cast<std::size_t>(std::max(m, 0)));
    int columns = 0;
    std::size_t end = 0;
    const std::vector<FieldCell> cells = Utf8Cells(text);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::size_t next =
          i + 1 < cells.size() ? static_cast<std::size_t>(cells[i + 1].byte - 1) : text.size();
      columns += cells[i].width;
      if (columns > m || static_cast<int>(next) > Utf8FieldBytes(m)) break;
      end = next;
    }
    return text.substr(0, end);
  }

  void DrawFrom(int q) {
    if (!visible) return;
    if (Utf8()) {
      DrawPromptField(in.screen, x + 1, x + std::max(m, Columns()), f);
      return;
    }
    uint8_t promptAttr = in.screen.video.Attributes[AttrPrompt];
    int last = scrolls ? std::min(Length(), shift + Columns()) : Length();
    for (int i = std::max(q, shift + 1); i <= last; ++i) {
      uint8_t c = At(i);
      int column = x + i - shift;
      if (c < 32) {
        WriteCells(in.screen, std::string(1, static_cast<char>(c + 64)), y, column,
                   in.screen.video.ControlCharAttr);
      } else {
        WriteCells(in.screen, std::string(1, static_cast<char>(c)), y, column, promptAttr);
      }
    }
    int from = x + std::max(Length() - shift, q - 1 - shift) + 1;
    int to = x + w - 2;
    if (to >= from)
      WriteCells(in.screen, std::string(static_cast<std::size_t>(to - from + 1), ' '), y, from,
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

  // The field emptied: what it could not hold is gone with what it held.
  void Clear() {
    f.clear();
    p = 1;
    shift = 0;
    report = FieldReport{};
    DrawFrom(1);
    if (visible) GotoXY(in.screen, x + 1, y);
  }

  // One character's bytes into a UTF-8 field at the cursor, inserted or over
  // the cell there; refused when the field would not hold it.
  void PutCharacter(const std::string& bytes) {
    std::string changed = f;
    const int over = !in.LineInsertMode && p <= Length() ? Next(p) - p : 0;
    changed.replace(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(over), bytes);
    const std::string padded = " " + changed;  // padded[1] is the first byte
    if (Utf8Columns(reinterpret_cast<const uint8_t*>(padded.data()),
                    static_cast<int>(changed.size())) > m ||
        static_cast<int>(changed.size()) > Utf8FieldBytes(m)) {
      report.overflowed = true;
      return;
    }
    f = std::move(changed);
    p += static_cast<int>(bytes.size());
    SettleCursor();
    DrawFrom(1);
  }

  void Put(uint8_t c) {
    if (Utf8()) {
      // A key gives a PC character: its glyph goes in.
      PutCharacter(Utf8FromPcText(std::string(1, static_cast<char>(c))));
      return;
    }
    if (Length() < m) {
      if (in.LineInsertMode) {
        f.insert(f.begin() + (p - 1), static_cast<char>(c));
      } else if (p > Length()) {
        f.push_back(static_cast<char>(c));
      } else {
        f[static_cast<std::size_t>(p - 1)] = static_cast<char>(c);
      }
      DrawFrom(p);
      ++p;
    } else if (!in.LineInsertMode && p <= Length()) {
      // A full field in overwrite mode: the character is replaced and the
      // cursor moves on, as it does in a field that is not full.
      f[static_cast<std::size_t>(p - 1)] = static_cast<char>(c);
      DrawFrom(p);
      ++p;
    } else {
      report.overflowed = true;
    }
  }

  // The first line of a paste, each character put as a typed one.
  void PutPaste(const std::string& bytes, bool utf8) {
    const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (Utf8()) {
      // Its bytes as they are, cell by cell.
      const std::vector<FieldCell> cells = Utf8Cells(line);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const int end =
            i + 1 < cells.size() ? cells[i + 1].byte : static_cast<int>(line.size()) + 1;
        PutCharacter(line.substr(static_cast<std::size_t>(cells[i].byte - 1),
                                 static_cast<std::size_t>(end - cells[i].byte)));
      }
      return;
    }
    std::string text = line;
    std::string notice;
    if (utf8 && !PcTextForUtf8(line, text)) {
      report.unshown = true;
      notice = CharactersReplacedNotice(line, text);
    }
    for (char c : text) Put(static_cast<uint8_t>(c));
    // A PC text's field says how many of its characters became "?".
    if (kind == FieldKind::PcText && !notice.empty()) ShowNotice(notice);
  }

  // A character typed that the PC set lacks, as its bytes: they go into a
  // UTF-8 field; any other field refuses it.
  void PutTyped(const std::string& bytes) {
    if (Utf8()) {
      PutCharacter(bytes);
    } else {
      Refuse();
    }
  }
  // A character typed that the PC set lacks, and whose bytes did not come.
  void Refuse() {
    if (kind == FieldKind::Plain) {
      report.unshown = true;
    } else {
      ShowNotice(MessageText(MessageCode::NoPcCharacter));
    }
  }

  void ShowNotice(const std::string& text) {
    if (!visible) return;
    if (!noticeShown) {
      promptBefore = in.screen.PromptText;
      promptColumnBefore = in.screen.PromptColumn;
    }
    noticeShown = true;
    PromptMessage(in.screen, text);
  }
  // The prompt and the field back in place of a notice.
  void TakeDownNotice() {
    if (!noticeShown) return;
    noticeShown = false;
    in.screen.PromptText = promptBefore;
    in.screen.PromptColumn = promptColumnBefore;
    ShowPrompt(in.screen);
    DrawFrom(1);
  }

  bool Blank(int i) const { return At(i) == ' '; }
};

}  // namespace

void ShowWorking(Input& in) {
  PromptMessage(in.screen, MessageText(MessageCode::Working));
}

uint8_t ReadEditorKey(Input& in) {
  uint8_t k = WaitKey(in);
  if (in.AbortRequested) return 0;
  if (k == 0) {
    uint8_t scan = WaitKey(in);
    if (in.AbortRequested) return 0;
    k = TranslateScanCode(scan);
  }
  return k;
}

namespace {

// One key for the line editor as ReadEditorKey gives it, or a paste (true,
// its bytes in paste). A character the PC set lacks typed on a keyboard that
// does not give its bytes sets refused.
bool ReadEditorInput(Input& in, bool& refused, uint8_t& k, std::string& paste) {
  refused = false;
  if (WaitKeyOrPaste(in, k, paste)) return true;
  if (in.AbortRequested) {
    k = 0;
    return false;
  }
  if (k == 0) {
    uint8_t scan = WaitKey(in);
    if (in.AbortRequested) return false;
    refused = scan == scan::NoPcCharacter;
    k = TranslateScanCode(scan);
  }
  return false;
}

void RunLineEditor(Input& in, Field& field, std::string& answer) {
  const int x = field.x;
  const int y = field.y;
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
      GotoXY(in.screen, x + field.ColumnOf(field.p) - field.shift, y);
      ShowInsertState(in.screen, in.LineInsertMode);
    }
    uint8_t k = 0;
    std::string paste;
    bool refused = false;
    const bool pasted = ReadEditorInput(in, refused, k, paste);
    field.TakeDownNotice();
    if (refused) field.Refuse();
    if (pasted) {
      // A paste enters characters: as the first input it replaces the default.
      if (first) field.Clear();
      first = false;
      if (in.LastPasteTyped) {
        // A character typed that the PC set lacks.
        field.PutTyped(paste);
        continue;
      }
      field.PutPaste(paste, in.console.PasteIsUtf8());
      continue;
    }
    if (in.AbortRequested) k = 27;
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
        in.AbortRequested = true;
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
        field.f = field.Fit(answer);
        p = field.Length() + 1;
        field.DrawFrom(1);
        break;
      case 19:
        if (p > 1) p = field.Prev(p);
        break;
      case 4:
        if (p <= field.Length()) p = field.Next(p);
        break;
      case 1:
        if (p > 1) {
          p = field.Prev(p);
          while (p >= 1 && (p > field.Length() || field.Blank(p))) p = field.Prev(p);
          while (p >= 1 && !field.Blank(p)) p = field.Prev(p);
          p = field.Next(p);
        }
        break;
      case 6:
        if (p <= field.Length()) {
          p = field.Next(p);
          while (p <= field.Length() && !field.Blank(p)) p = field.Next(p);
          while (p <= field.Length() && field.Blank(p)) p = field.Next(p);
        }
        break;
      case 7:
        if (p <= field.Length()) {
          field.f.erase(static_cast<std::size_t>(p - 1),
                        static_cast<std::size_t>(field.Next(p) - p));
          field.DrawFrom(p);
        }
        break;
      case 8:
      case 127:
        if (p > 1) {
          const int before = field.Prev(p);
          field.f.erase(static_cast<std::size_t>(before - 1), static_cast<std::size_t>(p - before));
          p = before;
          field.DrawFrom(p);
        }
        break;
      case 16:
        field.Put(static_cast<uint8_t>(ReadEditorKey(in) & 31));
        break;
      case 22:
        in.LineInsertMode = !in.LineInsertMode;
        break;
      default:
        if (k > 26) field.Put(k);
        break;
    }
  }
  answer = field.f;
}

void EditField(Input& in, int x, int y, int w, int m, bool visible, bool scrolls,
               std::string& answer, FieldReport* report = nullptr,
               FieldKind kind = FieldKind::Plain) {
  Field field{in, x, y, w, m, visible, std::string()};
  field.kind = kind;
  field.f = field.Fit(answer);
  field.scrolls = scrolls;
  RunLineEditor(in, field, answer);
  if (report != nullptr) *report = field.report;
}

// The prompt on the prompt line and the answer edited after it, in a field
// as wide as the rest of the line allows (width at most); a field that
// scrolls takes up to maximum characters, one that does not two fewer than
// its width.
void AskOnPromptLine(Input& in, const std::string& prompt, int width, int maximum, bool scrolls,
                     std::string& answer, FieldReport* report = nullptr) {
  std::string text = CutTo80(prompt);
  if (in.AbortRequested) return;
  in.AbortArmed = true;
  bool visible = in.StuffedKeyCount == 0;
  if (visible) PromptMessage(in.screen, text);
  int promptLength = static_cast<int>(text.size());
  int w = std::min(width, 80 - promptLength);
  EditField(in, promptLength + 1, in.screen.video.PromptRow, w, scrolls ? maximum : w - 2, visible,
            scrolls, answer, report);
  if (visible) {
    PlaceCursor(in.screen);
    PromptMessage(in.screen, "");
  }
}

}  // namespace

void EditLine(Input& in, int x, int y, int w, int m, bool visible, std::string& answer) {
  EditField(in, x, y, w, m, visible, false, answer);
}

void EditTextLine(Input& in, int x, int w, int m, bool visible, CharSet set, std::string& answer) {
  EditField(in, x, in.screen.video.PromptRow, w, m, visible, false, answer, nullptr,
            set == CharSet::Utf8 ? FieldKind::Utf8Text : FieldKind::PcText);
}

void InputLongLine(Input& in, const std::string& prompt, int width, int maximum,
                   std::string& answer, FieldReport* report) {
  AskOnPromptLine(in, prompt, width, maximum, true, answer, report);
}

void InputLine(Input& in, const std::string& prompt, int width, std::string& answer) {
  AskOnPromptLine(in, prompt, width, 0, false, answer);
}

uint8_t AskChoice(Input& in, const std::string& prompt, std::initializer_list<uint8_t> allowed) {
  PromptMessage(in.screen, CutTo80(prompt));
  for (;;) {
    uint8_t k = FoldKey(WaitKey(in));
    if (in.AbortRequested) return 0;
    if (std::find(allowed.begin(), allowed.end(), k) != allowed.end()) return k;
  }
}

bool AskYesNo(Input& in, const std::string& prompt) {
  in.AbortArmed = true;
  uint8_t k = AskChoice(in, prompt, {25, 14, 27});
  if (k == 27) in.AbortRequested = true;
  return k == 25;
}

int32_t ParseInteger(Input& in, const std::string& text) {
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
    ReportError(in, MessageCode::InvalidInteger);
    return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t AskNumber(Input& in, const std::string& prompt, int32_t defaultValue) {
  std::string t = std::to_string(defaultValue);
  InputLine(in, prompt, 30, t);
  if (in.AbortRequested || t.empty()) return 0;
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
  int64_t n = ParseInteger(in, t);
  if (n > 0) {
    if (plus) {
      n = defaultValue + n;
    } else if (minus) {
      n = defaultValue - n;
    }
  }
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void AskSetting(Input& in, int& value, MessageCode prompt, int minimum, int maximum, bool& empty) {
  empty = false;
  std::string t = std::to_string(value);
  InputLine(in, MessageText(prompt), 10, t);
  if (in.AbortRequested) return;
  if (t.empty()) {
    empty = true;
    return;
  }
  int32_t n = ParseInteger(in, t);
  if (n >= minimum && n <= maximum) value = n;
}

}  // namespace pellomar
