// Helpers for tests of anything built on the text store: texts made from
// strings and read back as strings, and the test editor with its start-up
// window on such a text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "support/Lines.h"
#include "support/TestEditor.h"

namespace pellomar::test {

// Options with this heap budget and nothing else changed.
EditorOptions HeapOptions(std::size_t heapBudget);

// A new text holding the lines (each at most 999 characters; an empty list
// gives one empty line); its first line. Lines get buffers as line storage
// sizes them for their length (for at least minCells cells). Fails the test
// when memory runs out.
TextLine* BuildText(EditorState& ed, const std::vector<std::string>& lines, int minCells = 0);
// The same, but nullptr (after the error box) when memory runs out.
TextLine* TryBuildText(EditorState& ed, const std::vector<std::string>& lines, int minCells = 0);
// The characters of the line up to its length.
std::string LineString(const TextLine* line);
// Every line of the text holding the line, in order.
std::vector<std::string> ReadText(const TextLine* anyLine);

// Line n (1-based) of the text holding the line; nullptr beyond its end.
TextLine* LineAt(TextLine* anyLine, int n);
// Number (1-based) of the line in its text.
int LineIndex(const TextLine* line);

// Gives the window the text instead of its own (which is freed unless
// shared), with the cursor on line 1, column 1; false (the window unchanged)
// when memory runs out.
bool ShowText(EditorState& ed, EditWindow* window, const std::vector<std::string>& lines);

// The window shows the source window's text from that window's top line,
// cursor on row 1, column 1 (its own text is freed unless shared), as the
// open command does (files/FileCommands.h) for the current window.
void ShareText(EditorState& ed, EditWindow* window, EditWindow* source);

// The test editor (support/TestEditor.h) with the heap budget, for tests
// that work on the text store itself; Start gives its start-up window a text.
struct TextStoreEditor {
  explicit TextStoreEditor(std::size_t heapBudget = 1 << 20);

  // The start-up window on the lines.
  EditWindow* Start(const std::vector<std::string>& lines = {""});
  // Splits window n and returns the new window below it.
  EditWindow* Split(int n);
  // One Esc waiting for the next error box.
  void ExpectErrorBox() { console.Feed({27}); }
  // The current window's text.
  std::vector<std::string> Text() const;

  pellomar::TestEditor editor;
  TestConsole& console = editor.console;
  EditorState& ed = editor.ed;
};

// The same as a test fixture.
struct TextStoreTest : ::testing::Test, TextStoreEditor {
  explicit TextStoreTest(std::size_t heapBudget = 1 << 20) : TextStoreEditor(heapBudget) {}
};

}  // namespace pellomar::test
