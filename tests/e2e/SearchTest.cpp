// Search in a real terminal: F9 finds a word and paints it in the status
// colour until the next key, Alt-F9 finds the next one; with option R a
// regular expression is found, and a replace with groups is saved.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

const CellColour kBlackOnCyan{0, 6};  // the status colour as shipped
const CellColour kBlackOnGrey{0, 7};  // the text colour

// Whether the columns first..last (1-based) of a row show in the colour.
bool Painted(TmuxSession& s, int row, int first, int last, const CellColour& colour) {
  std::vector<CellColour> cells = s.RowColours(row);
  if (cells.size() < static_cast<std::size_t>(last)) return false;
  for (int c = first; c <= last; ++c) {
    if (!(cells[static_cast<std::size_t>(c - 1)] == colour)) return false;
  }
  return true;
}

TEST(Search, F9FindsAWordAndAltF9TheNext) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("one cat two cat");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "one cat two cat ")) << s.Dump();
  s.SendKeys({"Home", "F9"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Search for: ")) << s.Dump();
  s.SendText("cat");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Options (UBWL): ")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitUntil([&](const auto&) { return Painted(s, 3, 5, 7, kBlackOnCyan); }))
      << s.Dump();
  EXPECT_TRUE(Painted(s, 3, 1, 4, kBlackOnGrey));
  EXPECT_TRUE(Painted(s, 3, 8, 15, kBlackOnGrey));
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(8, 3); }));

  s.SendKeys({"M-F9"});
  ASSERT_TRUE(s.WaitUntil([&](const auto&) { return Painted(s, 3, 13, 15, kBlackOnCyan); }))
      << s.Dump();
  EXPECT_TRUE(Painted(s, 3, 1, 12, kBlackOnGrey)) << "the first match is no longer painted";
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(16, 3); }));

  // A typed key ends the paint and is typed.
  s.SendText("s");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "one cat two cats ")) << s.Dump();
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return Painted(s, 3, 1, 16, kBlackOnGrey); }));
}

TEST(Search, NotFoundShowsTheErrorBox) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("dog");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "dog ")) << s.Dump();
  s.SendKeys({"F9"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Search for: ")) << s.Dump();
  s.SendText("cat");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Options (UBWL): ")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, "  Not found - Press <Esc> to continue")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, std::string(80, ' '))) << s.Dump();
}

TEST(Search, RegularExpressionSearchAndReplaceWithGroups) {
  TempDir dir;
  Put(dir.path + "/t.txt", "ab12 cd34\nx9\n");
  SessionOptions options = SessionOptions().Binary(FullEditorBinary());
  options.workDir = dir.path;
  TmuxSession s({"t.txt"}, options);
  ASSERT_TRUE(s.WaitForRowText(3, 1, "ab12 cd34 ")) << s.Dump();
  s.SendKeys({"End", "F9"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Search for: ")) << s.Dump();
  s.SendText("[a-z]+[0-9]+");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Options (UBWL): ")) << s.Dump();
  s.SendText("RG");
  s.SendKeys({"Enter"});
  // G: from the top, the first match painted, the cursor after it.
  ASSERT_TRUE(s.WaitUntil([&](const auto&) { return Painted(s, 3, 1, 4, kBlackOnCyan); }))
      << s.Dump();
  EXPECT_TRUE(Painted(s, 3, 5, 9, kBlackOnGrey));
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(5, 3); }));

  // Replace (Ctrl-Q A in the full layout): each word and its number swapped.
  s.SendKeys({"C-q", "a"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Search for: [a-z]+[0-9]+")) << s.Dump();
  // The first character typed replaces the offered text.
  s.SendText("([a-z]+)([0-9]+)");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Replace with: ")) << s.Dump();
  s.SendText("\\2-\\1");
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(2, 1, " Options (UWBGLN): RG")) << s.Dump();
  s.SendText("rgn");  // the first character typed replaces the offered answer
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "12-ab 34-cd ")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(4, 1, "9-x ")) << s.Dump();
  s.SendKeys({"F6"});
  EXPECT_TRUE(WaitForContents(dir.path + "/t.txt", "12-ab 34-cd\n9-x\n")) << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
