// File names as the file system has them: typed PC characters become UTF-8
// under a UTF-8 locale, names show with their PC glyphs, and a name that
// cannot be used as given (a character without a PC glyph, a control byte,
// more than the field holds, a control byte on the command line) is refused
// with a message and opens or writes nothing. The command line's files: positions, and the exit
// status when the first cannot be opened. F7 on a FIFO that yields nothing says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/KeyNotation.h"
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

const std::string kResume = "r\xc3\xa9sum\xc3\xa9.txt";  // UTF-8
const std::string kResumePc = "r\x82sum\x82.txt";        // as PC characters

TEST(FileNameScenario, ATypedUtf8NameOpensTheFileOfThatName) {
  ScratchDirectory dir;
  dir.Put(kResume, "bonjour\r\n");
  TestEditor t({.utf8Locale = true, .workDir = dir.path()});
  t.Type("<Ctrl-O><Ctrl-A>" + KeyNotation(kResumePc) + "<Enter>");
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, dir / kResume);
  ExpectText(t, "{|}bonjour\n");
  // The status line shows the name's PC characters; the next open offers it
  // so, and Enter gives the same file (the window shares its text).
  EXPECT_EQ(t.Status().substr(2, dir.path().size() + 11), dir.path() + "/" + kResumePc);
  t.Type("<Ctrl-O><Ctrl-A><Enter>");
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, dir / kResume);
  ExpectText(t, "{|}bonjour\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{kResume});
}

TEST(FileNameScenario, ATypedNameIsWrittenInUtf8) {
  ScratchDirectory dir;
  TestEditor t({.utf8Locale = true, .workDir = dir.path()});
  t.Type("x<Ctrl-F6>" + KeyNotation(kResumePc) + "<Enter>");
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(dir.Get(kResume), "x\x1a");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{kResume});
}

TEST(FileNameScenario, WithoutAUtf8LocaleNamesAreBytes) {
  ScratchDirectory dir;
  TestEditor t({.workDir = dir.path()});
  t.Type("x<Ctrl-F6>" + KeyNotation(kResumePc) + "<Enter>");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{kResumePc});
}

// A directory name that is not UTF-8 (the byte E9h) shows each byte as a PC
// character; an edit of the offered name keeps the bytes it did not touch.
TEST(FileNameScenario, AnEditedNameKeepsTheBytesLeftAlone) {
  ScratchDirectory dir;
  const std::string folder = "caf\xe9";
  ::mkdir((dir / folder).c_str(), 0755);
  dir.Put(folder + "/a.txt", "alpha\r\n");
  dir.Put(folder + "/b.txt", "beta\r\n");
  TestEditor t({.utf8Locale = true, .workDir = dir / folder});
  t.Type("<Ctrl-O><Ctrl-A>a.txt<Enter>");
  ASSERT_EQ(t.ed.text.CurrentWindow->fileName, dir / (folder + "/a.txt"));
  t.Type("<Ctrl-O><Ctrl-A><End><Backspace*5>b.txt<Enter>");
  ASSERT_FALSE(t.Waiting()) << t.PromptRow();
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, dir / (folder + "/b.txt"));
  ExpectText(t, "{|}beta\n");
  // A character typed into such a name becomes UTF-8 all the same.
  t.Type("<Ctrl-O><Ctrl-A><End><Backspace*5>" + KeyNotation(kResumePc) + "<Enter><Wait>");
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, dir / (folder + "/" + kResume));
}

struct RefusedCase {
  const char* name;
  std::string keys;  // typed at the open prompt, Enter added
  std::string message;
};

class RefusedNames : public ::testing::TestWithParam<RefusedCase> {};

// A name that cannot be used as typed gives its box, and the window opened
// for it closes again: nothing is opened or made.
TEST_P(RefusedNames, OpenNothing) {
  ScratchDirectory dir;
  const std::string keys = "<Ctrl-O><Ctrl-A>" + GetParam().keys + "<Enter>";
  {
    TestEditor t({.utf8Locale = true, .workDir = dir.path()});
    t.Type(keys);
    ASSERT_TRUE(t.Waiting());
    ExpectRow(t, 2, GetParam().message + " - Press <Esc> to continue");
  }
  TestEditor t({.utf8Locale = true, .workDir = dir.path(), .otherwise = "<Esc>"});
  t.Type(keys);
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.text.WindowCount, 1);
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, "NONAME");
  EXPECT_TRUE(dir.Names().empty());
}

const RefusedCase kRefused[] = {
    {"ACharacterWithoutAPcGlyph", "a<0x00><0xFF>b",
     "  File name has a character that cannot be shown"},
    {"MoreThanTheFieldHolds", std::string(256, 'n'), "  File name too long"},
};

INSTANTIATE_TEST_SUITE_P(Prompt, RefusedNames, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// What the field refused goes when the field is emptied.
TEST(FileNameScenario, AnEmptiedFieldForgetsWhatItRefused) {
  ScratchDirectory dir;
  TestEditor t({.utf8Locale = true, .workDir = dir.path()});
  t.Type("<Ctrl-O><Ctrl-A>" + std::string(256, 'n') + "<0x00><0xFF><Ctrl-Home>ok.txt<Enter>");
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, dir / "ok.txt");
}

struct StartCase {
  const char* name;
  std::vector<std::string> args;  // in a directory holding a.txt and b.txt
  bool ends;                      // the editor ends
  int exitStatus;
  int windows;  // when it goes on
};

class StartFiles : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartFiles, OpenOrEndTheEditor) {
  const StartCase& c = GetParam();
  ScratchDirectory dir;
  dir.Put("a.txt", "alpha\r\n");
  dir.Put("b.txt", "beta\r\n");
  const std::vector<std::string> before = dir.Names();
  TestEditor t({.utf8Locale = true, .workDir = dir.path(), .args = c.args, .otherwise = "<Esc>"});
  EXPECT_EQ(t.ed.QuitRequested, c.ends);
  EXPECT_EQ(t.ed.ExitStatus, c.exitStatus);
  if (!c.ends) {
    EXPECT_EQ(t.ed.text.WindowCount, c.windows);
  }
  EXPECT_EQ(dir.Names(), before);
}

const StartCase kStarts[] = {
    {"TwoFiles", {"a.txt", "b.txt"}, false, 0, 2},
    {"AFirstFileThatCannotOpenEndsWithStatus1", {"/nonexistent-dir/x.txt"}, true, 1, 0},
    {"ALaterFileThatCannotOpenIsLeftOut", {"a.txt", "/nonexistent-dir/x", "b.txt"}, false, 0, 1},
    {"AControlByteInTheFirstName", {"a.txt\nb.txt"}, true, 1, 0},
    {"AControlByteInTheSecondName", {"a.txt", "b\x1b.txt"}, false, 0, 1},
    {"ANameWithoutPcGlyphs", {"\xe2\x82\xac.txt"}, true, 1, 0},
    {"ANameLongerThanTheField", {std::string(300, 'n')}, true, 1, 0},
    {"ALongNameThatFits", {std::string(255, 'n')}, false, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, StartFiles, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileNameScenario, APositionOpensTheFileThere) {
  ScratchDirectory dir;
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line" + std::to_string(i) + "\r\n";
  dir.Put("long.txt", text);
  dir.Put("short.txt", "one\r\n");
  TestEditor t({.workDir = dir.path(), .args = {"+40", "long.txt", "+5:7", "short.txt"}});
  t.Settle();
  EditWindow* top = t.Window(1);
  EditWindow* low = t.Window(2);
  EXPECT_EQ(top->lineNumber, 40);
  EXPECT_EQ(top->curLine->text()[5], '4');
  EXPECT_EQ(top->cursorCol, 1);
  // Beyond the last line: the last line, at the column asked for.
  EXPECT_EQ(low->lineNumber, 2);
  EXPECT_EQ(low->cursorCol, 7);
}

// The start-up's name that the open command takes is its own: a second open
// command, typed, asks as usual.
TEST(FileNameScenario, AnOpenTypedAfterTheStartUpAsks) {
  ScratchDirectory dir;
  dir.Put("a.txt", "alpha\r\n");
  TestEditor t({.workDir = dir.path(), .args = {"a.txt"}});
  t.Type("<Ctrl-O><Ctrl-A>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(t.PromptRow().substr(0, 19), " Pathname of file: ");
}

TEST(FileNameScenario, F7OnAFifoWithoutWriterSaysSo) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  TestEditor t({.workDir = dir.path()});
  t.SetText("ab{|}");
  t.Type("<F7>pipe<Enter>");
  EXPECT_TRUE(t.Waiting());
  ExpectRow(t, 2, "  Cannot read from a device - Press <Esc> to continue");
  // Nothing is inserted, and no block is left defined (as after an empty file).
  ExpectText(t, "ab{]}{[}{|}");
}

}  // namespace
}  // namespace pellomar
