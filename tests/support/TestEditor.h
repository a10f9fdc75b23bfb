// A whole editor on the in-memory console, in one line of a test.
//
//   TestEditor t;                       // started as the program starts
//   t.SetText("ab{|}c");                // the window's text before the keys
//   t.Type("<Ins>xy");                  // keys, run until the editor is idle
//   EXPECT_EQ(t.Text(), "abxy{|}");
//
// Every command is followed by the text-store check; a broken invariant fails
// the Type() that caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "platform/MemoryConsole.h"
#include "support/NotationError.h"

namespace pellomar {

struct TestEditorSetup {
  int rows = 25;
  bool colour = true;
  int columns = 80;
  // The locale is UTF-8 (MemoryConsole::SetUtf8Locale), from the start.
  bool utf8Locale = false;
  // Installation-area overrides and the heap budget (0 here means a small
  // budget for tests, not the program's default).
  EditorOptions options = {};
  // New texts take the line ends options.port gives them; otherwise they
  // are CR LF texts, the ground of the tests that are about something else.
  bool portNewTextEnds = false;
  // The working directory for the editor's life ("" = the test's own).
  std::string workDir = {};
  // The command line after the program name: file names.
  std::vector<std::string> args = {};
  // The file services; null = the real POSIX ones.
  FileServices* files = nullptr;
  // Keys in key notation for every wait that finds none, from the start
  // (TestEditor::Otherwise).
  std::string otherwise = {};
  // Built but not started: the test calls Start() (say, once the files it
  // opens are in place).
  bool startLater = false;
  // The console keeps the prompt rows the editor shows (TestConsole::
  // RecordPrompts, TestEditor::Showed).
  bool recordPrompts = false;
};

// The in-memory console of the test editor. It can answer every wait: keys
// given whenever the editor waits for a key with none left and none held back
// for a wait, as a user who answers every error box and prompt the same way
// would (an error box throws away the keys typed ahead of it). It can have a
// key arrive at a chosen moment, and keep the prompt rows the editor shows.
class TestConsole : public MemoryConsole {
 public:
  using MemoryConsole::MemoryConsole;
  // "" = none: a wait with nothing left ends the run (TestEditor::Waiting).
  // With atMost, only that many waits from now on are answered; the next one
  // ends the run as if there were no answer (a command that keeps waiting
  // after so many is stuck).
  void Otherwise(const std::string& bytes, int atMost = 0) {
    otherwise_ = bytes;
    answersLeft_ = atMost > 0 ? atMost : -1;
  }
  // How many waits were answered with those keys (the error boxes closed).
  int Answered() const { return answered_; }

  // The keys arrive at the first look at the keyboard at which the condition
  // holds (say, once some rows have been drawn).
  void FeedWhen(std::function<bool()> condition, const std::string& bytes);

  // From now on the prompt row (row 2) is kept: as the editor has drawn it,
  // at each look at the keyboard and each frame shown, whenever it differs
  // from the one kept before (PromptsShown); and as shown at each wait for a
  // key (PromptsAtWaits). The screen is the editor's video memory.
  void RecordPrompts(const VideoState& screen) { screen_ = &screen; }
  const std::vector<std::string>& PromptsShown() const { return promptsShown_; }
  const std::vector<std::string>& PromptsAtWaits() const { return promptsAtWaits_; }
  void ForgetPromptsShown() { promptsShown_.clear(); }

  bool KeyPressed() override;
  void WaitForKey() override;
  void Present(const Frame& frame) override;

 private:
  void KeepPromptRow();

  std::string otherwise_;
  int answered_ = 0;
  int answersLeft_ = -1;  // < 0: no limit
  std::function<bool()> arrivesWhen_;
  std::string arriving_;
  const VideoState* screen_ = nullptr;  // set while prompts are recorded
  std::vector<std::string> promptsShown_;
  std::vector<std::string> promptsAtWaits_;
};

class TestEditor {
  std::shared_ptr<FileServices> ownFiles_;  // first: ed is built with it

 public:
  TestEditor() : TestEditor(TestEditorSetup{}) {}
  explicit TestEditor(const TestEditorSetup& setup);
  ~TestEditor();
  TestEditor(const TestEditor&) = delete;
  TestEditor& operator=(const TestEditor&) = delete;

  // With .startLater: runs the start-up with these command-line words and
  // the main loop until idle, as the constructor does otherwise. The keys
  // (as for Type) are given from the start-up on: "<Wait><Esc>" closes an
  // error box the start-up shows.
  void Start(const std::vector<std::string>& args, const std::string& keys = "");

  // Feeds the keys of a notation (support/KeyNotation.h) and runs the main
  // loop until they are all taken and the redisplay has caught up, or the
  // editor waits for a key inside a command (see Waiting()). The keys of an
  // answer to a prompt belong in the same call as the command that asks.
  // All keys are typed ahead at once unless "<Wait>" parts them: the keys
  // after it are typed only when the editor has taken those before it and
  // waits for more (as a user answers what the screen shows).
  void Type(const std::string& notation);
  void TypeBytes(const std::string& bytes);
  // Runs the main loop until idle without feeding keys.
  void Settle();
  // Feeds the keys as Type does but runs nothing: for a test that calls a
  // command itself.
  void Feed(const std::string& notation);

  // The text of a window in the text notation (support/TextNotation.h);
  // window 0 is the current one, 1 the top one, 2 the next and so on.
  std::string Text(int window = 0) const;
  // Replaces the current window's text; cursorRow as for PutText.
  void SetText(const std::string& notation, int cursorRow = 0);

  // Screen row n (1-based) as its characters (80 unless the screen is
  // wider), and one cell's attribute.
  std::string Row(int row) const;
  uint8_t Attr(int row, int col) const;
  std::string PromptRow() const;
  // With .recordPrompts: the prompt row showed the text at some time.
  bool Showed(const std::string& text) const;
  // The status line of a window (numbered as for Text).
  std::string Status(int window = 0) const;

  // The editor stopped inside a command waiting for a key that was not given.
  bool Waiting() const { return waiting_; }
  bool Started() const { return started_; }
  EditWindow* Window(int window = 0) const;

  // Keys in key notation given to every wait that has no key left and none
  // held back by <Wait> (TestConsole::Otherwise).
  void Otherwise(const std::string& notation);

  TestConsole console;
  EditorState ed;

 private:
  void RunUntilIdle(const std::string& what);
  void CheckStore(const std::string& when);

  std::string oldDir_;
  bool startTried_ = false;
  bool started_ = false;
  bool waiting_ = false;
  long commands_ = 0;
  std::string violation_;  // the first broken invariant seen after a command
};

}  // namespace pellomar
