// The key list: code 200 opens a window on a text that lists the installed
// key table, one entry a line, and the function-key labels.
#include <gtest/gtest.h>

#include "app/KeyList.h"
#include "support/KeyTableArea.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

TEST(KeyListWindow, ListsEveryEntryWithItsKeysCodeAndName) {
  TestEditor t(WithKeys({{"<F1>", 200}}));
  std::vector<std::string> text = KeyListText(t.ed);
  ASSERT_GE(text.size(), 6u);
  // Where the keys came from, then the entry the test put in front, then the
  // shipped ones in their order.
  EXPECT_EQ(text[0], "Keys of this program's key table");
  EXPECT_EQ(text[1], "");
  EXPECT_EQ(text[2], "F1                      200   key list");
  EXPECT_EQ(text[3], "Left                    0     cursor left");
  EXPECT_EQ(text[text.size() - 2].substr(0, 12), "  F1     F2 ");
  EXPECT_EQ(text.back().substr(41, 4), "Save");
}

TEST(KeyListWindow, OpensBelowAndClosesWithoutAQuestion) {
  TestEditor t(WithKeys({{"<F1>", 200}}));
  t.Type("abc<F1>");
  EXPECT_EQ(t.ed.text.WindowCount, 2);
  EXPECT_FALSE(t.ed.text.CurrentWindow->modified);
  EXPECT_EQ(t.Row(16), "F1                      200   key list" + std::string(42, ' '));
  t.Type("<F10>");
  EXPECT_FALSE(t.Waiting());  // no save question
  EXPECT_EQ(t.ed.text.WindowCount, 1);
  EXPECT_EQ(t.Text(), "abc{|}");
}

TEST(KeyListWindow, NamesThePersonalKeyFileItsKeysCameFrom) {
  TestEditorSetup setup = WithKeys({{"<F1>", 200}});
  setup.options.keySource = "~/.config/pellomar/keys";
  TestEditor t(setup);
  EXPECT_EQ(KeyListText(t.ed).front(), "Keys from ~/.config/pellomar/keys");
}

}  // namespace
}  // namespace pellomar
