#include "app/KeyList.h"

#include <algorithm>
#include <cstring>

#include "app/KeyNames.h"
#include "files/FileCommands.h"
#include "input/Messages.h"
#include "screen/Display.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr std::size_t kKeysColumn = 24;  // room for the keys before the code
constexpr std::size_t kCodeColumn = 6;   // room for the code before the name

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
  int splitNumber = 0;
  if (!MakeWindowForText(ed, splitNumber)) return;
  EditWindow* w = ed.text.CurrentWindow;
  w->fileName = NoFileName;
  PutLines(ed, w, KeyListText(ed));
  ++ed.text.WindowCount;
  w->modified = false;
  ResetPosition(w);
  ed.screen.RedrawNeeded = true;
}

}  // namespace pellomar
