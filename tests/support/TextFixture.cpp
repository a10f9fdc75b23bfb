#include "support/TextFixture.h"

#include <algorithm>
#include <cstring>

#include "input/Keyboard.h"
#include "screen/Video.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar::test {

EditorOptions HeapOptions(std::size_t heapBudget) {
  EditorOptions options;
  options.heapBudget = heapBudget;
  return options;
}

void StartParts(EditorState& ed) {
  VideoStartUp(ed.screen, ed.screenSettings);
  KeyboardStartUp(ed.input);
  LineStorageStartUp(ed.text);
}

EditWindow* OpenOnlyWindow(EditorState& ed) {
  EditWindow* w =
      OpenWindow(ed.text, ed.text.WindowAreaTop, ed.text.WindowAreaHeight, 1, 1, "NONAME");
  if (w == nullptr) return nullptr;
  w->next = w;
  w->prev = w;
  ed.text.FirstWindow = w;
  ed.text.CurrentWindow = w;
  return w;
}

TextLine* TryBuildText(EditorState& ed, const std::vector<std::string>& lines, int minCells) {
  std::vector<std::string> content = lines.empty() ? std::vector<std::string>{""} : lines;
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  for (const std::string& s : content) {
    TextLine* line = NewLine(ed.text, std::max(static_cast<int>(s.size()), minCells));
    if (line == nullptr) {
      while (first != nullptr) {
        TextLine* following = first->next();
        FreeLine(ed.text, first);
        first = following;
      }
      return nullptr;
    }
    std::memcpy(line->text() + 1, s.data(), s.size());
    if (last == nullptr) {
      line->setNext(nullptr);
      line->setPrev(nullptr);
      first = line;
    } else {
      InsertLineAfter(ed.text, last, line);
    }
    last = line;
  }
  return first;
}

TextLine* BuildText(EditorState& ed, const std::vector<std::string>& lines, int minCells) {
  TextLine* first = TryBuildText(ed, lines, minCells);
  if (first == nullptr) ADD_FAILURE() << "no memory for a test text";
  return first;
}

std::string LineString(const TextLine* line) {
  return std::string(reinterpret_cast<const char*>(line->text()) + 1,
                     static_cast<std::size_t>(LineLength(line)));
}

std::vector<std::string> ReadText(const TextLine* anyLine) {
  const TextLine* p = anyLine;
  while (p->prev() != nullptr) p = p->prev();
  std::vector<std::string> lines;
  for (; p != nullptr; p = p->next()) lines.push_back(LineString(p));
  return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) break;
    lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string CellsRow(const Cell* cells, std::size_t count, int row) {
  std::string s;
  const auto start = static_cast<std::size_t>(row - 1) * 80;
  for (std::size_t c = start; c < start + 80 && c < count; ++c)
    s.push_back(static_cast<char>(cells[c].ch));
  return s;
}

std::string ScreenRow(const EditorState& ed, int row) {
  return CellsRow(ed.screen.video.cells.data(), ed.screen.video.cells.size(), row);
}

TextLine* LineAt(TextLine* anyLine, int n) {
  TextLine* p = FirstLineOf(anyLine);
  for (int i = 1; i < n && p != nullptr; ++i) p = p->next();
  return p;
}

int LineIndex(const TextLine* line) {
  int n = 1;
  for (const TextLine* p = line->prev(); p != nullptr; p = p->prev()) ++n;
  return n;
}

bool ShowText(EditorState& ed, EditWindow* window, const std::vector<std::string>& lines) {
  TextLine* first = TryBuildText(ed, lines);
  if (first == nullptr) return false;
  if (!TextShared(ed.text, window)) FreeText(ed.text, window);
  window->topLine = first;
  window->curLine = first;
  window->cursorRow = 1;
  window->cursorCol = 1;
  window->lineNumber = 1;
  return true;
}

void ShareText(EditorState& ed, EditWindow* window, const EditWindow* source) {
  if (!TextShared(ed.text, window)) FreeText(ed.text, window);
  window->textId = source->textId;
  window->fileName = source->fileName;
  window->modified = source->modified;
  window->topLine = source->topLine;
  window->curLine = source->topLine;
  window->lineNumber = 0;  // counted when wanted
  window->cursorRow = 1;
  window->cursorCol = 1;
}

EditWindow* TestEditor::Split(int n) {
  EditWindow* w = WindowAt(ed.text, n);
  EditWindow* below = w->next;
  SplitWindow(ed.text, n);
  if (w->next == below) {
    ADD_FAILURE() << "window " << n << " did not split";
    return nullptr;
  }
  return w->next;
}

TestEditor::TestEditor(std::size_t heapBudget) : ed(console, nullptr, HeapOptions(heapBudget)) {
  StartParts(ed);
}

EditWindow* TestEditor::Start(const std::vector<std::string>& lines) {
  EditWindow* w = OpenOnlyWindow(ed);
  if (w == nullptr) return nullptr;
  if (!ShowText(ed, w, lines)) ADD_FAILURE() << "no memory for the start-up text";
  return w;
}

std::vector<std::string> TestEditor::Text() const {
  return ReadText(ed.text.CurrentWindow->topLine);
}

}  // namespace pellomar::test
