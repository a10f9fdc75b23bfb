/*
 * Builds lines of the text store from strings, reads them back, and wraps a TestEditor for tests
 * on the store. BuildText, ShowText and Start build through TryBuildText, which returns either a
 * complete linked text or null after freeing what it had made. A built text belongs to no window
 * until ShowText attaches it and puts the cursor at its start. Cells of a line count from 1, so
 * the characters begin at text() + 1.
 */
#include "support/TextFixture.h"

#include <algorithm>
#include <cstring>

#include "files/FileCommands.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar::test {

EditorOptions HeapOptions(std::size_t heapBudget) {
  EditorOptions options;
  options.heapBudget = heapBudget;
  return options;
}

TextLine* TryBuildText(EditorState& ed, const std::vector<std::string>& lines, int minCells) {
  std::vector<std::string> content = lines.empty() ? std::vector<std::string>{""} : lines;
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  for (const std::string& s : content) {
    TextLine* line = NewLine(ed.text, std::max(static_cast<int>(s.size()), minCells));
    if (line == nullptr) {
      while (first != nullptr) {
        // The successor is read first, since the line cannot be used once freed.
        TextLine* following = first->next();
        FreeLine(ed.text, first);
        first = following;
      }
      return nullptr;
    }
    std::memcpy(line->text() + 1, s.data(), s.size());
    if (last == nullptr) {
      // The first line has no neighbour to be inserted after, so its links are set by hand;
      // InsertLineAfter links the others.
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
  // The new text is built before the old one is freed, so a failure leaves the window as it was;
  // both must fit in the heap at once.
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

void ShareText(EditorState& ed, EditWindow* window, EditWindow* source) {
  // The editor's own ShareText acts on the current window, so the wanted window is made current
  // for the call and the former one restored.
  EditWindow* current = ed.text.CurrentWindow;
  ed.text.CurrentWindow = window;
  pellomar::ShareText(ed, source);
  ed.text.CurrentWindow = current;
}

EditWindow* TextStoreEditor::Split(int n) {
  EditWindow* w = WindowAt(ed.text, n);
  EditWindow* below = w->next;
  SplitWindow(ed.text, n);
  // Success is judged by the ring of windows: a split puts a new neighbour after w.
  if (w->next == below) {
    ADD_FAILURE() << "window " << n << " did not split";
    return nullptr;
  }
  return w->next;
}

TextStoreEditor::TextStoreEditor(std::size_t heapBudget)
    : editor({.options = HeapOptions(heapBudget)}) {}

EditWindow* TextStoreEditor::Start(const std::vector<std::string>& lines) {
  EditWindow* w = ed.text.CurrentWindow;
  if (!ShowText(ed, w, lines)) ADD_FAILURE() << "no memory for the start-up text";
  return w;
}

std::vector<std::string> TextStoreEditor::Text() const {
  return ReadText(ed.text.CurrentWindow->topLine);
}

}  // namespace pellomar::test
