// The test editor: start-up, running keys to idle, a command left waiting,
// and the views of the screen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "support/TestEditor.h"

namespace pellomar {
namespace {

std::string WorkingDirectory() {
  char here[PATH_MAX];
  return getcwd(here, sizeof here) != nullptr ? here : "";
}

TEST(TestEditor, StartsIdleOnTheEmptyText) {
  TestEditor t;
  EXPECT_TRUE(t.Started());
  EXPECT_FALSE(t.Waiting());
  EXPECT_EQ(t.Text(), "{|}");
  EXPECT_EQ(t.console.PendingKeys(), 0u);
  EXPECT_TRUE(t.ed.input.typeahead.Empty());
}

TEST(TestEditor, RowsAreWholeScreenRows) {
  TestEditor t({.rows = 24});
  EXPECT_EQ(t.ed.screen.video.ScreenRows, 24);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(t.Row(row).size(), 80u) << row;
  EXPECT_EQ(t.PromptRow(), t.Row(2));
  EXPECT_EQ(t.Status(), t.Row(t.ed.text.CurrentWindow->bottomRow + 1));
  EXPECT_EQ(t.Attr(1, 1), t.ed.screen.video.cells[0].attr);
  EXPECT_NONFATAL_FAILURE(t.Row(25), "no screen row 25");
}

TEST(TestEditor, WindowsAreNumberedFromTheTop) {
  TestEditor t;
  EXPECT_EQ(t.Window(0), t.ed.text.CurrentWindow);
  EXPECT_EQ(t.Window(1), t.ed.text.FirstWindow);
  EXPECT_EQ(t.Window(2), nullptr);
  EXPECT_THROW(t.Text(2), NotationError);
}

TEST(TestEditor, AnUnknownKeyNameIsATestError) {
  TestEditor t;
  EXPECT_THROW(t.Type("a<Bogus>"), NotationError);
}

TEST(TestEditor, AnUnansweredPromptLeavesTheEditorWaiting) {
  TestEditor t;
  t.Type("<Ctrl-O><Ctrl-A>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_NONFATAL_FAILURE(t.Type("x"), "left waiting");
}

// A display bit no line may carry breaks the text store on purpose.
TEST(TestEditor, ABrokenTextStoreFailsTheKeysThatFollow) {
  TestEditor t;
  t.SetText("ab\ncd{|}");
  // A read length beyond any line, on a line the keys do not change.
  TextLine* above = t.ed.text.CurrentWindow->curLine->prev();
  above->SetFlags(ReadLengthMask);
  EXPECT_NONFATAL_FAILURE(t.Type("<Ins>"), "text store is broken after the keys \"<Ins>\"");
  EXPECT_NONFATAL_FAILURE(t.Type("x"), "text store is broken after the keys \"x\"");
  above->ClearFlags(ReadLengthMask);
  t.Type("y");
}

TEST(TestEditor, RunsInItsWorkingDirectory) {
  std::string before = WorkingDirectory();
  std::string dir = std::filesystem::canonical(std::filesystem::temp_directory_path()).string();
  {
    TestEditor t({.workDir = dir});
    EXPECT_EQ(WorkingDirectory(), dir);
  }
  EXPECT_EQ(WorkingDirectory(), before);
}

// A later start runs when the test says so, with the keys given for it; the
// prompt rows shown on the way are kept.
TEST(TestEditor, StartsLaterWhenAsked) {
  TestEditor t({.startLater = true, .recordPrompts = true});
  EXPECT_FALSE(t.Started());
  EXPECT_NONFATAL_FAILURE(t.Settle(), "never started");
  t.Start({}, "<Ctrl-O><Ctrl-A><Wait><Esc>");
  EXPECT_TRUE(t.Started());
  EXPECT_FALSE(t.Waiting());
  EXPECT_TRUE(t.Showed(" Pathname of file:  "));
  EXPECT_FALSE(t.Showed(" Pathname of file:  x"));
  EXPECT_NONFATAL_FAILURE(t.Start({}), "started twice");
}

}  // namespace
}  // namespace pellomar
