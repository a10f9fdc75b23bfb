// The block in a real terminal: F5 and Alt-F5 mark it and it shows in the
// block colours, F2 copies it, Ctrl-K Ctrl-V moves it, F3 deletes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/Tmux.h"
#include "e2e/ToolCopy.h"

namespace pellomar::e2e {
namespace {

// The columns (1-based) of row 3 that show in the block's colours, among the
// first n.
std::string BlockColumns(TmuxSession& s, int n) {
  const CellColour text{0, 7};  // the text: black on grey
  std::vector<CellColour> row = s.RowColours(3);
  std::string shown;
  for (int c = 1; c <= n && c <= static_cast<int>(row.size()); ++c) {
    if (row[static_cast<std::size_t>(c - 1)] != text) shown += std::to_string(c) + " ";
  }
  return shown;
}

bool WaitForBlockColumns(TmuxSession& s, int n, const std::string& expected) {
  return s.WaitUntil(
      [&](const std::vector<std::string>&) { return BlockColumns(s, n) == expected; });
}

TEST(Block, MarkCopyMoveAndDelete) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abcdef");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abcdef ")) << s.Dump();

  // Mark b and c.
  s.SendKeys({"Home", "Right", "F5", "Right", "Right", "M-F5"});
  ASSERT_TRUE(WaitForBlockColumns(s, 10, "2 3 ")) << BlockColumns(s, 10) << "\n" << s.Dump();
  const CellColour block{7, 0};  // grey on black
  EXPECT_EQ(s.RowColours(3)[1], block);
  EXPECT_EQ(s.RowColours(3)[2], block);

  // Copy them to the cursor, just after the block: the copy is the block.
  s.SendKeys({"F2"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abcbcdef ")) << s.Dump();
  ASSERT_TRUE(WaitForBlockColumns(s, 10, "4 5 ")) << BlockColumns(s, 10) << "\n" << s.Dump();
  EXPECT_EQ(s.Cursor(), std::make_pair(4, 3));

  // Move the copy to the end of the line.
  s.SendKeys({"End", "C-k", "C-v"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abcdefbc ")) << s.Dump();
  ASSERT_TRUE(WaitForBlockColumns(s, 10, "7 8 ")) << BlockColumns(s, 10) << "\n" << s.Dump();
  EXPECT_EQ(s.Cursor(), std::make_pair(7, 3));

  // Delete it: no block is left.
  s.SendKeys({"F3"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abcdef  ")) << s.Dump();
  ASSERT_TRUE(WaitForBlockColumns(s, 10, "")) << BlockColumns(s, 10) << "\n" << s.Dump();
  EXPECT_EQ(s.Cursor(), std::make_pair(7, 3));
}

// A copy of the editor whose key table also has Alt-N for the next window.
std::string WithNextWindowKey(const std::string& dir) {
  return ToolCopy(dir, {"bind", "next window", "Alt-N"}, "pellomar-next-window");
}

TEST(Block, MovesLinesFromAnotherWindowsFile) {
  TempDir dir;
  std::string binary = WithNextWindowKey(dir.path);
  ASSERT_FALSE(binary.empty());
  const std::string one = "first\r\nsecond\r\nthird\r\n";
  const std::string two = "top\r\nbottom\r\n";
  WriteFileBytes(dir.path + "/ONE.TXT", std::vector<uint8_t>(one.begin(), one.end()), false);
  WriteFileBytes(dir.path + "/TWO.TXT", std::vector<uint8_t>(two.begin(), two.end()), false);
  SessionOptions options = SessionOptions().Binary(binary);
  options.workDir = dir.path;
  TmuxSession s({"ONE.TXT", "TWO.TXT"}, options);
  ASSERT_TRUE(s.WaitForText("TWO.TXT")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("bottom")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(2, 1, std::string(80, ' '))) << s.Dump();
  // Mark the second line of ONE.TXT (the upper window) as the block.
  s.SendKeys({"M-n", "Down", "Home", "F5", "Down", "M-F5"});
  ASSERT_TRUE(s.WaitUntil([&](const std::vector<std::string>&) {
    return s.RowColours(4)[0] == CellColour{7, 0};
  })) << s.Dump();
  // Move it to the cursor in TWO.TXT, before its second line.
  s.SendKeys({"M-n", "Down", "Home", "C-k", "C-v"});
  ASSERT_TRUE(s.WaitForRowText(15, 1, "second ")) << s.Dump();
  std::vector<std::string> screen = s.Screen();
  EXPECT_EQ(screen[2].substr(0, 6), "first ");
  EXPECT_EQ(screen[3].substr(0, 6), "third ");
  EXPECT_EQ(screen[4].substr(0, 6), "      ");
  EXPECT_EQ(screen[13].substr(0, 4), "top ");
  EXPECT_EQ(screen[15].substr(0, 7), "bottom ");
  EXPECT_EQ(s.RowColours(15)[0], (CellColour{7, 0}));
  EXPECT_EQ(s.Cursor(), std::make_pair(1, 15));
  // ONE.TXT lost a line: closing its window asks whether to save it.
  s.SendKeys({"M-n", "F10"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " ONE.TXT")) << s.Dump();
  s.SendText("y");
  ASSERT_TRUE(s.WaitUntil([&](const std::vector<std::string>& rows) {
    return rows[2].substr(0, 4) == "top ";
  })) << s.Dump();
  const std::string saved = "first\r\nthird\r\n\x1a";
  EXPECT_EQ(ReadFileBytes(dir.path + "/ONE.TXT"), std::vector<uint8_t>(saved.begin(), saved.end()));
}

}  // namespace
}  // namespace pellomar::e2e
