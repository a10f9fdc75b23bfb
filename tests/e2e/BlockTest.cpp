// The block in a real terminal: F5 and Alt-F5 mark it and it shows in the
// block colours, F2 copies it, Ctrl-K Ctrl-V moves it, F3 deletes it.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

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

}  // namespace
}  // namespace pellomar::e2e
