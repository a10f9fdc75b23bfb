#include "support/TextFixture.h"

#include <cstring>

#include "input/Keyboard.h"
#include "screen/Video.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar::test {

TextLine* TryBuildText(EditorState& ed, const std::vector<std::string>& lines) {
  std::vector<std::string> content = lines.empty() ? std::vector<std::string>{""} : lines;
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  for (const std::string& s : content) {
    TextLine* line = NewLine(ed, static_cast<int>(s.size()));
    if (line == nullptr) {
      while (first != nullptr) {
        TextLine* following = first->next();
        FreeLine(ed, first);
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
      InsertLineAfter(last, line);
    }
    last = line;
  }
  return first;
}

TextLine* BuildText(EditorState& ed, const std::vector<std::string>& lines) {
  TextLine* first = TryBuildText(ed, lines);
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
  if (!TextShared(ed, window)) FreeText(ed, window);
  window->topLine = first;
  window->curLine = first;
  window->cursorRow = 1;
  window->cursorCol = 1;
  return true;
}

void ShareText(EditorState& ed, EditWindow* window, const EditWindow* source) {
  if (!TextShared(ed, window)) FreeText(ed, window);
  window->textId = source->textId;
  window->fileName = source->fileName;
  window->modified = source->modified;
  window->topLine = source->topLine;
  window->curLine = source->topLine;
  window->cursorRow = 1;
  window->cursorCol = 1;
}

EditWindow* TestEditor::Split(int n) {
  EditWindow* w = WindowAt(ed, n);
  EditWindow* below = w->next;
  SplitWindow(ed, n);
  if (w->next == below) {
    ADD_FAILURE() << "window " << n << " did not split";
    return nullptr;
  }
  return w->next;
}

EditorOptions TestEditor::Options(std::size_t heapBudget) {
  EditorOptions options;
  options.heapBudget = heapBudget;
  return options;
}

TestEditor::TestEditor(std::size_t heapBudget) : ed(console, nullptr, Options(heapBudget)) {
  VideoStartUp(ed);
  KeyboardStartUp(ed);
  LineStorageStartUp(ed);
}

EditWindow* TestEditor::Start(const std::vector<std::string>& lines) {
  EditWindow* w = OpenWindow(ed, ed.video.WindowAreaTop, ed.video.WindowAreaHeight, 1, 1, "NONAME");
  if (w == nullptr) return nullptr;
  w->next = w;
  w->prev = w;
  ed.FirstWindow = w;
  ed.CurrentWindow = w;
  if (!ShowText(ed, w, lines)) ADD_FAILURE() << "no memory for the start-up text";
  return w;
}

std::vector<std::string> TestEditor::Text() const {
  return ReadText(ed.CurrentWindow->topLine);
}

}  // namespace pellomar::test
