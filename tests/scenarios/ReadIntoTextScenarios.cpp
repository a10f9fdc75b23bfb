// Reading a file into the text at the cursor (F7), from files in a directory
// of their own: the text read becomes the block, and a file that gives no
// line leaves the text as it was with no block shown.
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"

namespace pellomar {
namespace {

const ScratchDirectory& Files() {
  static ScratchDirectory dir;
  static const bool filled = [] {
    dir.Put("empty.txt", "");
    dir.Put("mark.txt",
            "\x1a"
            "after the mark");
    dir.Put("two.txt", "xy\r\nz");
    return true;
  }();
  (void)filled;
  return dir;
}

TestEditorSetup InFiles() {
  return {.workDir = Files().path()};
}

const ScenarioCase kCases[] = {
    {"TwoLinesBecomeTheBlock",
     "ab{|}cd",
     "<F7>two.txt<Enter>",
     "ab{[}{|}xy\nz{]}cd",
     {},
     {},
     InFiles()},
    // The lines of an earlier block no longer show as block.
    {"EmptyFileLeavesNoBlockShown",
     "a{[}b\nc{]}d\ne{|}f",
     "<F7>empty.txt<Enter>",
     "ab\ncd\ne{]}{[}{|}f",
     {},
     {},
     InFiles(),
     {},
     [](TestEditor& t) {
       for (TextLine* p = t.Window()->topLine; p != nullptr; p = p->next()) {
         EXPECT_EQ(p->flags & BlockFlag, 0) << "a line still shows as block";
       }
     }},
    {"EndMarkFirstLeavesNoBlockShown",
     "{[}ab{]}\nc{|}d",
     "<F7>mark.txt<Enter>",
     "ab\nc{]}{[}{|}d",
     {},
     {},
     InFiles()},
};

INSTANTIATE_TEST_SUITE_P(ReadIntoText, ScenarioTest, ::testing::ValuesIn(kCases), ScenarioName);

}  // namespace
}  // namespace pellomar
