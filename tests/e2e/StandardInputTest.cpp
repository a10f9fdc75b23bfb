// `printf 'a\nb\n' | pellomar -`: standard input is the text, the keys come
// from the terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

TEST(StandardInput, APipeIsTheTextAndTheKeysComeFromTheTerminal) {
  SessionOptions options;
  options.binary = "sh";
  TmuxSession s({"-c", "printf 'a\\nb\\n' | \"$0\" -", EditorBinary()}, options);
  ASSERT_TRUE(s.WaitForRowText(4, 1, "b ")) << s.Dump();
  EXPECT_EQ(s.Row(3).substr(0, 2), "a ");
  EXPECT_NE(s.Row(23).find("NONAME"), std::string::npos) << s.Dump();
  // Modified from the start: closing it asks.
  s.SendKeys({"F10"});
  ASSERT_TRUE(s.WaitForText("File modified. Save it? (Y/N)")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
    return screen[1].find("Save it?") == std::string::npos;
  })) << s.Dump();
  s.SendText("x");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "xa ")) << s.Dump();
  // A new text of no file: F6 asks for a name.
  s.SendKeys({"F6"});
  ASSERT_TRUE(s.WaitForText("File Name to Write to:")) << s.Dump();
  s.SendText("out.txt");
  s.SendKeys({"Enter"});
  EXPECT_TRUE(WaitForContents(s.WorkDir() + "/out.txt", "xa\nb\n")) << s.Dump();
  s.SendKeys({"F10"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
