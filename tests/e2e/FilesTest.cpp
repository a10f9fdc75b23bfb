// Files in a real terminal: two names open two windows, F6 saves (keeping
// the old file as NAME.BAK from the second save on), F10 asks about a
// modified text.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// Runs the editor on real files in a temporary folder and compares the bytes on disk with what was
// typed. The fixture writes a.txt and b.txt, and In() makes their folder the working directory, so
// the tests can pass bare names. The editor is a separate process, so a test waits for a text on
// the screen before it types, and polls the disk after a save.
std::string Contents(const std::string& path) {
  return ReadFileText(path);
}

void Put(const std::string& path, const std::string& text) {
  WriteFileText(path, text);
}

// Waits until the file holds the text.
bool WaitForContents(const std::string& path, const std::string& text) {
  // 250 tries 20 ms apart give the editor about five seconds. A file caught half written just
  // fails to match and is read again.
  for (int i = 0; i < 250; ++i) {
    if (Contents(path) == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct FilesTest : ::testing::Test {
  FilesTest() {
    Put(dir.path + "/a.txt", "alpha\r\n");
    Put(dir.path + "/b.txt", "beta\n");
  }
  SessionOptions In() {
    SessionOptions options;
    options.workDir = dir.path;
    return options;
  }
  // Built before the constructor's body writes into it, and removed only after the test body's
  // session is gone. Each test gets a fresh folder, as GoogleTest makes a new fixture for each.
  TempDir dir;
};

TEST_F(FilesTest, TwoNamesShowTwoWindows) {
  TmuxSession s({"a.txt", "b.txt"}, In());
  ASSERT_TRUE(s.WaitForText("beta")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("alpha")) << s.Dump();
  EXPECT_TRUE(s.WaitForText("a.txt")) << s.Dump();
  EXPECT_TRUE(s.WaitForText("b.txt")) << s.Dump();
}

TEST_F(FilesTest, F6SavesAndTheSecondSaveKeepsABackup) {
  TmuxSession s({"b.txt"}, In());
  ASSERT_TRUE(s.WaitForText("beta")) << s.Dump();
  s.SendText("x");
  s.SendKeys({"F6"});
  ASSERT_TRUE(WaitForContents(dir.path + "/b.txt", "xbeta\n")) << s.Dump();
  s.SendText("y");
  s.SendKeys({"F6"});
  ASSERT_TRUE(WaitForContents(dir.path + "/b.txt", "xybeta\n")) << s.Dump();
  // The backup holds the text of the first save, and .BAK replaces .txt. It is read once without
  // polling, so it must be in place before b.txt shows the new text.
  EXPECT_EQ(Contents(dir.path + "/b.BAK"), "xbeta\n");
}

TEST_F(FilesTest, F10AsksAboutAModifiedText) {
  TmuxSession s({"a.txt", "b.txt"}, In());
  ASSERT_TRUE(s.WaitForText("beta")) << s.Dump();
  s.SendText("z");
  s.SendKeys({"F10"});
  ASSERT_TRUE(s.WaitForText("b.txt File modified. Save it? (Y/N)")) << s.Dump();
  s.SendKeys({"Escape"});  // the window stays
  ASSERT_TRUE(s.WaitForText("zbeta")) << s.Dump();
  s.SendKeys({"F10"});
  ASSERT_TRUE(s.WaitForText("File modified. Save it? (Y/N)")) << s.Dump();
  s.SendText("y");
  ASSERT_TRUE(WaitForContents(dir.path + "/b.txt", "zbeta\n")) << s.Dump();
  // The other window is left; closing it, unchanged, ends the editor.
  ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
    // The saved file alone does not prove that the window has closed. Once no row shows "zbeta",
    // the next F10 goes to a.txt.
    for (const std::string& row : screen) {
      if (row.find("zbeta") != std::string::npos) return false;
    }
    return true;
  })) << s.Dump();
  s.SendKeys({"F10"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_EQ(Contents(dir.path + "/a.txt"), "alpha\r\n");
}

TEST_F(FilesTest, F10AnsweredNoLeavesTheFile) {
  TmuxSession s({"b.txt"}, In());
  ASSERT_TRUE(s.WaitForText("beta")) << s.Dump();
  s.SendText("q");
  s.SendKeys({"F10"});
  ASSERT_TRUE(s.WaitForText("File modified. Save it? (Y/N)")) << s.Dump();
  s.SendText("n");
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_EQ(Contents(dir.path + "/b.txt"), "beta\n");
}

}  // namespace
}  // namespace pellomar::e2e
