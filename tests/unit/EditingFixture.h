// The test editor for the tests of the editing commands, which call the
// commands themselves: one window on a text given as lines in the text
// notation (support/TextNotation.h), and the same notation to read the text
// back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GotoMarkers.h"
#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "screen/Background.h"
#include "screen/Video.h"
#include "support/Lines.h"
#include "support/TestEditor.h"
#include "support/TextFixture.h"
#include "support/TextNotation.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

using Text = std::vector<std::string>;

struct EditingFixture : ::testing::Test {
  // Keys that arrive only once the editor waits for a key with none left
  // (say, the Esc for an error box that drops the keys typed ahead) are given
  // with console.FeedWhenWaiting.
  TestEditor t{{.options = test::HeapOptions(1 << 22)}};
  TestConsole& console = t.console;
  EditorState& ed = t.ed;

  EditWindow* W() { return ed.text.CurrentWindow; }

  // Replaces the current window's text by the lines, written in the text
  // notation (support/TextNotation.h); the window's top line is the first
  // line (or line topIndex + 1), and the snapshot of the cursor line is taken
  // as after a command that arrived there. A block shows its flags.
  void Load(const Text& lines, int topIndex = 0) {
    ed.text.Block = BlockMarks{};
    PutText(ed, W(), ParseText(test::JoinLines(lines)));
    if (topIndex > 0) {
      W()->topLine = LineAt(topIndex);
      FitCursorRows(ed.text);
    }
    MarkBlock();
    TakeSnapshot(ed.text);
  }

  // Sets BlockFlag from begin to end: the redisplay's own step.
  void MarkBlock() { UpdateBlockFlags(ed.screen); }

  // Sets marker n at the position with the marker command.
  void SetMarker(int n, TextLine* line, int col) {
    EditWindow* w = W();
    TextPosition cursor{w->curLine, w->cursorCol};
    w->curLine = line;
    w->cursorCol = col;
    pellomar::SetMarker(ed, n);
    w->curLine = cursor.line;
    w->cursorCol = cursor.col;
  }

  TextLine* LineAt(int index) { return test::LineAt(W()->topLine, index + 1); }

  static std::string Cells(const TextLine* line) { return test::LineString(line); }

  // The text of the current window in the notation of Load (its one form).
  Text Dump() { return test::SplitLines(FormatText(TakeText(ed, W()))); }

  std::string Row(int row) { return t.Row(row); }
  std::string PromptRow() { return Row(ed.screen.video.PromptRow); }

  void ExpectConsistent() { EXPECT_EQ(CheckTextStore(ed.text), ""); }
};

}  // namespace pellomar
