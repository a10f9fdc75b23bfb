// An editor for tests of the file commands: it runs in a scratch directory
// (the current directory while the test runs) on file services that fail on
// request, and is driven by keys through its main loop.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/Startup.h"
#include "editor/EditorState.h"
#include "platform/MemoryConsole.h"
#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"
#include "support/TextFixture.h"

namespace pellomar::test {

// Keys of the default key table.
inline const std::string kOpenKeys = "\x0f\x01";
inline const std::string kF6 = std::string("\0@", 2);      // save
inline const std::string kF7 = std::string("\0A", 2);      // read a file into the text
inline const std::string kF10 = std::string("\0D", 2);     // close
inline const std::string kAltF6 = std::string("\0m", 2);   // save and close
inline const std::string kCtrlF6 = std::string("\0c", 2);  // write to
inline const std::string kWriteBlockKeys = "\x0b\x17";
inline const std::string kEsc = "\x1b";

// A console whose keys come in groups: the next group reaches the keyboard
// only once the editor has taken every key before it and waits for another
// (an error box waits for Esc this way, after it has dropped the keys typed
// ahead).
class StagedConsole : public MemoryConsole {
 public:
  void Stage(const std::string& keys) {
    if (!keys.empty()) FeedWhenWaiting(keys);
  }
  // The next group is typed now (the editor is idle); false when none is left.
  bool ReleaseGroup() {
    if (!KeysForAWait()) return false;
    MemoryConsole::WaitForKey();
    return true;
  }
  void Present(const Frame& frame) override {
    MemoryConsole::Present(frame);
    std::string row =
        CellsRow(frame.cells, static_cast<std::size_t>(frame.rows * frame.columns), 2);
    if (shownPrompts.empty() || shownPrompts.back() != row) shownPrompts.push_back(row);
  }
  // Every prompt row the console was given to show, in order.
  std::vector<std::string> shownPrompts;
};

class FileEditorTest : public ::testing::Test {
 protected:
  explicit FileEditorTest(std::size_t heapBudget = 64u << 20)
      : ed(console, &files, Options(heapBudget)) {
    char here[4096];
    if (::getcwd(here, sizeof here) != nullptr) previous_ = here;
    EXPECT_EQ(::chdir(dir.path().c_str()), 0);
  }
  ~FileEditorTest() override {
    if (!previous_.empty()) (void)::chdir(previous_.c_str());
  }

  static EditorOptions Options(std::size_t heapBudget) { return HeapOptions(heapBudget); }

  // Starts the editor with the command-line words and runs it until it waits
  // for a key that is not there. Each later group of keys is typed when the
  // editor waits for a key (so an Esc can answer an error box).
  void Start(const std::vector<std::string>& args, const std::vector<std::string>& later = {}) {
    ASSERT_TRUE(StartUp(ed, args));
    for (const std::string& keys : later) console.Stage(keys);
    Run();
  }
  // Types the keys, then each later group when the editor waits, and runs
  // until the editor waits with no keys left or ends.
  void Keys(const std::string& keys, const std::vector<std::string>& later = {}) {
    console.Feed(keys);
    for (const std::string& group : later) console.Stage(group);
    Run();
  }
  void Run() {
    try {
      while (!ed.QuitRequested) {
        if (!MainLoopStep(ed) && !console.ReleaseGroup()) break;
      }
    } catch (const InputExhausted&) {
    }
  }

  // The characters of every line of the current window's text (up to their
  // lengths).
  std::vector<std::string> Text() const { return ReadText(ed.text.CurrentWindow->curLine); }
  // The characters of the prompt row as shown.
  std::string PromptRow() const { return ScreenRow(ed, 2); }
  // Whether the prompt row showed the text at some time.
  bool Showed(const std::string& text) const {
    for (const std::string& row : console.shownPrompts) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  ScratchDirectory dir;
  StagedConsole console;
  FaultyFiles files;
  EditorState ed;

 private:
  std::string previous_;
};

}  // namespace pellomar::test
