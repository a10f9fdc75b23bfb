// Saving a text over its own file without losing what the file holds: a text
// that a read left incomplete and a file that another program rewrote since
// are saved only when the user says so; a file with several names keeps them
// all; the owner is kept; the temporary files of a save never stay.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

const std::string kNotWhole = " Text is not the whole file";
const std::string kSaveAnyway = " Text is not the whole file. Save anyway? (Y/N)";
const std::string kChanged = " File changed on disk since read. Overwrite? (Y/N)";

std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// File services on which the abort key is pressed while the file is read.
class AbortingFiles : public FaultyFiles {
 public:
  MemoryConsole* console = nullptr;
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override {
    if (console != nullptr) console->Feed(std::string(1, '\x15'));  // the abort key, Ctrl-U
    console = nullptr;
    return FaultyFiles::Read(file, buffer, n);
  }
};

std::string Lines(int count, int length) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::string(static_cast<std::size_t>(length), 'm') + "\r\n";
  return text;
}

// A read that leaves part of the file out, and reads that do not.
struct ReadCase {
  const char* name;
  std::string (*bytes)();
  bool whole;
  std::size_t heapBudget;  // 0: the test editor's own
  bool abort;              // the abort key while the file is read
  const char* afterOpen;   // keys that answer what the open shows
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

const ReadCase kReadCases[] = {
    {"DataAfterTheEndMark",
     [] {
       return std::string(
           "abc\r\n\x1a"
           "def\r\n");
     },
     false, 0, false, ""},
    {"TwoEndMarks", [] { return std::string("abc\r\n\x1a\x1a"); }, false, 0, false, ""},
    {"ALineOf2000Characters", [] { return std::string(2000, 'x') + "\r\n"; }, false, 0, false, ""},
    {"BeyondTheHeapBudget", [] { return Lines(6000, 70); }, false, 256u << 10, false,
     "<Wait><Esc>"},
    {"AbortedWhileRead", [] { return Lines(10, 5); }, false, 0, true, "<Wait><Esc>"},
    {"OneFinalEndMark", [] { return std::string("abc\r\ndef\r\n\x1a"); }, true, 0, false, ""},
    {"ACrLfText", [] { return std::string("abc\r\n") + std::string(998, 'y') + "\r\n"; }, true, 0,
     false, ""},
    {"AnLfText",
     [] {
       return std::string(
                  "abc\n\x1a"
                  "def\n") +
              std::string(998, 'z');
     },
     true, 0, false, ""},
};

class CutRead : public ::testing::TestWithParam<ReadCase> {
 protected:
  // An editor with the file open.
  std::unique_ptr<TestEditor> Open() {
    const ReadCase& c = GetParam();
    TestEditorSetup setup{.workDir = dir.path(), .files = &files};
    setup.options.heapBudget = c.heapBudget;
    auto t = std::make_unique<TestEditor>(setup);
    if (c.abort) files.console = &t->console;
    t->Type(std::string("<Ctrl-O><Ctrl-A>f.txt<Enter>") + c.afterOpen);
    return t;
  }
  ScratchDirectory dir;
  AbortingFiles files;
};

TEST_P(CutRead, ShowsTheNoticeAndAsksBeforeSavingOverTheFile) {
  const ReadCase& c = GetParam();
  const std::string bytes = c.bytes();
  dir.Put("f.txt", bytes);
  dir.Put("f.BAK", "old backup");
  std::unique_ptr<TestEditor> t = Open();
  ASSERT_FALSE(t->Waiting());
  ASSERT_EQ(t->ed.text.WindowCount, 2);  // below the start-up window
  EXPECT_EQ(Trimmed(t->PromptRow()), c.whole ? "" : kNotWhole);
  EXPECT_EQ(t->Window()->partialText, !c.whole);
  if (c.whole) {
    t->Type("<Alt-F6>");  // saved without a question, and closed
    EXPECT_FALSE(t->Waiting());
    EXPECT_EQ(t->ed.text.WindowCount, 1);
    return;
  }
  t->Type("<F6>n");  // No: nothing is written
  EXPECT_FALSE(t->Waiting());
  EXPECT_EQ(dir.Get("f.txt"), bytes);
  EXPECT_EQ(dir.Get("f.BAK"), "old backup");
  t->Type("<Alt-F6>n");  // nor by save and close; the window stays
  EXPECT_EQ(dir.Get("f.txt"), bytes);
  EXPECT_EQ(t->ed.text.WindowCount, 2);
  t->Type("<F6>y");  // Yes: saved, the file kept as the backup
  EXPECT_NE(dir.Get("f.txt"), bytes);
  EXPECT_EQ(dir.Get("f.BAK"), bytes);
  EXPECT_FALSE(t->Window()->partialText);
  const std::string saved = dir.Get("f.txt");
  t->Type("<Down*9>x<F6>");  // the file is the text now: no more questions
  EXPECT_FALSE(t->Waiting()) << t->PromptRow();
  EXPECT_NE(dir.Get("f.txt"), saved);
}

INSTANTIATE_TEST_SUITE_P(Reads, CutRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SaveTest : ::testing::Test {
  SaveTest() { dir.Put("f.txt", "alpha\r\n"); }
  TestEditorSetup InDir() { return {.workDir = dir.path(), .args = {"f.txt"}}; }
  ScratchDirectory dir;
};

TEST_F(SaveTest, TheSaveQuestionOfACutTextIsAsked) {
  dir.Put("f.txt",
          "abc\x1a"
          "def");
  TestEditor t(InDir());
  t.Type("<F6>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(Trimmed(t.PromptRow()), kSaveAnyway);
}

TEST_F(SaveTest, WritingACutTextToAnotherNameDoesNotAsk) {
  dir.Put("f.txt",
          "abc\x1a"
          "def");
  TestEditor t(InDir());
  t.Type("<Ctrl-F6>g.txt<Enter>");
  EXPECT_FALSE(t.Waiting());
  EXPECT_EQ(dir.Get("g.txt"), "abc\r\n\x1a");
  EXPECT_EQ(dir.Get("f.txt"),
            "abc\x1a"
            "def");
}

TEST_F(SaveTest, ReadingACutFileIntoATextShowsTheNotice) {
  dir.Put("cut.txt", std::string(1500, 'c'));
  TestEditor t(InDir());
  t.Type("<F7>cut.txt<Enter>");
  EXPECT_EQ(Trimmed(t.PromptRow()), kNotWhole);
  EXPECT_FALSE(t.Window()->partialText);  // its own file was read whole
  t.Type("<F6>");
  EXPECT_FALSE(t.Waiting());
}

TEST_F(SaveTest, AFileRewrittenSinceItWasReadIsNotOverwrittenAfterNo) {
  TestEditor t(InDir());
  t.Type("x");
  dir.Put("f.txt", "written by another program\r\n");
  t.Type("<F6>");
  ASSERT_TRUE(t.Waiting());
  EXPECT_EQ(Trimmed(t.PromptRow()), kChanged);
  TestEditor u(InDir());
  u.Type("x");
  dir.Put("f.txt", "written again\r\n");
  u.Type("<F6>n");
  EXPECT_EQ(dir.Get("f.txt"), "written again\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "f.BAK"));
  EXPECT_TRUE(u.Window()->modified);
  u.Type("<F6>y");
  EXPECT_EQ(dir.Get("f.txt"), "xwritten by another program\r\n\x1a");
  EXPECT_EQ(dir.Get("f.BAK"), "written again\r\n");
  u.Type("y<F6>");  // saved by the editor itself since: no question
  EXPECT_FALSE(u.Waiting());
  EXPECT_EQ(dir.Get("f.txt"), "xywritten by another program\r\n\x1a");
}

TEST_F(SaveTest, AFileReplacedSinceItWasReadAsksToo) {
  TestEditor t(InDir());
  t.Type("x");
  dir.Put("new.txt", "alpha\r\n");  // the same bytes, another file
  std::filesystem::rename(dir / "new.txt", dir / "f.txt");
  t.Type("<F10>y<Wait>n");  // the save question, then No to overwriting
  EXPECT_FALSE(t.ed.QuitRequested);
  EXPECT_EQ(dir.Get("f.txt"), "alpha\r\n");
}

TEST_F(SaveTest, AFileWithTwoNamesKeepsBothWithTheNewBytes) {
  ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "g.txt").c_str()), 0);
  TestEditor t(InDir());
  t.Type("x<F6>");
  EXPECT_EQ(dir.Get("f.txt"), "xalpha\r\n\x1a");
  EXPECT_EQ(dir.Get("g.txt"), "xalpha\r\n\x1a");
  EXPECT_EQ(dir.Get("f.BAK"), "alpha\r\n");
  struct stat f {
  }, g{};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &f), 0);
  ASSERT_EQ(::stat((dir / "g.txt").c_str(), &g), 0);
  EXPECT_EQ(f.st_ino, g.st_ino);
  EXPECT_EQ(f.st_nlink, 2u);
  // A shorter text leaves nothing of the longer one behind.
  t.Type("<Del><Del><Del><Del><F6>");
  EXPECT_EQ(dir.Get("g.txt"), "xa\r\n\x1a");
  EXPECT_EQ(dir.Get("f.BAK"), "xalpha\r\n\x1a");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.BAK", "f.txt", "g.txt"}));
}

// A file of several names is written over where it is only once its new
// contents are whole in a temporary file beside it: a save that cannot be
// written leaves every name as it was.
TEST_F(SaveTest, ALinkedFileOnAFullDiskKeepsItsBytes) {
  const std::string old = Lines(200, 40);
  dir.Put("f.txt", old);
  ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "g.txt").c_str()), 0);
  FaultyFiles files;
  TestEditorSetup setup = InDir();
  setup.files = &files;
  setup.recordPrompts = true;
  TestEditor t(setup);
  t.Type("x");
  files.DiskFullAfter(old.size() + 100);  // room for the old bytes, not for both
  t.Type("<F6><Wait><Esc>");
  EXPECT_TRUE(t.Showed("  !Disk write error occurred -"));
  EXPECT_TRUE(t.Window()->modified);
  EXPECT_EQ(dir.Get("f.txt"), old);
  EXPECT_EQ(dir.Get("g.txt"), old);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.txt", "g.txt"}));
}

// Under a file-size limit (the process's own, in a child) a text grown past
// it is not saved over a file of two names: the new bytes do not fit beside
// it, and the file is left as it was, where it was left cut at the limit.
TEST_F(SaveTest, ALinkedFileBeyondTheFileSizeLimitKeepsItsBytes) {
  ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "g.txt").c_str()), 0);
  dir.Put("big.txt", Lines(2000, 60));
  pid_t child = ::fork();
  if (child == 0) {
    rlimit limit{65536, 65536};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    TestEditor t(InDir());
    t.Type("<F7>big.txt<Enter><F6><Wait><Esc>");
    ::_exit(t.Window()->modified ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Get("f.txt"), "alpha\r\n");
  EXPECT_EQ(dir.Get("g.txt"), "alpha\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"big.txt", "f.txt", "g.txt"}));
}

// A copy over the file that does not end leaves the whole new text in the
// temporary file and a record of it, and the next start names that file.
TEST_F(SaveTest, ACopyOverALinkedFileThatFailsKeepsTheWholeTextAndTheNextStartNamesIt) {
  ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "g.txt").c_str()), 0);
  FaultyFiles files;
  TestEditorSetup setup = InDir();
  setup.files = &files;
  setup.options.rescueDirectory = dir / "state";
  std::string kept;
  {
    TestEditorSetup recording = setup;
    recording.recordPrompts = true;
    TestEditor t(recording);
    // Once the file is given room for the new text, the record is written,
    // and then every write fails.
    files.Before(FaultyFiles::Op::Reserve, 1,
                 [&] { files.Fail(FaultyFiles::Op::Write, EIO, 2, -1); });
    t.Type("x<F6><Wait><Esc>");
    EXPECT_TRUE(t.Showed("  DOS critical error - Device not ready -"));
    EXPECT_TRUE(t.Window()->modified);
    for (const std::string& name : dir.Names()) {
      if (name.starts_with(".f.txt.pellomar-")) kept = name;
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(dir.Get(kept), "xalpha\r\n\x1a");
    EXPECT_EQ(dir.Get("f.BAK"), "alpha\r\n");
    files.Heal(FaultyFiles::Op::Write);
  }
  TestEditor next(setup);
  EXPECT_EQ(Trimmed(next.PromptRow()).substr(0, 31), " Save cut short, whole text in ");
  EXPECT_NE(next.PromptRow().find(kept.substr(0, 20)), std::string::npos) << next.PromptRow();
  // Said once.
  TestEditor third(setup);
  EXPECT_EQ(Trimmed(third.PromptRow()), "");
}

// A later save of the file that ends takes the whole text left behind, and
// its record, away: the next start has nothing to tell.
TEST_F(SaveTest, ALaterSaveThatEndsTakesAwayWhatAFailedCopyLeft) {
  ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "g.txt").c_str()), 0);
  FaultyFiles files;
  TestEditorSetup setup = InDir();
  setup.files = &files;
  setup.options.rescueDirectory = dir / "state";
  {
    TestEditor t(setup);
    files.Fail(FaultyFiles::Op::Truncate, EIO);
    t.Type("x<F6><Wait><Esc>");
    ASSERT_EQ(dir.Names().size(), 5u);  // the temporary file and the rescue directory too
    t.Type("y<F6><Wait>y");             // the file changed since: overwrite it
    EXPECT_FALSE(t.Window()->modified);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.BAK", "f.txt", "g.txt", "state"}));
  EXPECT_EQ(dir.Get("g.txt"), "xyalpha\r\n\x1a");
  for (const auto& entry : std::filesystem::directory_iterator(dir / "state")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
  TestEditor next(setup);
  EXPECT_EQ(Trimmed(next.PromptRow()), "");
}

TEST_F(SaveTest, AFailedRewriteOfALinkedFileKeepsTheBackup) {
  ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "g.txt").c_str()), 0);
  FaultyFiles files;
  TestEditorSetup setup = InDir();
  setup.files = &files;
  TestEditor t(setup);
  files.Fail(FaultyFiles::Op::Truncate, EIO);
  t.Type("x<F6><Wait><Esc>");
  EXPECT_EQ(dir.Get("f.BAK"), "alpha\r\n");
  EXPECT_TRUE(t.Window()->modified);
  // The new text stays whole in the temporary file beside it.
  std::vector<std::string> names = dir.Names();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_TRUE(names[0].starts_with(".f.txt.pellomar-")) << names[0];
  EXPECT_EQ(dir.Get(names[0]), "xalpha\r\n\x1a");
}

TEST_F(SaveTest, TheOwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
  ASSERT_EQ(::chown((dir / "f.txt").c_str(), 4321, 4322), 0);
  TestEditor t(InDir());
  t.Type("x<F6>");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(dir.Get("f.txt"), "xalpha\r\n\x1a");
}

// An unprivileged user made by ids alone, for the cases where root would
// meet no bar: body runs in a child process as that user (a member of the
// groups), and its answer is the child's exit status (0 when it holds, 2
// when the user could not be taken on).
constexpr uid_t kOwner = 4321, kSaver = 4323;
constexpr gid_t kShared = 4322, kSaversOwn = 4324;
int AsSaver(const std::function<bool()>& body) {
  pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {kShared};
    if (::setgroups(1, groups) != 0 || ::setresgid(kSaversOwn, kSaversOwn, kSaversOwn) != 0 ||
        ::setresuid(kSaver, kSaver, kSaver) != 0) {
      ::_exit(2);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A member of a file's group who saves it cannot give the new file another
// owner: the file is written over where it is, and keeps its owner and group.
// The saver must not be root, for whom owners are no bar: the test takes on
// another user in a child process when it runs as root (as in CI), and is
// skipped for any other user, who cannot make a file of another owner.
TEST_F(SaveTest, AGroupMemberKeepsTheOwnerAndGroupOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to make";
  ASSERT_EQ(::chown(dir.path().c_str(), kSaver, kSaversOwn), 0);
  ASSERT_EQ(::chown((dir / "f.txt").c_str(), kOwner, kShared), 0);
  ASSERT_EQ(::chmod((dir / "f.txt").c_str(), 0664), 0);
  struct stat before {};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &before), 0);
  EXPECT_EQ(AsSaver([&] {
              TestEditor t(InDir());
              t.Type("x<F6>");
              return !t.Waiting() && !t.Window()->modified;
            }),
            0);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kOwner);
  EXPECT_EQ(st.st_gid, kShared);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(st.st_ino, before.st_ino);
  EXPECT_EQ(dir.Get("f.txt"), "xalpha\r\n\x1a");
  EXPECT_EQ(dir.Get("f.BAK"), "alpha\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.BAK", "f.txt"}));
}

// A file of mode 644 of another user opens read-only for a user who may read
// it: the prompt line says so, a save over it is refused, the text stays
// modified, and it can be written to another name. (Root, for whom the bits
// are no bar, takes on another user as above.)
TEST_F(SaveTest, AReadOnlyFileOfAnotherUserOpens) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to make";
  ASSERT_EQ(::chown(dir.path().c_str(), kSaver, kSaversOwn), 0);
  ASSERT_EQ(::chown((dir / "f.txt").c_str(), kOwner, kOwner), 0);
  ASSERT_EQ(::chmod((dir / "f.txt").c_str(), 0644), 0);
  EXPECT_EQ(AsSaver([&] {
              TestEditorSetup setup = InDir();
              setup.recordPrompts = true;
              TestEditor t(setup);
              if (t.ed.QuitRequested || !t.Showed(" File is read-only")) return false;
              t.Type("x<F6><Wait><Esc>");
              if (!t.Showed(" File access denied -") || !t.Window()->modified) return false;
              t.Type("<Ctrl-F6>g.txt<Enter>");
              return !t.Waiting() && !t.Window()->modified;
            }),
            0);
  EXPECT_EQ(dir.Get("f.txt"), "alpha\r\n");
  EXPECT_EQ(dir.Get("g.txt"), "xalpha\r\n\x1a");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.txt", "g.txt"}));
}

// Leftovers are told by this machine's name and the process id: those of
// ended processes here go, those of live ones and of other machines sharing
// the folder stay. The folder is looked at on the first save of the file.
TEST_F(SaveTest, LeftoversOfEndedSavesGoAndThoseOfLiveOnesStay) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // a process that no longer exists
  const std::string ended = std::to_string(child);
  const std::string here = ".f.txt.pellomar-" + HostName() + "-";
  const std::string dead = here + ended + "-abcdef";
  const std::string live = here + std::to_string(::getppid()) + "-ghijkl";
  const std::string other = ".g.txt.pellomar-" + HostName() + "-" + ended + "-mnopqr";
  const std::string elsewhere = ".f.txt.pellomar-" + HostName() + "x-" + ended + "-stuvwx";
  for (const std::string& name : {dead, live, other, elsewhere}) dir.Put(name, "leftover");
  FaultyFiles files;
  TestEditorSetup setup = InDir();
  setup.files = &files;
  TestEditor t(setup);
  t.Type("x<F6>");
  std::vector<std::string> expected{live, elsewhere, other, "f.BAK", "f.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
  const int listed = files.Calls(FaultyFiles::Op::ListDirectory);
  t.Type("y<F6>z<F6>");
  EXPECT_EQ(files.Calls(FaultyFiles::Op::ListDirectory), listed);
  EXPECT_EQ(dir.Get("f.txt"), "xyzalpha\r\n\x1a");
}

// Under a file-size limit a save fails with the disk-write error (the signal
// of the limit is ignored), the editor goes on, and nothing is left.
TEST_F(SaveTest, AWriteBeyondTheFileSizeLimitIsADiskWriteError) {
  FaultyFiles files;
  TestEditorSetup setup = InDir();
  setup.files = &files;
  TestEditor t(setup);
  files.Fail(FaultyFiles::Op::Write, EFBIG);
  t.Type("x<F6><Wait><Esc>");
  EXPECT_FALSE(t.ed.QuitRequested);
  EXPECT_TRUE(t.Window()->modified);
  EXPECT_EQ(dir.Get("f.txt"), "alpha\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.txt"}));
}

}  // namespace
}  // namespace pellomar
