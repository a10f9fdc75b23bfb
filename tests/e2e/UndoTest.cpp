// Undo in a real terminal: a replace of every occurrence taken back with
// Alt-Z and saved leaves the file as it was; Alt-Y makes the replace again.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

TEST(Undo, ReplaceAllUndoneAndSavedLeavesTheFileUnchanged) {
  TempDir dir;
  const std::string original = "the tree\r\nseen here\r\n\r\nend\r\n\x1a";
  Put(dir.path + "/t.txt", original);
  SessionOptions options = SessionOptions().Binary(FullEditorBinary());
  options.workDir = dir.path;
  TmuxSession s({"t.txt"}, options);
  ASSERT_TRUE(s.WaitForRowText(3, 1, "the tree ")) << s.Dump();
  s.SendKeys({"C-q", "a"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Search for: ")) << s.Dump();
  s.SendText("e");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Replace with: ")) << s.Dump();
  s.SendText("ee");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Options (UWBGLN): ")) << s.Dump();
  s.SendText("gn");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "thee treeee ")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(4, 1, "seeeen heeree ")) << s.Dump();

  s.SendKeys({"M-z"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "the tree ")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(4, 1, "seen here ")) << s.Dump();
  s.SendKeys({"F6"});
  EXPECT_TRUE(WaitForContents(dir.path + "/t.txt", original)) << s.Dump();

  s.SendKeys({"M-y"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "thee treeee ")) << s.Dump();
  s.SendKeys({"F6"});
  EXPECT_TRUE(
      WaitForContents(dir.path + "/t.txt", "thee treeee\r\nseeeen heeree\r\n\r\neend\r\n\x1a"))
      << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
