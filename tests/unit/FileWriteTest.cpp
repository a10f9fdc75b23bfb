// Writing texts and blocks to files: the bytes written, backups, the safe
// save, and every failure leaving the old contents and the modified text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileFixture.h"
#include "files/TextWriter.h"

namespace pellomar::test {
namespace {

using Lines = std::vector<std::string>;

class WriteTest : public FileEditorTest {
 protected:
  // The start-up window on the lines, named NONAME, modified.
  EditWindow* Text(const Lines& lines, bool lfText = false, bool finalLineEnd = true) {
    t.Start({});
    EditWindow* w = ed.text.CurrentWindow;
    TextPicture picture;
    picture.lines = lines;
    PutText(ed, w, picture);
    w->lfLineEnds = lfText;
    w->lfFinalLineEnd = finalLineEnd;
    w->modified = true;
    return w;
  }
  // The names in the scratch directory.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  void Write(const std::string& name) {
    t.Feed("<Wait><Esc>");  // for an error box
    ed.input.ErrorShown = false;
    WriteText(ed, name, false);
  }
};

struct FormatCase {
  const char* name;
  Lines lines;
  bool lfText;
  std::string bytes;
  bool finalLineEnd = true;  // an LF text ends with a line end, as its file did
};

const FormatCase kFormatCases[] = {
    {"ThreeLines", {"abc", "def", ""}, false, "abc\r\ndef\r\n\x1a"},
    {"OneEmptyLine", {""}, false, "\x1a"},
    {"TrailingBlanksGo", {"ab          "}, false, "ab\x1a"},
    {"BlankLinesAreEmpty", {"   ", "x"}, false, "\r\nx\x1a"},
    {"ControlsAndHighBytes",
     {std::string("\t\0\x1a\xff\r\n", 6)},
     false,
     std::string("\t\0\x1a\xff\r\n", 6) + "\x1a"},
    {"LfThreeLines", {"abc", "def", ""}, true, "abc\ndef\n"},
    {"LfOneEmptyLine", {""}, true, ""},
    {"LfLastLineTypedInto", {"abc", "def"}, true, "abc\ndef\n"},
    {"LfNoFinalLineEnd", {"abc", "def", ""}, true, "abc\ndef", false},
    {"LfNoFinalLineEndLastLineTypedInto", {"abc", "def"}, true, "abc\ndef", false},
    {"LfNoFinalLineEndEmptyLinesBefore", {"abc", "", ""}, true, "abc\n", false},
    {"LfOneEmptyLineNoFinalLineEnd", {""}, true, "", false},
    {"LfTrailingBlanksOfATextTypedGo", {"ab  ", "\t "}, true, "ab\n\t\n"},
    {"CrLfIgnoresTheFinalLineEnd", {"abc", "def"}, false, "abc\r\ndef\x1a", false},
};

class FormatCases : public WriteTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatCases, AreWrittenByteForByte) {
  const FormatCase& c = GetParam();
  EditWindow* w = Text(c.lines, c.lfText, c.finalLineEnd);
  Write(dir / "out.txt");
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(dir.Get("out.txt"), c.bytes);
  EXPECT_FALSE(w->modified);
  EXPECT_EQ(Listing(), (std::set<std::string>{"out.txt"}));  // no backup, no leftovers
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Text, FormatCases, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
  const char* name;
  // Columns count from 1 and the end column is not included: 2 to 5 of "abcdef" gives "bcd". An
  // end beyond the line is filled with blanks, so 3 to 8 of "ghij" gives "ij" and three blanks. An
  // end in column 1 takes nothing from that line but keeps the line end before it.
  int beginLine, beginCol, endLine, endCol;
  bool lfText;
  std::string bytes;
};

const BlockCase kBlockCases[] = {
    {"FromColumnThreeToTheThirdLine", 1, 3, 3, 1, false, "cdef\r\nghij\r\n\x1a"},
    {"WithinOneLine", 1, 2, 1, 5, false, "bcd\x1a"},
    {"EndBeyondTheLine", 2, 3, 2, 8, false, "ij   \x1a"},
    {"IntoTheLastLine", 2, 1, 3, 3, false, "ghij\r\nkl\x1a"},
    {"LfText", 1, 3, 3, 1, true, "cdef\nghij\n"},
};

class BlockCases : public WriteTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockCases, AreWrittenByteForByte) {
  const BlockCase& c = GetParam();
  EditWindow* w = Text({"abcdef", "ghij", "klmn"}, c.lfText);
  // Line numbers count from 1, so n takes n - 1 steps from the window's current line, which has to
  // be the first line of the text here.
  auto lineAt = [first = w->curLine](int n) {
    TextLine* line = first;
    for (int i = 1; i < n; ++i) line = line->next();
    return line;
  };
  ed.text.Block.begin = TextPosition{lineAt(c.beginLine), c.beginCol};
  ed.text.Block.end = TextPosition{lineAt(c.endLine), c.endCol};
  ed.text.BlockHidden = false;
  // An existing file is needed to show that overwriting it with a block makes no backup.
  dir.Put("out.txt", "old");
  WriteBlock(ed, dir / "out.txt");
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(dir.Get("out.txt"), c.bytes);
  EXPECT_TRUE(w->modified);  // writing a block leaves the text as it was
  EXPECT_EQ(Listing(), (std::set<std::string>{"out.txt"}));  // no backup
}

INSTANTIATE_TEST_SUITE_P(Block, BlockCases, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The backup name replaces what follows the last dot of the file name. A dot in a directory name
// does not count, and neither does a leading dot, so ".profile" gains an extension instead of
// losing its name.
TEST_F(WriteTest, TheOldFileBecomesTheBackup) {
  struct Case {
    std::string name, backup;
  };
  ::mkdir((dir / "a.b").c_str(), 0755);
  const Case cases[] = {
      {"foo.txt", "foo.BAK"},         {"foo", "foo.BAK"},
      {"a.b/foo", "a.b/foo.BAK"},     {".profile", ".profile.BAK"},
      {"two.dots.c", "two.dots.BAK"},
  };
  // The first save clears the modified flag, and the later rounds still write: WriteText does not
  // depend on the flag.
  Text({"new", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "foo.txt" and "foo" share the backup "foo.BAK", so both files are laid down afresh in every
    // round.
    dir.Put(c.name, "old\r\n");
    dir.Put(c.backup, "older\r\n");
    Write(dir / c.name);
    EXPECT_FALSE(ed.input.ErrorShown);
    EXPECT_EQ(dir.Get(c.name), "new\r\n\x1a");
    EXPECT_EQ(dir.Get(c.backup), "old\r\n");
  }
}

// The extension is matched without regard to case. The two names differ in nothing else, so the
// listing at the end needs a file system that tells case apart.
TEST_F(WriteTest, AFileWithTheBackupExtensionIsWrittenWithoutBackup) {
  Text({"new", ""});
  for (const std::string name : {"notes.BAK", "notes.bak"}) {
    dir.Put(name, "old\r\n");
    Write(dir / name);
    EXPECT_FALSE(ed.input.ErrorShown);
    EXPECT_EQ(dir.Get(name), "new\r\n\x1a");
  }
  EXPECT_EQ(Listing(), (std::set<std::string>{"notes.BAK", "notes.bak"}));
}

TEST_F(WriteTest, TheFileKeepsItsPermissionBits) {
  Text({"x"});
  dir.Put("script.sh", "old");
  ::chmod((dir / "script.sh").c_str(), 0751);
  Write(dir / "script.sh");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "script.sh").c_str(), &st), 0);
  // The mask drops the file type and keeps the permission and special bits. The execute bits in
  // 0751 would be missing from a file created with the usual 0666, so the mode must have been
  // carried over.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  ASSERT_EQ(::stat((dir / "script.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST_F(WriteTest, ALinkIsWrittenThroughToItsTarget) {
  ::mkdir((dir / "real").c_str(), 0755);
  dir.Put("real/target.txt", "old\r\n");
  // A relative target is resolved from the directory that holds the link, not from the working
  // directory.
  ASSERT_EQ(::symlink("real/target.txt", (dir / "link.txt").c_str()), 0);
  Text({"new"});
  Write(dir / "link.txt");
  EXPECT_FALSE(ed.input.ErrorShown);
  struct stat st {};
  // lstat describes the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a plain file.
  ASSERT_EQ(::lstat((dir / "link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Get("real/target.txt"), "new\x1a");
  // The backup stands beside the target and takes the target's name, so no "link.BAK" may appear
  // in the listing below.
  EXPECT_EQ(dir.Get("real/target.BAK"), "old\r\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"link.txt", "real"}));
}

TEST_F(WriteTest, ADeviceGetsNoEndMarkAndTheTextStaysModified) {
  EditWindow* w = Text({"abc", "def"});
  Write("/dev/null");
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_TRUE(w->modified);
  // "abc", CR, LF and "def" make 5 + 3 = 8 bytes; an end mark would make it 9.
  EXPECT_EQ(files.bytesWritten(), 8u);
}

TEST_F(WriteTest, SavingClearsModifiedInEveryWindowOfTheText) {
  dir.Put("a.txt", "abc\r\n");
  // Naming the file twice opens two windows on one text, which the equal textId below confirms.
  t.Start({"a.txt", "a.txt"});
  ASSERT_EQ(ed.text.WindowCount, 2);
  EditWindow* w = ed.text.CurrentWindow;
  ASSERT_EQ(w->next->textId, w->textId);
  w->modified = true;
  w->next->modified = true;
  Write(w->fileName);
  EXPECT_FALSE(w->modified);
  EXPECT_FALSE(w->next->modified);
}

// Every way a save can fail: the message, and afterwards the old contents in
// the file, the old backup as it was, no leftovers, the text modified.
struct FailureCase {
  const char* name;
  std::function<void(FaultyFiles&)> plan;
  std::string message;
  // The old backup is still there (when the new file cannot take the name,
  // the backup is the old file already, which keeps its name too).
  bool oldBackupKept = true;
};

const FailureCase kFailureCases[] = {
    {"DiskFull", [](FaultyFiles& f) { f.DiskFullAfter(100); }, "  !Disk write error occurred"},
    {"DiskFullShortCount",
     [](FaultyFiles& f) { f.DiskFullAfter(100, FaultyFiles::FullDisk::ShortCount); },
     "  !Disk write error occurred"},
    {"WriteFails", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::Write, EIO); },
     "  DOS critical error - Device not ready"},
    {"FileMadeReadOnly", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::Open, EACCES); },
     " File access denied"},
    {"ReadOnlyFileSystem", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::CreateTemporary, EROFS); },
     "  DOS critical error - Device not ready"},
    {"DirectoryFull", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::CreateTemporary, ENOSPC); },
     "  !Disk write error occurred"},
    {"FlushFails", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::Sync, EIO); },
     "  DOS critical error - Device not ready"},
    {"CloseFails", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::Close, EIO, 2); },
     "  DOS critical error - Device not ready"},
    {"BackupFails", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::Rename, EACCES); },
     "  Unable to create .BAK file"},
    {"BackupCopyFails",
     [](FaultyFiles& f) {
       f.Fail(FaultyFiles::Op::Link, EPERM);
       f.Fail(FaultyFiles::Op::CreateTemporary, EACCES, 2);
     },
     "  Unable to create .BAK file"},
    {"ReplacingFails", [](FaultyFiles& f) { f.Fail(FaultyFiles::Op::Rename, EIO, 2); },
     "  DOS critical error - Device not ready", false},
};

class FailureCases : public WriteTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureCases, KeepTheOldContentsAndTheModifiedText) {
  const FailureCase& c = GetParam();
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "line " + std::to_string(i) + "\r\n";
  dir.Put("f.txt", big);
  dir.Put("f.BAK", "older");
  t.Start({"f.txt"});
  EditWindow* w = ed.text.CurrentWindow;
  t.Type("x");
  ASSERT_TRUE(w->modified);
  c.plan(files);
  t.Type("<F6><Wait><Esc>");
  EXPECT_TRUE(t.Showed(c.message + " -")) << c.name;
  EXPECT_TRUE(w->modified);
  EXPECT_EQ(dir.Get("f.txt"), big);
  EXPECT_EQ(dir.Get("f.BAK"), c.oldBackupKept ? "older" : big);
  EXPECT_EQ(Listing(), (std::set<std::string>{"f.txt", "f.BAK"}));
  EXPECT_FALSE(ed.QuitRequested);
}

INSTANTIATE_TEST_SUITE_P(Save, FailureCases, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The abort key while a text is written: "  Command aborted", the old file
// as it was, no backup, nothing left behind, the text still modified.
TEST_F(WriteTest, TheAbortKeyStopsASaveAndKeepsTheOldFile) {
  EditWindow* w = Text({"new", ""});
  dir.Put("f.txt", "old\r\n");
  // Fed before Write queues its own keys, so the abort key is the first one the save finds.
  console.Feed(std::string(1, static_cast<char>(ed.input.AbortKey)));
  Write(dir / "f.txt");
  EXPECT_TRUE(t.Showed("  Command aborted -"));
  EXPECT_TRUE(ed.input.AbortRequested);
  EXPECT_TRUE(w->modified);
  EXPECT_EQ(dir.Get("f.txt"), "old\r\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"f.txt"}));
  // Unless the keyboard is not to be looked at.
  ed.input.AbortRequested = false;
  console.Feed(std::string(1, static_cast<char>(ed.input.AbortKey)));
  ed.input.ErrorShown = false;
  // Called directly because Write passes false, which would let the waiting key stop this save
  // too.
  WriteText(ed, dir / "f.txt", true);
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_FALSE(w->modified);
  EXPECT_EQ(dir.Get("f.txt"), "new\r\n\x1a");
  EXPECT_EQ(dir.Get("f.BAK"), "old\r\n");
}

TEST_F(WriteTest, NamesThatCannotBeWrittenAreReported) {
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  ::mkdir((dir / "sub").c_str(), 0755);
  const Case cases[] = {
      {"missing directory", dir / "nodir/x.txt", " Path not found"},
      {"directory", dir / "sub", " File access denied"},
      {"file as directory", dir / "plain/x", " Path not found"},
  };
  dir.Put("plain", "p");
  EditWindow* w = Text({"abc"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases expect the same message; without this, the last one could pass on the text shown
    // for the first.
    console.ForgetPromptsShown();
    Write(c.path);
    EXPECT_TRUE(ed.input.ErrorShown);
    EXPECT_TRUE(t.Showed(c.message + " -"));
    EXPECT_TRUE(w->modified);
  }
  EXPECT_EQ(Listing(), (std::set<std::string>{"plain", "sub"}));
}

// A file in a directory that takes no new files is written over where it
// is when no backup is due (a file named *.BAK, a block), from a temporary
// file in the rescue directory that holds the new contents whole first: a
// disk that is full half-way leaves the file as it was.
TEST_F(WriteTest, AFileInADirectoryThatTakesNoNewFilesIsWrittenOverOnceTheNewBytesAreWhole) {
  Text({"new"});
  ed.RescueDirectory = dir / "state";
  dir.Put("locked.BAK", "old");
  dir.Put("locked.txt", "old");
  files.Fail(FaultyFiles::Op::CreateTemporary, EACCES);
  Write(dir / "locked.BAK");
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(dir.Get("locked.BAK"), "new\x1a");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "state"));
  // A file that is due a backup cannot get one there: it stays as it was.
  files.Fail(FaultyFiles::Op::CreateTemporary, EACCES);
  Write(dir / "locked.txt");
  EXPECT_TRUE(t.Showed("  Unable to create .BAK file -"));
  EXPECT_EQ(dir.Get("locked.txt"), "old");
  // A full disk, or no rescue directory: the file stays as it was.
  const std::string big(5000, 'b');
  dir.Put("locked.BAK", big);
  TextPicture picture;
  picture.lines = {std::string(900, 'n'), std::string(900, 'n'), std::string(900, 'n')};
  PutText(ed, ed.text.CurrentWindow, picture);
  files.Fail(FaultyFiles::Op::CreateTemporary, EACCES);
  files.DiskFullAfter(1000);
  Write(dir / "locked.BAK");
  EXPECT_TRUE(t.Showed("  !Disk write error occurred -"));
  EXPECT_EQ(dir.Get("locked.BAK"), big);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "state"));
  files.DiskFullAfter(1u << 30);
  ed.RescueDirectory.clear();
  files.Fail(FaultyFiles::Op::CreateTemporary, EACCES);
  console.ForgetPromptsShown();
  Write(dir / "locked.BAK");
  EXPECT_TRUE(t.Showed(" File access denied -"));
  EXPECT_EQ(dir.Get("locked.BAK"), big);
}

// The backup is a second name of the old file, made before the new file
// takes the name, so that the name holds a whole file at every moment; where
// the file system keeps no second names, the backup is a copy.
TEST_F(WriteTest, TheNameHoldsAWholeFileWhileTheBackupIsMade) {
  Text({"new"});
  dir.Put("f.txt", "old\r\n");
  dir.Put("f.BAK", "older\r\n");
  int checked = 0;
  // The last step of the save: the new file takes the name.
  files.Before(FaultyFiles::Op::Rename, 2, [&] {
    ++checked;
    EXPECT_EQ(dir.Get("f.txt"), "old\r\n");
    EXPECT_EQ(dir.Get("f.BAK"), "old\r\n");
  });
  Write(dir / "f.txt");
  EXPECT_EQ(checked, 1);
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(dir.Get("f.txt"), "new\x1a");
  EXPECT_EQ(dir.Get("f.BAK"), "old\r\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"f.txt", "f.BAK"}));
  files.Fail(FaultyFiles::Op::Link, EPERM);
  Write(dir / "f.txt");
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(dir.Get("f.BAK"), "new\x1a");
  struct stat file {
  }, backup{};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &file), 0);
  ASSERT_EQ(::stat((dir / "f.BAK").c_str(), &backup), 0);
  EXPECT_NE(file.st_ino, backup.st_ino);
  EXPECT_EQ(Listing(), (std::set<std::string>{"f.txt", "f.BAK"}));
}

// A block written over an existing file in a directory that takes no new
// files never cuts it first.
TEST_F(WriteTest, ABlockOverAFileOnAFullDiskLeavesTheFile) {
  Text({std::string(900, 'a'), std::string(900, 'b')});
  ed.text.Block = {{ed.text.CurrentWindow->topLine, 1},
                   {ed.text.CurrentWindow->topLine->next(), 901}};
  ed.RescueDirectory = dir / "state";
  dir.Put("out.txt", "old contents\r\n");
  files.Fail(FaultyFiles::Op::CreateTemporary, EACCES);
  files.DiskFullAfter(500);
  t.Feed("<Wait><Esc>");
  WriteBlock(ed, dir / "out.txt");
  EXPECT_TRUE(t.Showed("  !Disk write error occurred -"));
  EXPECT_EQ(dir.Get("out.txt"), "old contents\r\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"out.txt", "state"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "state"));
}

TEST_F(WriteTest, FileExistsOnlyForFilesThatCanBeWritten) {
  t.Start({});
  dir.Put("plain.txt", "x");
  ::mkdir((dir / "sub").c_str(), 0755);
  EXPECT_TRUE(FileExists(ed, dir / "plain.txt"));
  EXPECT_FALSE(FileExists(ed, dir / "none.txt"));
  EXPECT_FALSE(FileExists(ed, dir / "sub"));
  EXPECT_FALSE(FileExists(ed, "/dev/null"));
  EXPECT_TRUE(IsDevice(ed, "/dev/null"));
  EXPECT_FALSE(IsDevice(ed, dir / "plain.txt"));
  // Planned last, because the checks above need the file to open normally.
  files.Fail(FaultyFiles::Op::Open, EACCES);
  EXPECT_FALSE(FileExists(ed, dir / "plain.txt"));
}

}  // namespace
}  // namespace pellomar::test
