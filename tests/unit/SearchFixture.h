// The test editor for the search and replace tests, which run the commands
// themselves: one window on a text given as lines, texts in and out as
// strings, the text store checked after every command.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "input/Keyboard.h"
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

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

// The test editor's console under the names of these tests: keys the user
// presses at a chosen moment (once every key fed before has been read, at the
// given count of further looks at the keyboard; or each group when the
// editor next waits for a key), and the prompt row shown at each wait.
struct LateKeyConsole {
  void PressLater(const std::string& keys, int looks) { console.FeedLater(keys, looks); }
  void PressWhenWaiting(const std::string& keys) {
    if (!keys.empty()) console.FeedWhenWaiting(keys);
  }
  void Feed(const std::string& keys) { console.Feed(keys); }

  TestConsole& console;
  const std::vector<std::string>& promptsAtWaits = console.PromptsAtWaits();
};

class SearchFixture : public ::testing::Test {
 protected:
  TestEditor t{{.options = test::HeapOptions(std::size_t{64} << 20), .recordPrompts = true}};
  LateKeyConsole console{t.console};
  EditorState& ed = t.ed;
  EditWindow* w = ed.text.CurrentWindow;
  bool exhausted = false;  // the command waited for a key the test did not give

  // The text, lines separated by '\n', each line in a buffer of its exact
  // size as a file read gives it; the cursor on line 1, column 1.
  void SetText(const std::string& text) {
    TextPicture picture;
    picture.lines = test::SplitLines(text);
    ed.text.ExactLineBuffers = true;
    PutText(ed, w, picture);
    ed.text.ExactLineBuffers = false;
  }

  // The text as lines separated by '\n', each up to its last non-blank.
  std::string Text() const { return test::JoinLines(TakeText(ed, w).lines); }

  TextLine* Line(int n) const { return test::LineAt(w->topLine, n); }

  int LineNumberOf(const TextLine* target) const {
    int n = 1;
    for (const TextLine* line = FirstLineOf(w->topLine); line != nullptr;
         line = line->next(), ++n) {
      if (line == target) return n;
    }
    return 0;
  }

  // The cursor on line n (which must show in the window with line 1 on top).
  void SetCursor(int n, int col) {
    w->curLine = Line(n);
    w->cursorRow = n;
    w->lineNumber = n;
    w->cursorCol = col;
  }

  void SetBlock(int beginLine, int beginCol, int endLine, int endCol) {
    ed.text.Block.begin = TextPosition{Line(beginLine), beginCol};
    ed.text.Block.end = TextPosition{Line(endLine), endCol};
    ed.text.BlockHidden = false;
  }

  // Types the keys and runs the command as the dispatcher would, then checks
  // the text store; the keys of waiting are pressed once the command waits
  // for one (the Esc of an error box, the key that ends a shown match). The
  // result is the message on the prompt line when an error box was shown,
  // else "".
  std::string Run(void (*command)(EditorState&), const std::string& keys,
                  const std::string& waiting = "") {
    console.Feed(keys);
    console.PressWhenWaiting(waiting);
    ed.input.AbortRequested = false;
    ed.input.ErrorShown = false;
    exhausted = false;
    try {
      command(ed);
    } catch (const InputExhausted&) {
      exhausted = true;
    }
    ed.input.AbortArmed = false;
    std::string shown;
    if (ed.input.ErrorShown) shown = PromptRow();
    ed.input.AbortRequested = false;
    ed.input.ErrorShown = false;
    EXPECT_EQ(CheckTextStore(ed.text), "");
    return shown;
  }

  // Forgets the keys left in the typeahead buffer.
  void DropKeys() { ed.input.typeahead.readIndex = ed.input.typeahead.writeIndex; }

  std::string PromptRow() { return t.PromptRow(); }

  // The prompt row as drawn at each look at the keyboard and each frame
  // shown since WatchPrompts, whenever it changed, without trailing blanks.
  void WatchPrompts() { t.console.ForgetPromptsShown(); }
  std::vector<std::string> PromptsSeen() const {
    std::vector<std::string> seen;
    for (std::string row : t.console.PromptsShown()) {
      row.erase(row.find_last_not_of(' ') + 1);
      if (seen.empty() || seen.back() != row) seen.push_back(row);
    }
    return seen;
  }

  // The keys that answer the search text and options prompts.
  static std::string Answers(const std::string& text, const std::string& options) {
    return text + kEnter + options + kEnter;
  }
};

}  // namespace pellomar
