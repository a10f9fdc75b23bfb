// An editor on the in-memory console with one window on a text given as
// lines, for the search and replace tests: texts in and out as strings, the
// commands run with typed keys, the text store checked after every command.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "platform/MemoryConsole.h"
#include "screen/Video.h"
#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

// A console whose user presses keys at a chosen moment: once every key fed
// before has been read, the keys given to PressLater arrive at the given
// count of further looks at the keyboard, and each group given to
// PressWhenWaiting when the editor next waits for a key. The prompt row shown
// at each wait is kept.
class LateKeyConsole : public MemoryConsole {
 public:
  void PressLater(const std::string& keys, int looks) {
    lateKeys_ = keys;
    looksLeft_ = looks;
  }
  void PressWhenWaiting(const std::string& keys) {
    if (!keys.empty()) waitingKeys_.push_back(keys);
  }
  void WaitForKey() override {
    promptsAtWaits.push_back(test::CellsRow(ShownCells().data(), ShownCells().size(), 2));
    if (PendingKeys() == 0 && !waitingKeys_.empty()) {
      Feed(waitingKeys_.front());
      waitingKeys_.pop_front();
    }
    MemoryConsole::WaitForKey();
  }
  std::vector<std::string> promptsAtWaits;  // row 2 as shown at each wait
  // With a screen to watch, the prompt row at each look at the keyboard is
  // kept whenever it differs from the one kept before, without its trailing
  // blanks.
  const VideoState* watch = nullptr;
  std::vector<std::string> promptsSeen;
  bool KeyPressed() override {
    if (watch != nullptr) {
      std::string row = test::CellsRow(watch->cells.data(), watch->cells.size(), watch->PromptRow);
      row.erase(row.find_last_not_of(' ') + 1);
      if (promptsSeen.empty() || promptsSeen.back() != row) promptsSeen.push_back(row);
    }
    if (!lateKeys_.empty() && PendingKeys() == 0 && --looksLeft_ <= 0) {
      Feed(lateKeys_);
      lateKeys_.clear();
    }
    return MemoryConsole::KeyPressed();
  }

 private:
  std::string lateKeys_;
  int looksLeft_ = 0;
  std::deque<std::string> waitingKeys_;
};

class SearchFixture : public ::testing::Test {
 protected:
  LateKeyConsole console;
  EditorState ed{console, nullptr, test::HeapOptions(std::size_t{64} << 20)};
  EditWindow* w = nullptr;
  bool exhausted = false;  // the command waited for a key the test did not give

  SearchFixture() {
    test::StartParts(ed);
    w = test::OpenOnlyWindow(ed);
    ed.text.WindowCount = 1;
  }

  // The text, lines separated by '\n', each line in a buffer of its exact
  // size as a file read gives it; the cursor on line 1, column 1.
  void SetText(const std::string& text) {
    TextLine* old = w->topLine;
    ed.text.ExactLineBuffers = true;
    TextLine* first = test::BuildText(ed, test::SplitLines(text), 1);
    ed.text.ExactLineBuffers = false;
    w->topLine = first;
    w->curLine = first;
    w->cursorRow = 1;
    w->cursorCol = 1;
    w->lineNumber = 1;
    FreeLine(ed.text, old);
    ForgetText(ed.text, w->textId);
  }

  // The text as lines separated by '\n', each up to its last non-blank.
  std::string Text() const { return test::JoinLines(test::ReadText(w->topLine)); }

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

  std::string PromptRow() { return test::ScreenRow(ed, ed.screen.video.PromptRow); }

  // The keys that answer the search text and options prompts.
  static std::string Answers(const std::string& text, const std::string& options) {
    return text + kEnter + options + kEnter;
  }
};

}  // namespace pellomar
