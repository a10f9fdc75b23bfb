// The test editor for tests of the file commands: it runs in a scratch
// directory (its working directory while the test runs) on file services that
// fail on request, keeps every prompt row it shows, and is started by the test
// once the files it opens are in place.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"
#include "support/TextNotation.h"

namespace pellomar::test {

class FileEditorTest : public ::testing::Test {
 protected:
  explicit FileEditorTest(std::size_t heapBudget = 64u << 20) : t(Setup(heapBudget)) {}

  // A test editor like the fixture's own (for a test that needs a fresh one).
  TestEditorSetup Setup(std::size_t heapBudget = 64u << 20) {
    TestEditorSetup setup{
        .workDir = dir.path(), .files = &files, .startLater = true, .recordPrompts = true};
    setup.options.heapBudget = heapBudget;
    return setup;
  }

  // The characters of every line of the current window's text (up to their
  // lengths).
  std::vector<std::string> Text() const { return TakeText(ed, ed.text.CurrentWindow).lines; }

  ScratchDirectory dir;
  FaultyFiles files;
  TestEditor t;
  EditorState& ed = t.ed;
  TestConsole& console = t.console;
};

}  // namespace pellomar::test
