// A UTF-8 text in a real terminal on a UTF-8 locale: its characters shown at
// their columns, a character typed going in as its UTF-8 bytes.
#include <gtest/gtest.h>

#include <string>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

TEST(Utf8TextE2e, ShowsTheCharactersAndSavesTypedOnesAsUtf8) {
  TempDir dir;
  Put(dir.path + "/f.txt", "Café crème brûlée\n日本語 text\n");
  SessionOptions options;
  options.workDir = dir.path;
  TmuxSession s({"f.txt"}, options);
  ASSERT_TRUE(s.WaitForRowText(3, 1, "Café crème brûlée ")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(4, 1, "日本語 text ")) << s.Dump();
  // Three wide characters take six columns: the end of the line is column 12.
  s.SendKeys({"Down", "End"});
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(12, 4); }))
      << s.Dump();
  s.SendKeys({"Up", "End"});
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(18, 3); }))
      << s.Dump();
  s.SendText("é");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "Café crème brûléeé ")) << s.Dump();
  s.SendKeys({"F6"});
  ASSERT_TRUE(WaitForContents(dir.path + "/f.txt", "Café crème brûlée\xC3\xA9\n日本語 text\n"))
      << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
