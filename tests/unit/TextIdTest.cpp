// Text ids: a new text never takes the id of a text that is still shown, so
// that what is done to one text (a save clearing `modified`) never reaches
// another however many texts were opened before.
#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

TEST(TextIds, ANewTextSkipsTheIdsStillInUse) {
  ScratchDirectory dir;
  dir.Put("a.txt", "alpha\r\n");
  dir.Put("b.txt", "beta\r\n");
  TestEditor t({.workDir = dir.path(), .args = {"a.txt"}});
  t.Type("x");
  // As after 32767 more texts: the next id in turn is that of a.txt.
  t.ed.text.NextTextId = t.Window()->textId;
  t.Type("<Ctrl-O><Ctrl-A>b.txt<Enter>");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  EXPECT_NE(t.Window(1)->textId, t.Window(2)->textId);
  t.Type("<F6>");
  EXPECT_FALSE(t.Window(2)->modified);
  EXPECT_TRUE(t.Window(1)->modified);  // so closing a.txt still asks
  EXPECT_EQ(dir.Get("a.txt"), "alpha\r\n");
}

}  // namespace
}  // namespace pellomar
