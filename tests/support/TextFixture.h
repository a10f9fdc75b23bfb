// Helpers for tests of anything built on the text store: texts made from
// strings and read back as strings, and an editor with one window on such a
// text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EditorState.h"
#include "platform/MemoryConsole.h"

namespace pellomar::test {

// A new text holding the lines (each at most 999 characters; an empty list
// gives one empty line); its first line. Lines get buffers as line storage
// sizes them for their length. Fails the test when memory runs out.
TextLine* BuildText(EditorState& ed, const std::vector<std::string>& lines);
// The same, but nullptr (after the error box) when memory runs out.
TextLine* TryBuildText(EditorState& ed, const std::vector<std::string>& lines);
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
// cursor on row 1, column 1 (its own text is freed unless shared).
void ShareText(EditorState& ed, EditWindow* window, const EditWindow* source);

// An editor on an in-memory console with its video, keyboard and line
// storage started; Start opens the start-up window on a text.
struct TestEditor {
  explicit TestEditor(std::size_t heapBudget = 1 << 20);
  static EditorOptions Options(std::size_t heapBudget);

  // Opens the start-up window on the lines.
  EditWindow* Start(const std::vector<std::string>& lines = {""});
  // Splits window n and returns the new window below it.
  EditWindow* Split(int n);
  // One Esc waiting for the next error box.
  void ExpectErrorBox() { console.Feed({27}); }
  // The current window's text.
  std::vector<std::string> Text() const;

  MemoryConsole console;
  EditorState ed;
};

// The same as a test fixture.
struct TextStoreTest : ::testing::Test, TestEditor {
  explicit TextStoreTest(std::size_t heapBudget = 1 << 20) : TestEditor(heapBudget) {}
};

}  // namespace pellomar::test
