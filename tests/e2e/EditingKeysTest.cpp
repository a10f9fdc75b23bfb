// The editing and movement keys in a real terminal: what typing, Enter,
// Backspace, Del, Ctrl-T, Tab and the cursor keys do on the screen.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// The start-up window: text rows 3 to 22, the status line on row 23.
struct EditingKeys : ::testing::Test {
  TmuxSession s{{}};

  void SetUp() override {
    ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
    // Typing starts once the " New File" note of the empty text has gone.
    ASSERT_TRUE(s.WaitForRowText(2, 1, std::string(80, ' '))) << s.Dump();
  }

  // Row r begins with text and blanks after it.
  bool Shows(int row, const std::string& text) {
    return s.WaitForRowText(row, 1, text + std::string(80 - text.size(), ' '));
  }
  bool CursorAt(int column, int row) {
    return s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(column, row); });
  }
  // Lines typed with Enter after each but the last.
  void TypeLines(int first, int last) {
    for (int n = first; n <= last; ++n) {
      s.SendText("L" + std::to_string(n));
      if (n < last) s.SendKeys({"Enter"});
    }
  }
  // The line number on the status line.
  bool StatusLine(int n) {
    std::string number = std::to_string(n);
    return s.WaitForRowText(23, 69, number + std::string(12 - number.size(), ' '));
  }
};

TEST_F(EditingKeys, TypingAndEnterMakeLines) {
  s.SendText("abc");
  s.SendKeys({"Enter"});
  s.SendText("def");
  ASSERT_TRUE(Shows(3, "abc")) << s.Dump();
  ASSERT_TRUE(Shows(4, "def")) << s.Dump();
  EXPECT_TRUE(CursorAt(4, 4)) << s.Dump();
  EXPECT_TRUE(StatusLine(2)) << s.Dump();
  s.SendKeys({"Left", "Left", "Enter"});  // splits the line at the cursor
  ASSERT_TRUE(Shows(4, "d")) << s.Dump();
  ASSERT_TRUE(Shows(5, "ef")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 5)) << s.Dump();
}

TEST_F(EditingKeys, EnterKeepsTheIndentation) {
  s.SendText("    ab");
  s.SendKeys({"Enter"});
  s.SendText("c");
  ASSERT_TRUE(Shows(4, "    c")) << s.Dump();
  EXPECT_TRUE(CursorAt(6, 4)) << s.Dump();
}

TEST_F(EditingKeys, BackspaceAtColumnOneJoinsTheLines) {
  s.SendText("abc");
  s.SendKeys({"Enter"});
  s.SendText("def");
  ASSERT_TRUE(Shows(4, "def")) << s.Dump();
  s.SendKeys({"Home", "BSpace"});
  ASSERT_TRUE(Shows(3, "abcdef")) << s.Dump();
  ASSERT_TRUE(Shows(4, "")) << s.Dump();
  EXPECT_TRUE(CursorAt(4, 3)) << s.Dump();
  s.SendKeys({"BSpace"});
  ASSERT_TRUE(Shows(3, "abdef")) << s.Dump();
  EXPECT_TRUE(CursorAt(3, 3)) << s.Dump();
}

TEST_F(EditingKeys, BackspaceAtTheTopDoesNothing) {
  s.SendText("ab");
  s.SendKeys({"Home", "BSpace"});
  s.SendText("x");
  ASSERT_TRUE(Shows(3, "xab")) << s.Dump();
}

TEST_F(EditingKeys, DelRemovesTheCharacterAndNeverJoins) {
  s.SendText("abc");
  s.SendKeys({"Enter"});
  s.SendText("de");
  s.SendKeys({"Up", "Home", "DC"});
  ASSERT_TRUE(Shows(3, "bc")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
  s.SendKeys({"End", "DC", "DC"});
  s.SendText("!");
  ASSERT_TRUE(Shows(3, "bc!")) << s.Dump();
  ASSERT_TRUE(Shows(4, "de")) << s.Dump();
}

TEST_F(EditingKeys, CtrlTDeletesAWordAndItsBlanks) {
  s.SendText("one, two  three");
  s.SendKeys({"Home", "C-t"});
  ASSERT_TRUE(Shows(3, ", two  three")) << s.Dump();
  s.SendKeys({"C-t"});
  ASSERT_TRUE(Shows(3, "two  three")) << s.Dump();
  s.SendKeys({"C-t"});
  ASSERT_TRUE(Shows(3, "three")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
}

TEST_F(EditingKeys, TabGoesToTheWordsOfTheLineAbove) {
  s.SendText("x   yy  z");
  s.SendKeys({"Enter", "Tab"});
  ASSERT_TRUE(CursorAt(5, 4)) << s.Dump();
  s.SendKeys({"Tab"});
  ASSERT_TRUE(CursorAt(9, 4)) << s.Dump();
  s.SendText("a");
  ASSERT_TRUE(Shows(4, "        a")) << s.Dump();
  s.SendKeys({"Home", "Tab"});  // with text at the cursor, blanks go in
  ASSERT_TRUE(Shows(4, "            a")) << s.Dump();
  EXPECT_TRUE(CursorAt(5, 4)) << s.Dump();
}

TEST_F(EditingKeys, ArrowsHomeAndEnd) {
  s.SendText("abcdef");
  s.SendKeys({"Enter"});
  s.SendText("ab");
  ASSERT_TRUE(CursorAt(3, 4)) << s.Dump();
  s.SendKeys({"Up"});
  ASSERT_TRUE(CursorAt(3, 3)) << s.Dump();
  s.SendKeys({"End"});
  ASSERT_TRUE(CursorAt(7, 3)) << s.Dump();
  s.SendKeys({"Down"});  // the column stays beyond the shorter line
  ASSERT_TRUE(CursorAt(7, 4)) << s.Dump();
  s.SendKeys({"Right", "Right"});
  ASSERT_TRUE(CursorAt(9, 4)) << s.Dump();
  s.SendKeys({"Home"});
  ASSERT_TRUE(CursorAt(1, 4)) << s.Dump();
  s.SendKeys({"Left"});  // no wrap to the line above
  ASSERT_TRUE(CursorAt(1, 4)) << s.Dump();
  s.SendKeys({"Down"});  // the last line
  s.SendText("z");
  ASSERT_TRUE(Shows(4, "zab")) << s.Dump();
  s.SendKeys({"Up", "Up"});  // the first line
  s.SendText("y");
  ASSERT_TRUE(Shows(3, "aybcdef")) << s.Dump();
}

TEST_F(EditingKeys, CtrlArrowsMoveByWords) {
  s.SendText("foo, bar;baz qux");
  s.SendKeys({"Home", "C-Right"});
  ASSERT_TRUE(CursorAt(6, 3)) << s.Dump();
  s.SendKeys({"C-Right"});  // bar;baz is one word
  ASSERT_TRUE(CursorAt(14, 3)) << s.Dump();
  s.SendKeys({"C-Right"});
  ASSERT_TRUE(CursorAt(17, 3)) << s.Dump();
  s.SendKeys({"C-Left"});
  ASSERT_TRUE(CursorAt(14, 3)) << s.Dump();
  s.SendKeys({"C-Left", "C-Left"});
  ASSERT_TRUE(CursorAt(1, 3)) << s.Dump();
}

TEST_F(EditingKeys, PagesAndScrollingOverALongText) {
  TypeLines(1, 50);
  ASSERT_TRUE(Shows(22, "L50")) << s.Dump();
  ASSERT_TRUE(Shows(3, "L31")) << s.Dump();
  EXPECT_TRUE(StatusLine(50)) << s.Dump();

  s.SendKeys({"C-Home"});
  ASSERT_TRUE(Shows(3, "L1")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
  EXPECT_TRUE(StatusLine(1)) << s.Dump();

  s.SendKeys({"NPage"});  // 19 lines: the last row of the old picture stays
  ASSERT_TRUE(Shows(3, "L20")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
  EXPECT_TRUE(StatusLine(20)) << s.Dump();

  s.SendKeys({"NPage", "NPage"});  // stops with the last line on top
  ASSERT_TRUE(Shows(3, "L50")) << s.Dump();
  ASSERT_TRUE(Shows(4, "")) << s.Dump();
  EXPECT_TRUE(StatusLine(50)) << s.Dump();

  s.SendKeys({"PPage"});
  ASSERT_TRUE(Shows(3, "L31")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
  EXPECT_TRUE(StatusLine(31)) << s.Dump();

  s.SendKeys({"C-NPage"});  // one line; the cursor goes along from the top row
  ASSERT_TRUE(Shows(3, "L32")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
  EXPECT_TRUE(StatusLine(32)) << s.Dump();

  s.SendKeys({"Down", "Down", "C-PPage"});  // one line back; the cursor keeps its line
  ASSERT_TRUE(Shows(3, "L31")) << s.Dump();
  ASSERT_TRUE(Shows(22, "L50")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 6)) << s.Dump();
  EXPECT_TRUE(StatusLine(34)) << s.Dump();

  s.SendKeys({"PPage", "PPage"});  // near the top the cursor moves up to line 1
  ASSERT_TRUE(Shows(3, "L1")) << s.Dump();
  EXPECT_TRUE(StatusLine(1)) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 3)) << s.Dump();
}

TEST_F(EditingKeys, DownAtTheBottomRowScrollsTheWindow) {
  TypeLines(1, 30);
  s.SendKeys({"C-Home"});
  ASSERT_TRUE(Shows(3, "L1")) << s.Dump();
  for (int i = 0; i < 20; ++i) s.SendKeys({"Down"});
  ASSERT_TRUE(Shows(3, "L2")) << s.Dump();
  ASSERT_TRUE(Shows(22, "L21")) << s.Dump();
  EXPECT_TRUE(CursorAt(1, 22)) << s.Dump();
  s.SendKeys({"C-Home"});
  ASSERT_TRUE(Shows(3, "L1")) << s.Dump();
  ASSERT_TRUE(Shows(22, "L20")) << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
