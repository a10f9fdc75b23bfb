// The port settings at work: the line ends of a text that did not come
// from a file with line ends, and the names of backups.
#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

// Starts the editor on files with given bytes, types keys that include the save, and compares the
// bytes or names then found on disk. The line end cases are a table run by one parameterized test,
// which sets newTextLf before the editor is built. The remaining tests cover a text saved under a
// name typed at the prompt, and the two ways of naming backups.
struct LineEndCase {
  const char* name;
  bool newTextLf;       // newTextLineEnds=LF (the default) or CRLF
  const char* before;   // the file before, nullptr for none
  const char* keys;     // typed after the start on new.txt
  const char* written;  // the file after
};

// Line ends found in the file win over the setting, and an end mark alone counts as CRLF: "ab\x1a"
// is written as "xab\r\n\x1a" although LF is set. In an LF text a last line with characters gets
// its line end, while an empty last line adds nothing, so "ab<Enter>" gives "ab\n".
const LineEndCase kLineEndCases[] = {
    {"NewFileIsLf", true, nullptr, "ab<Enter>cd<F6>", "ab\ncd\n"},
    {"NewFileEndingInAnEmptyLine", true, nullptr, "ab<Enter><F6>", "ab\n"},
    {"NewFileWithBlankLinesAtItsEnd", true, nullptr, "ab<Enter><Enter><F6>", "ab\n\n"},
    {"NewFileIsCrLfWithCrLf", false, nullptr, "ab<Enter>cd<F6>", "ab\r\ncd\x1a"},
    {"EmptyFileIsLf", true, "", "x<F6>", "x\n"},
    {"EmptyFileIsCrLfWithCrLf", false, "", "x<F6>", "x\x1a"},
    {"CrLfFileStaysCrLf", true, "a\r\nb\r\n", "x<F6>", "xa\r\nb\r\n\x1a"},
    {"LfFileStaysLf", true, "a\nb\n", "x<F6>", "xa\nb\n"},
    {"FileWithoutLineEndsIsLf", true, "ab", "x<F6>", "xab\n"},
    {"FileWithoutLineEndsIsCrLfWithCrLf", false, "ab", "x<F6>", "xab\r\n\x1a"},
    {"FileWithAnEndMarkStaysCrLf", true, "ab\x1a", "x<F6>", "xab\r\n\x1a"},
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, OfATextThatDidNotComeFromAFileWithLineEnds) {
  const LineEndCase& c = GetParam();
  ScratchDirectory dir;
  // An empty string still creates the file, so "new file" and "empty file" are separate cases.
  if (c.before != nullptr) dir.Put("new.txt", c.before);
  TestEditorSetup setup{.portNewTextEnds = true, .workDir = dir.path(), .args = {"new.txt"}};
  setup.options.port.newTextLf = c.newTextLf;
  TestEditor t(setup);
  t.Type(c.keys);
  EXPECT_EQ(dir.Get("new.txt"), c.written);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Save, LineEnds, ::testing::ValuesIn(kLineEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortSettings, ANonameTextIsAnLfTextByDefault) {
  ScratchDirectory dir;
  TestEditor t({.portNewTextEnds = true, .workDir = dir.path()});
  t.Type("#!/bin/sh<Enter>echo hi<F6>run.sh<Enter>");
  EXPECT_EQ(dir.Get("run.sh"), "#!/bin/sh\necho hi\n");
}

TEST(PortSettings, BackupNamesAppendKeepsTheBackupsOfFilesSharingAStemApart) {
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "APPEND" : "REPLACE");
    ScratchDirectory dir;
    dir.Put("main.c", "int main;\n");
    dir.Put("main.h", "extern int main;\n");
    TestEditorSetup setup{.workDir = dir.path(), .args = {"main.c", "main.h"}};
    setup.options.port.backupAppend = append;
    TestEditor t(setup);
    t.Type("x<F6><Ctrl-O><Ctrl-A>main.c<Enter>y<F6>");  // both saved
    if (append) {
      EXPECT_EQ(dir.Get("main.c.BAK"), "int main;\n");
      EXPECT_EQ(dir.Get("main.h.BAK"), "extern int main;\n");
      EXPECT_EQ(dir.Names(),
                (std::vector<std::string>{"main.c", "main.c.BAK", "main.h", "main.h.BAK"}));
    } else {
      // Without the appended suffix both files map to main.BAK, so a single backup is left for the
      // two.
      EXPECT_EQ(dir.Names(), (std::vector<std::string>{"main.BAK", "main.c", "main.h"}));
    }
  }
}

}  // namespace
}  // namespace pellomar
