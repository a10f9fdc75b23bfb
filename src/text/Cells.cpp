#include "text/Cells.h"

#include <algorithm>

#include "platform/Unicode.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

using Ahead = Utf8CellWalk::Ahead;

// The zero-width characters from byte b on (up to end): how many bytes they
// take. The character after them, when it is one of several bytes, is kept
// in ahead, for the cell it begins.
// The character at byte b of bytes[1..end] (its first byte 80h or above):
// its bytes (0 when it is no whole character), code point and width. The
// characters of two and three bytes most text holds are decoded here, the
// rest by the strict decoder.
int DecodeCharacter(const uint8_t* bytes, int end, int b, char32_t& cp, int& width) {
  const uint8_t lead = bytes[b];
  const auto continues = [&](int i) { return b + i <= end && (bytes[b + i] & 0xC0) == 0x80; };
  // Leads that allow no overlong form, no surrogate and nothing beyond U+FFFF.
  if (lead >= 0xC2 && lead <= 0xDF && continues(1)) {
    cp = (static_cast<char32_t>(lead & 0x1F) << 6) | (bytes[b + 1] & 0x3Fu);
    width = CharWidth(cp);
    return 2;
  }
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && continues(1) && continues(2)) {
    cp = (static_cast<char32_t>(lead & 0x0F) << 12) |
         (static_cast<char32_t>(bytes[b + 1] & 0x3F) << 6) | (bytes[b + 2] & 0x3Fu);
    width = CharWidth(cp);
    return 3;
  }
  const int n = DecodeUtf8(bytes + b, static_cast<std::size_t>(end - b + 1), cp);
  if (n > 0) width = CharWidth(cp);
  return n;
}

int MarkBytes(const uint8_t* bytes, int end, int b, Ahead& ahead) {
  int taken = 0;
  while (b + taken <= end && bytes[b + taken] >= 0x80) {
    char32_t cp = 0;
    int width = 0;
    const int n = DecodeCharacter(bytes, end, b + taken, cp, width);
    if (n == 0) break;
    if (width != 0) {
      ahead = Ahead{b + taken, n, cp, width};
      break;
    }
    taken += n;
  }
  return taken;
}

LineCell BlankCell(int byte, int column) {
  return LineCell{ByteIndex{byte}, 1, DisplayColumn{column}, 1, CellKind::Byte, BlankChar};
}

// Utf8CellAt, taking the character at b from ahead when it was decoded there.
LineCell CellAt(const uint8_t* bytes, int end, int b, Ahead& ahead) {
  LineCell cell;
  cell.byte = ByteIndex{b};
  const uint8_t first = bytes[b];
  if (first < 0x80) {
    cell.codePoint = first;
    // Marks go over a printable character.
    if (first >= 0x20 && first < 0x7F && b < end && bytes[b + 1] >= 0x80)
      cell.length += MarkBytes(bytes, end, b + 1, ahead);
    return cell;
  }
  char32_t cp = 0;
  int n = 0;
  int width = 0;
  if (ahead.at == b && ahead.length > 0) {
    cp = ahead.codePoint;
    n = ahead.length;
    width = ahead.width;
  } else {
    n = DecodeCharacter(bytes, end, b, cp, width);
    if (n == 0) {
      cell.kind = CellKind::Invalid;
      cell.codePoint = first;
      return cell;
    }
  }
  cell.length = n;
  cell.codePoint = cp;
  if (width <= 0) {
    // A mark with nothing to go over, or a character not known: a stand-in.
    cell.kind = CellKind::StandIn;
    return cell;
  }
  cell.kind = CellKind::Character;
  cell.width = width;
  if (b + n <= end) cell.length += MarkBytes(bytes, end, b + n, ahead);
  return cell;
}

}  // namespace

LineCell Utf8CellAt(const uint8_t* bytes, int end, int b) {
  Ahead none;
  return CellAt(bytes, end, b, none);
}

LineCell Utf8CellWalk::Next() {
  LineCell cell = CellAt(bytes_, end_, b_, ahead_);
  cell.column = DisplayColumn{col_};
  b_ += cell.length;
  col_ += cell.width;
  return cell;
}

int Utf8Columns(const uint8_t* bytes, int end) {
  Utf8CellWalk walk(bytes, end);
  while (!walk.AtEnd()) walk.Next();
  return walk.column() - 1;
}

bool CellBeginsAt(const uint8_t* bytes, int end, int b) {
  if (b <= 1 || b > end) return true;
  if (bytes[b] < 0x80) return true;
  // A byte below 80h always begins a cell (what goes into a cell after its
  // first byte is all at or above 80h): the cells are walked from the last
  // such byte before b, as the view walks them from the line's start.
  int at = b - 1;
  while (at > 1 && bytes[at] >= 0x80) --at;
  Ahead ahead;
  while (at < b) at += CellAt(bytes, end, at, ahead).length;
  return at == b;
}

CellView::CellView(const TextLine* line, CharSet set)
    : line_(line), set_(set), length_(LineLength(line)) {}

template <typename Found>
LineCell CellView::Walk(Found found, int& b, int& col) const {
  Utf8CellWalk walk(line_->text(), length_);
  while (!walk.AtEnd()) {
    b = walk.byte();
    col = walk.column();
    const LineCell cell = walk.Next();
    if (found(cell, b, col)) return cell;
  }
  b = walk.byte();
  col = walk.column();
  LineCell none;
  none.byte = ByteIndex{0};  // none: b and col are past the text
  return none;
}

LineCell CellView::AtColumn(DisplayColumn c) const {
  if (set_ == CharSet::Pc) {
    LineCell cell = BlankCell(c.value, c.value);
    if (c.value <= line_->capacity) cell.codePoint = line_->text()[c.value];
    return cell;
  }
  int b = 0;
  int col = 0;
  const LineCell cell =
      Walk([c](const LineCell& at, int, int first) { return c.value < first + at.width; }, b, col);
  return cell.byte.value != 0 ? cell : BlankCell(b + (c.value - col), c.value);
}

LineCell CellView::AtByte(ByteIndex target) const {
  if (set_ == CharSet::Pc) return AtColumn(DisplayColumn{target.value});
  int b = 0;
  int col = 0;
  const LineCell cell = Walk(
      [target](const LineCell& at, int first, int) { return target.value < first + at.length; }, b,
      col);
  return cell.byte.value != 0 ? cell : BlankCell(target.value, col + (target.value - b));
}

int CellView::Columns() const {
  if (set_ == CharSet::Pc) return length_;
  int b = 0;
  int col = 0;
  Walk([](const LineCell&, int, int) { return false; }, b, col);
  return col - 1;
}

DisplayColumn CellView::ColumnBefore(DisplayColumn c) const {
  const int start = AtColumn(c).column.value;
  if (start <= 1) return DisplayColumn{1};
  return AtColumn(DisplayColumn{start - 1}).column;
}

int CursorByte(const EditWindow* w) {
  if (w->charSet == CharSet::Pc) return w->cursorCol;
  return CellView(w->curLine, w->charSet).ByteOf(DisplayColumn{w->cursorCol}).value;
}

int ColumnOfByte(const EditWindow* w, const TextLine* line, int byte) {
  if (w->charSet == CharSet::Pc) return byte;
  return CellView(line, w->charSet).ColumnOf(ByteIndex{byte}).value;
}

int CursorColumnOfByte(const EditWindow* w, const TextLine* line, int byte) {
  return std::min(ColumnOfByte(w, line, byte), MaxLineCells);
}

int PositionOnLine(const EditWindow* w, const TextLine* line, int byte) {
  byte = std::clamp(byte, 1, w->charSet == CharSet::Pc ? MaxLineCells : MaxLineBytes);
  if (w->charSet == CharSet::Pc) return byte;
  const CellView view(line, w->charSet);
  const LineCell cell = view.AtByte(ByteIndex{byte});
  if (cell.column.value > MaxLineCells) return view.ByteOf(DisplayColumn{MaxLineCells}).value;
  return cell.byte.value;
}

int LineColumns(const EditWindow* w, const TextLine* line) {
  if (w->charSet == CharSet::Pc) return LineLength(line);
  return CellView(line, w->charSet).Columns();
}

void SettleCursor(TextStore& store) {
  EditWindow* w = store.CurrentWindow;
  if (w == nullptr) return;
  if (w->charSet == CharSet::Pc) {
    store.LineLimit = MaxLineCells;
    return;
  }
  store.LineLimit = MaxLineBytes;
  if (w->curLine != nullptr)
    w->cursorCol =
        CellView(w->curLine, w->charSet).AtColumn(DisplayColumn{w->cursorCol}).column.value;
}

}  // namespace pellomar
