/*
 * Converts between strings in the text notation, a TextPicture of plain lines with marks, and the
 * text held by an editor window. ParseText and FormatText translate between notation and picture;
 * PutText loads a picture into a window and TakeText reads one out, so a test can compare strings
 * before and after. Marks carry a line and a column, both counted from 1, and may stand beyond the
 * end of their line. Trailing blanks are dropped both when parsing and when reading a window, and
 * malformed notation or an unusable window raises NotationError.
 */
#include "support/TextNotation.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"

namespace pellomar {

namespace {

[[noreturn]] void Fail(const std::string& notation, const std::string& what) {
  throw NotationError(what + " in the text \"" + notation + "\" (see tests/support/README.md)");
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Cells are numbered from 1, so the scan runs from the last cell down and gives 0 for an all-blank
// line.
int Length(const TextLine* line) {
  int c = line->capacity;
  while (c > 0 && line->text()[c] == BlankChar) --c;
  return c;
}

// The marks of one place, in the order they are written.
struct PlacedMark {
  int col;
  int order;  // 0 block end, 1 block begin, 2-11 markers, 12 cursor
};

std::string MarkText(int order) {
  if (order == 0) return "{]}";
  if (order == 1) return "{[}";
  if (order == 12) return "{|}";
  return "{" + std::to_string(order - 2) + "}";
}

std::string CharText(uint8_t ch) {
  if (ch == '{') return "{{";
  if (ch >= 32 && ch < 127) return std::string(1, static_cast<char>(ch));
  const char* digits = "0123456789ABCDEF";
  return std::string("{0x") + digits[ch >> 4] + digits[ch & 15] + "}";
}

}  // namespace

TextPicture ParseText(const std::string& notation) {
  TextPicture picture;
  auto place = [&](TextPicture::Mark& mark, const std::string& token) {
    if (mark.Given()) Fail(notation, token + " given twice");
    mark.line = static_cast<int>(picture.lines.size());
    // The mark stands before the next character to be read: in ab{|}c two characters are already
    // there, so the column is 3.
    mark.col = static_cast<int>(picture.lines.back().size()) + 1;
  };
  std::size_t i = 0;
  while (i < notation.size()) {
    char c = notation[i];
    if (c == '\n') {
      // Only the characters are trimmed; a mark keeps its column. For ab, two blanks and the
      // cursor mark, the line becomes ab with the cursor at column 5.
      picture.lines.back() = TrimRight(picture.lines.back());
      picture.lines.emplace_back();
      ++i;
      continue;
    }
    if (c != '{') {
      picture.lines.back().push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < notation.size() && notation[i + 1] == '{') {
      picture.lines.back().push_back('{');
      i += 2;
      continue;
    }
    std::size_t close = notation.find('}', i + 1);
    if (close == std::string::npos)
      Fail(notation, "a \"{\" without its \"}\" (\"{{\" is the character)");
    std::string token = notation.substr(i, close - i + 1);
    std::string inside = notation.substr(i + 1, close - i - 1);
    if (inside == "|") {
      place(picture.cursor, token);
    } else if (inside == "[") {
      place(picture.blockBegin, token);
    } else if (inside == "]") {
      place(picture.blockEnd, token);
    } else if (inside.size() == 1 && std::isdigit(static_cast<unsigned char>(inside[0]))) {
      place(picture.markers[static_cast<std::size_t>(inside[0] - '0')], token);
    } else if (inside.size() == 4 && inside[0] == '0' && (inside[1] == 'x' || inside[1] == 'X') &&
               std::isxdigit(static_cast<unsigned char>(inside[2])) &&
               std::isxdigit(static_cast<unsigned char>(inside[3]))) {
      // The byte goes in as it is: {0x0A} puts a character 10 into the line and does not start a
      // new one, while {0x20} at the end of a line is trimmed like a typed blank.
      picture.lines.back().push_back(static_cast<char>(std::stoi(inside.substr(2), nullptr, 16)));
    } else {
      Fail(notation, "unknown mark " + token);
    }
    i = close + 1;
  }
  picture.lines.back() = TrimRight(picture.lines.back());
  for (const std::string& line : picture.lines) {
    if (line.size() > static_cast<std::size_t>(MaxLineCells)) {
      Fail(notation, "a line longer than " + std::to_string(MaxLineCells) + " characters");
    }
  }
  return picture;
}

std::string FormatText(const TextPicture& picture) {
  std::string out;
  for (std::size_t n = 1; n <= picture.lines.size(); ++n) {
    const std::string& line = picture.lines[n - 1];
    std::vector<PlacedMark> marks;
    auto add = [&](const TextPicture::Mark& mark, int order) {
      if (mark.line == static_cast<int>(n)) marks.push_back({mark.col, order});
    };
    add(picture.blockEnd, 0);
    add(picture.blockBegin, 1);
    for (int m = 0; m < 10; ++m) add(picture.markers[static_cast<std::size_t>(m)], 2 + m);
    add(picture.cursor, 12);
    // A mark beyond the text stretches the line to its column. With the line ab and the cursor at
    // column 5, columns 3 and 4 become blanks and column 5 gets the mark alone, so parsing the
    // result gives the same picture.
    int last = static_cast<int>(line.size());
    for (const PlacedMark& mark : marks) last = std::max(last, mark.col);
    if (n > 1) out.push_back('\n');
    for (int col = 1; col <= last; ++col) {
      for (int order = 0; order <= 12; ++order) {
        for (const PlacedMark& mark : marks) {
          if (mark.col == col && mark.order == order) out += MarkText(order);
        }
      }
      if (col <= static_cast<int>(line.size())) {
        out += CharText(static_cast<uint8_t>(line[static_cast<std::size_t>(col - 1)]));
      } else if (col < last) {
        out.push_back(' ');
      }
    }
  }
  return out;
}

std::string NumberedLines(int n, int cursor, int marker) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += "\n";
    // Marker before cursor is the order FormatText writes, so the result compares equal to its
    // output when both stand on one line.
    if (i == marker) text += "{1}";
    if (i == cursor) text += "{|}";
    text += "L" + std::to_string(i);
  }
  return text;
}

std::string NormalText(const std::string& notation) {
  // The round trip settles the spelling: marks at one place take the fixed order and trailing
  // blanks go, so {|}{1}a becomes {1}{|}a.
  return FormatText(ParseText(notation));
}

void PutText(EditorState& ed, EditWindow* window, const TextPicture& picture, int cursorRow) {
  if (window == nullptr || window->topLine == nullptr) {
    throw NotationError("there is no window to put the text into");
  }
  // Every window on the old text moves to the new one.
  std::vector<EditWindow*> sharing;
  EditWindow* w = window;
  // The windows form a ring; the walk starts with window itself, so sharing holds at least that
  // one.
  do {
    if (w->textId == window->textId) sharing.push_back(w);
    w = w->next;
  } while (w != window && w != nullptr);

  FreeText(ed.text, window);
  std::vector<TextLine*> lines;
  for (const std::string& text : picture.lines) {
    // At least one cell: with exact buffers an empty line would get none.
    TextLine* line = NewLine(ed.text, std::max(1, static_cast<int>(text.size())));
    if (line == nullptr) throw NotationError("the editor has no room for the text");
    line->setNext(nullptr);
    line->setPrev(nullptr);
    for (std::size_t c = 0; c < text.size(); ++c)
      line->text()[c + 1] = static_cast<uint8_t>(text[c]);
    if (!lines.empty()) InsertLineAfter(ed.text, lines.back(), line);
    lines.push_back(line);
  }
  auto lineOf = [&](const TextPicture::Mark& mark) {
    return lines[static_cast<std::size_t>(mark.line - 1)];
  };
  // Known as for a text read from a file: its ends and its size.
  TextRecord& record = TextRecordOf(ed.text, window->textId);
  record.first = lines.front();
  record.last = lines.back();
  record.lineCount = static_cast<int32_t>(lines.size());

  for (EditWindow* other : sharing) {
    other->topLine = other->curLine = lines.front();
    other->cursorRow = 1;
    other->cursorCol = 1;
    other->firstCol = 1;
    other->lineNumber = 1;
    // An empty first line gives 0, any other gives 1, matching the clamped offset computed for the
    // cursor below.
    other->charOffset = std::min<int64_t>(1, static_cast<int64_t>(picture.lines.front().size()));
  }
  TextPicture::Mark cursor = picture.cursor.Given() ? picture.cursor : TextPicture::Mark{1, 1};
  int row = cursorRow > 0 ? cursorRow : std::min(cursor.line, window->TextRows());
  row = std::max(1, std::min({row, cursor.line, window->TextRows()}));
  window->curLine = lineOf(cursor);
  window->cursorCol = cursor.col;
  window->cursorRow = row;
  window->topLine = lines[static_cast<std::size_t>(cursor.line - row)];
  window->lineNumber = cursor.line;
  // Bytes before the cursor with two-byte line ends, plus its column clamped
  // to the line.
  int64_t offset = 0;
  for (int n = 1; n < cursor.line; ++n)
    offset += static_cast<int64_t>(picture.lines[static_cast<std::size_t>(n - 1)].size()) + 2;
  int length = static_cast<int>(picture.lines[static_cast<std::size_t>(cursor.line - 1)].size());
  // For a line ab, then cd with the cursor after it: 2 + 2 bytes for the first line and column 3
  // clamped to length 2 give 6.
  window->charOffset = offset + std::min(cursor.col, length);

  if (picture.blockBegin.Given() || picture.blockEnd.Given()) {
    ClearBlockFlags(ed.text);  // a block taken from another text leaves no colour there
    ed.text.Block.begin = picture.blockBegin.Given()
                              ? TextPosition{lineOf(picture.blockBegin), picture.blockBegin.col}
                              : TextPosition{};
    ed.text.Block.end = picture.blockEnd.Given()
                            ? TextPosition{lineOf(picture.blockEnd), picture.blockEnd.col}
                            : TextPosition{};
    ed.text.BlockHidden = false;
    // On one line the begin must stand left of the end. On different lines a begin after the end
    // also passes, but then the loop below runs zero times and sets no flag.
    bool displayable = picture.blockBegin.Given() && picture.blockEnd.Given() &&
                       (picture.blockBegin.line != picture.blockEnd.line ||
                        picture.blockBegin.col < picture.blockEnd.col);
    if (displayable) {
      for (int n = picture.blockBegin.line; n <= picture.blockEnd.line; ++n) {
        lines[static_cast<std::size_t>(n - 1)]->SetFlags(BlockFlag);
      }
    }
  }
  for (std::size_t m = 0; m < 10; ++m) {
    const TextPicture::Mark& marker = picture.markers[m];
    if (!marker.Given()) continue;
    TextLine* left = ed.text.MarkerTable[m].line;  // in another text, or none
    ed.text.MarkerTable[m] = TextPosition{lineOf(marker), marker.col};
    if (!ed.text.MarkersHidden) lineOf(marker)->SetFlags(MarkerFlag);
    // The table entry is already replaced here, so the search finds only markers still on the old
    // line; its flag goes when none is left.
    if (left != nullptr && std::none_of(ed.text.MarkerTable.begin(), ed.text.MarkerTable.end(),
                                        [left](const TextPosition& p) { return p.line == left; })) {
      left->ClearFlags(MarkerFlag);
    }
  }
  ed.text.PreviousPosition = TextPosition{window->curLine, window->cursorCol};
  if (window == ed.text.CurrentWindow) TakeSnapshot(ed.text);
  ed.screen.RedrawNeeded = true;
  ed.screen.CursorPending = true;
}

TextPicture TakeText(const EditorState& ed, const EditWindow* window) {
  if (window == nullptr || window->curLine == nullptr) {
    throw NotationError("the window shows no text");
  }
  const TextLine* first = window->curLine;
  std::unordered_map<const TextLine*, int> number;
  // No line is recorded on the way back, so a step limit catches a circle here; going forward, a
  // line met twice is already in number.
  for (long steps = 0; first->prev() != nullptr; ++steps) {
    if (steps > 50'000'000) throw NotationError("the text's prev links run in a circle");
    first = first->prev();
  }
  TextPicture picture;
  picture.lines.clear();
  for (const TextLine* line = first; line != nullptr; line = line->next()) {
    if (number.count(line) != 0) throw NotationError("the text's next links run in a circle");
    number[line] = static_cast<int>(picture.lines.size()) + 1;
    std::string text;
    int length = Length(line);
    for (int c = 1; c <= length; ++c) text.push_back(static_cast<char>(line->text()[c]));
    picture.lines.push_back(text);
  }
  auto markOf = [&](const TextPosition& position) {
    TextPicture::Mark mark;
    auto found = number.find(position.line);
    // A position in another text is not found in number and yields a mark that is not given, so it
    // is left out of the picture.
    if (position.line != nullptr && found != number.end()) mark = {found->second, position.col};
    return mark;
  };
  picture.cursor = markOf(TextPosition{window->curLine, window->cursorCol});
  // A hidden block is left out, whereas markers are taken whether hidden or not.
  if (!ed.text.BlockHidden) {
    picture.blockBegin = markOf(ed.text.Block.begin);
    picture.blockEnd = markOf(ed.text.Block.end);
  }
  for (std::size_t m = 0; m < 10; ++m) picture.markers[m] = markOf(ed.text.MarkerTable[m]);
  return picture;
}

}  // namespace pellomar
