// File names: trimming and making names absolute, extensions, backup names,
// the 255-character scrolling prompt and changing directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "FileFixture.h"
#include "files/FileNames.h"
#include "input/Messages.h"
#include "input/Prompt.h"

namespace pellomar::test {
namespace {

// The editor is started on no file, which gives AskFileName a running prompt and file services to
// work with. The tests call the functions directly, not through the dispatcher, so flags such as
// AbortRequested stay set until a test clears them.
class FileNamesTest : public FileEditorTest {
 protected:
  FileNamesTest() { t.Start({}); }
  // The keys are fed before the call because AskFileName reads them while it runs. The remembered
  // name is new each time, so the field starts empty and no case sees the answer of another.
  std::string Typed(const std::string& typed, const std::string& extension = "",
                    bool keepAsTyped = false) {
    t.Feed(typed + "<Enter>");
    std::string remembered;
    return AskFileName(ed, MessageText(MessageCode::OpenPrompt), extension, keepAsTyped,
                       remembered);
  }
};

TEST_F(FileNamesTest, TypedNamesBecomeAbsolute) {
  struct Case {
    std::string typed, extension, expected;
  };
  const std::string here = dir.path() + "/";
  const std::string home = ed.files->HomeDirectory();
  // The default extension goes only to a last part without one. The dot in "a.b/c" belongs to the
  // directory and a leading dot does not count, so both names get ".txt". "." and ".." are
  // directories and stay, but "..." is an ordinary name and becomes "....txt". Blanks alone give
  // an empty name, not the directory.
  const Case cases[] = {
      {"  readme.txt ", "", here + "readme.txt"},
      {" my notes.txt", "", here + "my notes.txt"},
      {"VeryLongName.Text", "", here + "VeryLongName.Text"},
      {"notes", "", here + "notes"},
      {"notes", "txt", here + "notes.txt"},
      {"notes.", "txt", here + "notes."},
      {"a.b/c", "txt", here + "a.b/c.txt"},
      {".profile", "txt", here + ".profile.txt"},
      {"..", "", here + ".."},
      {"..", "txt", here + ".."},
      {".", "txt", here + "."},
      {"sub/..", "txt", here + "sub/.."},
      {"sub/...", "txt", here + "sub/....txt"},
      {"../up.c", "txt", here + "../up.c"},
      {"c:x", "", here + "c:x"},
      {"/tmp/a.b", "txt", "/tmp/a.b"},
      {"~/x.txt", "", home + "/x.txt"},
      {"   ", "txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Typed(c.typed, c.extension), c.expected);
  }
}

TEST_F(FileNamesTest, TheAnswerIsRememberedUnlessEscaped) {
  std::string remembered = "old.txt";
  t.Feed("new.txt<Enter>");
  EXPECT_EQ(AskFileName(ed, MessageText(MessageCode::OpenPrompt), "", false, remembered),
            dir / "new.txt");
  // What is remembered is the finished absolute name, not the characters typed.
  EXPECT_EQ(remembered, dir / "new.txt");
  t.Feed("other<Esc>");
  EXPECT_EQ(AskFileName(ed, MessageText(MessageCode::OpenPrompt), "", false, remembered), "");
  // An empty result alone could also mean a blank answer; this flag tells that the prompt was left
  // with Esc.
  EXPECT_TRUE(ed.input.AbortRequested);
  EXPECT_EQ(remembered, dir / "new.txt");
}

TEST_F(FileNamesTest, APromptTakes255CharactersAndScrolls) {
  // One character over the limit. Every tenth is a digit that counts up, so a character lost or
  // moved in scrolling shows in the comparison.
  std::string typed(256, 'a');
  for (std::size_t i = 0; i < typed.size(); i += 10)
    typed[i] = static_cast<char>('0' + i / 10 % 10);
  EXPECT_EQ(Typed(typed.substr(0, 255)), dir / typed.substr(0, 255));
  // One character more is never cut off: the name is refused.
  std::string remembered = "old";
  t.Feed(typed + "<Enter><Wait><Esc>");
  EXPECT_EQ(AskFileName(ed, MessageText(MessageCode::OpenPrompt), "", false, remembered), "");
  EXPECT_TRUE(ed.input.AbortRequested);
  // A refused answer, like an escaped one, leaves the remembered name as it was.
  EXPECT_EQ(remembered, "old");
  EXPECT_TRUE(console.PromptsShown().back().starts_with("  File name too long -"))
      << console.PromptsShown().back();
  // Cleared by hand, so that the next prompt does not start with the abort of the last one.
  ed.input.AbortRequested = false;
  // The field shows the end of a long answer, the cursor after it.
  std::string answer = std::string(100, 'x') + "END";
  t.Feed(answer + "<Wait><Enter>");
  std::string field;
  InputLongLine(ed.input, MessageText(MessageCode::OpenPrompt), FileNameFieldWidth,
                MaxTypedFileName, field);
  EXPECT_EQ(field, answer);
  bool sawEnd = false;
  for (const std::string& row : console.PromptsShown()) {
    if (row.starts_with(" Pathname of file:  ")) {
      sawEnd = sawEnd || row.find("xxxEND") != std::string::npos;
      // The index of the last character that is not blank may be 78 at most, so the prompt and its
      // field stay within the first 79 columns.
      EXPECT_LE(row.find_last_not_of(' '), 79u - 1);
    }
  }
  EXPECT_TRUE(sawEnd);
}

// A remembered name longer than an answer may be typed (a long current
// directory in front of it) comes back whole from Enter.
TEST_F(FileNamesTest, ALongRememberedNameIsOfferedWhole) {
  // 1 + 200 + 1 + 150 = 352 characters, well over the 255 that an answer may have.
  const std::string name = "/" + std::string(200, 'd') + "/" + std::string(150, 'f');
  std::string remembered = name;
  t.Feed("<Enter>");
  EXPECT_EQ(AskFileName(ed, MessageText(MessageCode::OpenPrompt), "", false, remembered), name);
  EXPECT_EQ(remembered, name);
  // Edited, it stays whole too.
  t.Feed("<Ctrl-E><Backspace>g<Enter>");  // to its end, and the last character
  EXPECT_EQ(AskFileName(ed, MessageText(MessageCode::OpenPrompt), "", false, remembered),
            name.substr(0, name.size() - 1) + "g");
}

TEST(FileNameParts, ExtensionsAndBackupNames) {
  struct Case {
    std::string name;
    bool extension;
    std::string part, backup;
  };
  // The backup name replaces what follows the last dot of the name part, or adds .BAK where there
  // is no extension. "/w/.config.old" has one, its second dot; "/w/.profile" has none. For
  // "/w/x.BAK" the backup name is the name itself.
  const Case cases[] = {
      {"/w/notes.txt", true, "notes.txt", "/w/notes.BAK"},
      {"/w/foo", false, "foo", "/w/foo.BAK"},
      {"/a.b/foo", false, "foo", "/a.b/foo.BAK"},
      {"/w/.profile", false, ".profile", "/w/.profile.BAK"},
      {"/w/.config.old", true, ".config.old", "/w/.config.BAK"},
      {"/w/notes.", true, "notes.", "/w/notes.BAK"},
      {"/w/x.BAK", true, "x.BAK", "/w/x.BAK"},
      {"/w/dir/", false, "dir/", "/w/dir/.BAK"},
      {"plain", false, "plain", "plain.BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t dot = 0;
    EXPECT_EQ(FindExtension(c.name, dot), c.extension);
    EXPECT_EQ(FileNamePart(c.name), c.part);
    EXPECT_EQ(BackupName(c.name), c.backup);
  }
  EXPECT_TRUE(HasBackupExtension("/w/x.BAK"));
  // Case does not matter, but the extension must match as a whole and stand in the name part, as
  // the next two checks show.
  EXPECT_TRUE(HasBackupExtension("/w/x.bak"));
  EXPECT_FALSE(HasBackupExtension("/w/x.BAKE"));
  EXPECT_FALSE(HasBackupExtension("/w.BAK/x"));
  std::string name = "/w/notes";
  // With no default extension not even a dot may be added.
  AddDefaultExtension("", name);
  EXPECT_EQ(name, "/w/notes");
}

TEST_F(FileNamesTest, ChangeDirectoryDropsAFinalSlash) {
  ::mkdir((dir / "sub").c_str(), 0755);
  ChangeDirectory(ed, dir / "sub/");
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(ed.files->CurrentDirectory(), dir / "sub");
  // The root is the one path whose final slash must stay; without it the path would be empty.
  ChangeDirectory(ed, "/");
  EXPECT_EQ(ed.files->CurrentDirectory(), "/");
  t.Feed("<Wait><Esc>");
  ChangeDirectory(ed, dir / "missing");
  EXPECT_TRUE(ed.input.ErrorShown);
  EXPECT_TRUE(t.Showed("  Invalid directory path -"));
  EXPECT_EQ(ed.files->CurrentDirectory(), "/");
}

}  // namespace
}  // namespace pellomar::test
