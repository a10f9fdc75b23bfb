// Rescue: a termination signal ends the command under way, and between two
// commands every modified text is written to a file of its own in the rescue
// directory with exactly the bytes a save would write; the next start tells
// of the rescue once. A crash rescues the texts from its signal handler.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "files/Rescue.h"
#include "platform/Signals.h"
#include "support/FaultyFiles.h"
#include "support/FolderNames.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

int Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The rescue files in a directory (the mark of a rescue, a partial file and
// the index files left out), by name.
std::vector<std::string> RescueFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(".") && !name.ends_with(".index")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Makes the window on the named file current.
void Focus(TestEditor& t, const std::string& name) {
  EditWindow* w = t.ed.text.FirstWindow;
  while (!w->fileName.ends_with("/" + name)) w = w->next;
  t.ed.text.CurrentWindow = w;
}

// No core file from a crash a test makes.
void NoCoreFile() {
  rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

// A crash of the editor t, its texts rescued by the crash handler.
[[noreturn]] void Crash(const TestEditor& t) {
  NoCoreFile();
  CrashRescue rescue(t.ed);
  InstallSignalHandlers(nullptr);
  std::raise(SIGSEGV);
  std::abort();  // not reached
}

// File services that bring a termination signal when a chosen operation
// comes, as a signal would arrive while the editor is busy with it.
class TerminatingFiles : public FaultyFiles {
 public:
  MemoryConsole* console = nullptr;
  Op at = Op::Count;
  std::size_t Write(FileHandle file, const void* data, std::size_t n) override {
    Arrive(Op::Write);
    return FaultyFiles::Write(file, data, n);
  }
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override {
    Arrive(Op::Read);
    return FaultyFiles::Read(file, buffer, n);
  }

 private:
  void Arrive(Op op) {
    if (console != nullptr && op == at) console->RaiseTermination(SIGHUP);
  }
};

struct RescueTest : ::testing::Test {
  RescueTest() {
    dir.Put("a.txt", "alpha\r\nbeta\r\n");
    dir.Put("b.txt", "one\ntwo\n");
    dir.Put("c.txt", "same\r\n");
  }
  TestEditorSetup InDir(std::vector<std::string> args = {}) {
    return {.options = {.rescueDirectory = rescue}, .workDir = dir.path(), .args = args};
  }
  std::string Rescued(const std::string& name) const { return dir.Get(rescue + "/" + name); }

  ScratchDirectory dir;
  std::string rescue = dir / "state/pellomar";
};

TEST_F(RescueTest, ATerminationRescuesEachModifiedTextOnceAndTheNextStartTellsOfIt) {
  {
    TestEditor t(InDir({"a.txt", "b.txt", "c.txt"}));
    // a.txt changed in its window and shown in a fourth, b.txt changed.
    Focus(t, "a.txt");
    t.Type("x<Ctrl-O><Ctrl-A>a.txt<Enter>");
    Focus(t, "b.txt");
    t.Type("y");
    t.console.RaiseTermination(SIGTERM);
    t.Settle();
    EXPECT_TRUE(t.ed.QuitRequested);
    EXPECT_EQ(t.ed.TerminationSignal, SIGTERM);
    EXPECT_EQ(t.ed.RescuedTexts, 2);
    EXPECT_EQ(t.ed.UnrescuedTexts, 0);
  }
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 2u);
  const std::string pid = "." + std::to_string(::getpid());
  for (const std::string& name : names) {
    EXPECT_TRUE(name.ends_with(pid)) << name;
    EXPECT_EQ(Mode(rescue + "/" + name), 0600) << name;
  }
  EXPECT_EQ(names[0].substr(0, 6), "a.txt.");
  EXPECT_EQ(names[1].substr(0, 6), "b.txt.");
  EXPECT_EQ(Rescued(names[0]), "xalpha\r\nbeta\r\n\x1a");
  EXPECT_EQ(Rescued(names[1]), "yone\ntwo\n");
  EXPECT_EQ(Mode(rescue), 0700);
  // Each has its index, with the text's full file name.
  EXPECT_TRUE(Rescued(names[0] + ".index").ends_with("\n" + dir / "a.txt"));
  EXPECT_TRUE(Rescued(names[1] + ".index").ends_with("\n" + dir / "b.txt"));
  EXPECT_EQ(Mode(rescue + "/" + names[0] + ".index"), 0600);
  EXPECT_EQ(dir.Get("a.txt"), "alpha\r\nbeta\r\n");
  EXPECT_EQ(dir.Get("b.txt"), "one\ntwo\n");

  {
    TestEditor t(InDir());
    EXPECT_EQ(t.PromptRow().substr(0, 20 + rescue.size()), " 2 rescued texts in " + rescue);
  }
  TestEditor again(InDir());
  EXPECT_EQ(again.PromptRow(), std::string(80, ' '));
}

TEST_F(RescueTest, NothingModifiedLeavesNoFileAndNoNotice) {
  {
    TestEditor t(InDir({"a.txt"}));
    t.console.RaiseTermination(SIGINT);
    t.Settle();
    EXPECT_EQ(t.ed.TerminationSignal, SIGINT);
    EXPECT_EQ(t.ed.RescuedTexts, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(rescue));
  TestEditor t(InDir());
  EXPECT_EQ(t.PromptRow(), std::string(80, ' '));
}

// Where a termination finds the editor: each time the command under way
// stops, nothing is written over the file, and the text is rescued as it
// stood.
struct InterruptedCase {
  const char* name;
  const char* keys;     // typed before the termination comes
  FaultyFiles::Op at;   // the operation it comes at (Count: a wait for a key)
  const char* rescued;  // the bytes of a.txt's rescue file
};

void PrintTo(const InterruptedCase& c, std::ostream* os) {
  *os << c.name;
}

const InterruptedCase kInterruptedCases[] = {
    {"AtTheFileNamePrompt", "x<Ctrl-O><Ctrl-A>other", FaultyFiles::Op::Count, "x"},
    {"AtTheSaveQuestion", "x<F10>", FaultyFiles::Op::Count, "x"},
    {"AtAnErrorBox", "x<Ctrl-O><Ctrl-A>/no/such/dir/f<Enter>", FaultyFiles::Op::Count, "x"},
    {"DuringASave", "x<F6>", FaultyFiles::Op::Write, "x"},
    {"DuringAReadIntoTheText", "x<F7>a.txt<Enter>", FaultyFiles::Op::Read, nullptr},
};

class Interrupted : public RescueTest, public ::testing::WithParamInterface<InterruptedCase> {};

TEST_P(Interrupted, TheCommandStopsAndTheTextIsRescued) {
  const InterruptedCase& c = GetParam();
  std::string big;
  // More than one chunk of reading or writing, so that the keyboard is
  // looked at while the file is read or written.
  for (int i = 0; i < 10000; ++i)
    big += "line " + std::to_string(i) + " of a text to take a while\r\n";
  dir.Put("a.txt", big);
  TerminatingFiles files;
  TestEditorSetup setup = InDir({"a.txt"});
  setup.files = &files;
  {
    TestEditor t(setup);
    files.console = &t.console;
    files.at = c.at;
    if (c.at == FaultyFiles::Op::Count) t.console.RaiseTerminationWhenWaiting(SIGHUP);
    t.Type(c.keys);
    EXPECT_FALSE(t.Waiting());
    EXPECT_TRUE(t.ed.QuitRequested);
    EXPECT_EQ(t.ed.TerminationSignal, SIGHUP);
    EXPECT_EQ(t.ed.RescuedTexts, 1);
  }
  EXPECT_EQ(dir.Get("a.txt"), big);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.BAK"));
  std::vector<std::string> left = RescueFiles(dir.path());
  EXPECT_EQ(left, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "state"}));
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 1u);
  std::string bytes = Rescued(names[0]);
  if (c.rescued != nullptr) {
    EXPECT_EQ(bytes, c.rescued + big + "\x1a");
  } else {
    // The part read so far went into the text, which is rescued with it.
    EXPECT_EQ(bytes.substr(0, 1), "x");
    EXPECT_GT(bytes.size(), big.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Rescue, Interrupted, ::testing::ValuesIn(kInterruptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RescueTest, TwoRescuesOfOneNameInOneSecondKeepBoth) {
  for (int round = 0; round < 2; ++round) {
    TestEditor t(InDir({"b.txt"}));
    t.Type(round == 0 ? "p" : "q");
    t.console.RaiseTermination(SIGUSR1);
    t.Settle();
    EXPECT_EQ(t.ed.RescuedTexts, 1);
  }
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> texts = {Rescued(names[0]), Rescued(names[1])};
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"pone\ntwo\n", "qone\ntwo\n"}));
}

TEST_F(RescueTest, ARescueDirectoryThatCannotBeMadeCountsTheTextsLost) {
  dir.Put("state", "a file where the directory should be");
  TestEditor t(InDir({"b.txt"}));
  t.Type("z");
  t.console.RaiseTermination(SIGTERM);
  t.Settle();
  EXPECT_EQ(t.ed.RescuedTexts, 0);
  EXPECT_EQ(t.ed.UnrescuedTexts, 1);
  EXPECT_EQ(dir.Get("b.txt"), "one\ntwo\n");
}

TEST(RescueDirectory, IsTheStateDirectoryOrItsDefaultUnderHome) {
  PosixFileServices files;
  const char* savedState = std::getenv("XDG_STATE_HOME");
  std::string state = savedState != nullptr ? savedState : "";
  ::setenv("XDG_STATE_HOME", "/somewhere/state/", 1);
  EXPECT_EQ(DefaultRescueDirectory(files), "/somewhere/state/pellomar");
  ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
  EXPECT_EQ(DefaultRescueDirectory(files), files.HomeDirectory() + "/.local/state/pellomar");
  if (savedState != nullptr) {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

TEST(TerminationSignals, OnlyTheFirstIsRecordedAndItWakesTheWait) {
  InstallSignalHandlers(nullptr);
  EXPECT_EQ(PendingTermination(), 0);
  ASSERT_GE(TerminationWakeFd(), 0);
  std::raise(SIGUSR2);
  std::raise(SIGALRM);
  EXPECT_EQ(PendingTermination(), SIGUSR2);
  char byte = 0;
  EXPECT_EQ(::read(TerminationWakeFd(), &byte, 1), 1);
  DrainTerminationWake();
  RemoveSignalHandlers();
  EXPECT_EQ(PendingTermination(), 0);
}

// Two crash signals at once: the second waits until the first one's handler
// has given the terminal back and rescued the texts, then the first takes
// its course.
TEST(CrashSignals, ASecondOneWaitsForTheFirstsHandler) {
  auto crash = [] {
    NoCoreFile();
    InstallSignalHandlers([] {
      static int entries = 0;
      if (++entries == 1) std::raise(SIGBUS);  // comes while the terminal is given back
      static constexpr char kDone[] = "given back\n";
      ssize_t ignored = ::write(2, kDone, sizeof kDone - 1);
      (void)ignored;
    });
    SetCrashRescue([] {
      static constexpr char kDone[] = "rescued\n";
      ssize_t ignored = ::write(2, kDone, sizeof kDone - 1);
      (void)ignored;
    });
    std::raise(SIGSEGV);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "^given back\nrescued\n$");
}

// A crash: the handler rescues the modified texts with async-signal-safe
// calls, then the signal takes its course.
TEST_F(RescueTest, ACrashRescuesTheModifiedTexts) {
  auto crash = [this] {
    TestEditor t(InDir({"a.txt", "b.txt"}));
    Focus(t, "a.txt");
    t.Type("x");
    Focus(t, "b.txt");
    t.Type("y");
    Crash(t);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "2 of 2 modified texts rescued");
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(Rescued(names[0]), "xalpha\r\nbeta\r\n\x1a");
  EXPECT_EQ(Rescued(names[1]), "yone\ntwo\n");
  EXPECT_EQ(Mode(rescue + "/" + names[0]), 0600);
  EXPECT_EQ(Mode(rescue), 0700);
  EXPECT_TRUE(Rescued(names[0] + ".index").ends_with("\n" + dir / "a.txt"));
  EXPECT_TRUE(Rescued(names[1] + ".index").ends_with("\n" + dir / "b.txt"));
  TestEditor t(InDir());
  EXPECT_EQ(t.PromptRow().substr(0, 20), " 2 rescued texts in ");
}

// The store's line that the rescue must not start from: the cursor's line,
// gone in the middle of an edit.
void LoseTheCursorLine(TestEditor& t) {
  t.ed.text.CurrentWindow->curLine = nullptr;
}

// A damaged line list: the last line leads back to the first.
void CloseTheLinesInACircle(TestEditor& t) {
  TextLine* first = FirstLineOf(t.ed.text.CurrentWindow->topLine);
  TextLine* last = first;
  while (last->next() != nullptr) last = last->next();
  last->setNext(first);
}

// The rescue walks a text from its first line, whatever line the cursor is
// on, and reports it rescued only when what it wrote is the whole text.
TEST_F(RescueTest, ATerminationRescuesFromTheTextsFirstLine) {
  {
    TestEditor t(InDir({"a.txt"}));
    t.Type("<Down>x");
    LoseTheCursorLine(t);
    RescueModifiedTexts(t.ed);
    EXPECT_EQ(t.ed.RescuedTexts, 1);
    t.ed.text.CurrentWindow->curLine = t.ed.text.CurrentWindow->topLine->next();
  }
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(Rescued(names[0]), "alpha\r\nxbeta\r\n\x1a");
}

TEST_F(RescueTest, ACrashRescuesFromTheTextsFirstLine) {
  auto crash = [this] {
    TestEditor t(InDir({"a.txt"}));
    t.Type("<Down>x");
    LoseTheCursorLine(t);
    Crash(t);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "1 of 1 modified texts rescued");
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(Rescued(names[0]), "alpha\r\nxbeta\r\n\x1a");
}

// A line list that does not end is walked no further than the text's
// recorded size, and leaves no file (under a file-size limit, where a walk
// without bound would end too).
TEST_F(RescueTest, ACrashStopsAtALineListThatDoesNotEnd) {
  auto crash = [this] {
    rlimit small{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &small);
    TestEditor t(InDir({"a.txt"}));
    t.Type("x");
    CloseTheLinesInACircle(t);
    Crash(t);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "0 of 1 modified texts rescued");
  EXPECT_EQ(test::SortedNames(rescue), std::vector<std::string>{});
}

TEST_F(RescueTest, ATerminationStopsAtALineListThatDoesNotEnd) {
  FaultyFiles files;
  files.DiskFullAfter(1 << 20);  // where a walk without bound ends
  TestEditorSetup setup = InDir({"a.txt"});
  setup.files = &files;
  TestEditor t(setup);
  t.Type("x");
  TextLine* last = t.ed.text.CurrentWindow->topLine->next()->next();
  CloseTheLinesInACircle(t);
  RescueModifiedTexts(t.ed);
  last->setNext(nullptr);
  EXPECT_EQ(t.ed.RescuedTexts, 0);
  EXPECT_EQ(t.ed.UnrescuedTexts, 1);
  EXPECT_LT(files.bytesWritten(), 100u);
  EXPECT_EQ(test::SortedNames(rescue), std::vector<std::string>{});
}

// File services that look at the rescue directory at every write until the
// first rename: no file may be there under a rescue file's name before it
// is whole.
class WatchedFiles : public FaultyFiles {
 public:
  std::string directory;
  std::vector<std::string> seen;
  std::size_t Write(FileHandle file, const void* data, std::size_t n) override {
    if (!renamed_) {
      for (const std::string& name : test::SortedNames(directory)) seen.push_back(name);
    }
    return FaultyFiles::Write(file, data, n);
  }
  void Rename(const std::string& oldName, const std::string& newName) override {
    renamed_ = true;
    FaultyFiles::Rename(oldName, newName);
  }

 private:
  bool renamed_ = false;
};

TEST_F(RescueTest, ARescueFileHasItsNameOnlyOnceItIsWhole) {
  std::string big;
  for (int i = 0; i < 10000; ++i) big += "line " + std::to_string(i) + "\n";
  dir.Put("b.txt", big);
  WatchedFiles files;
  files.directory = rescue;
  TestEditorSetup setup = InDir({"b.txt"});
  setup.files = &files;
  TestEditor t(setup);
  t.Type("x");
  RescueModifiedTexts(t.ed);
  EXPECT_EQ(t.ed.RescuedTexts, 1);
  ASSERT_FALSE(files.seen.empty());
  for (const std::string& name : files.seen) EXPECT_TRUE(name.starts_with(".partial.")) << name;
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(Rescued(names[0]), "x" + big);
  EXPECT_EQ(test::SortedNames(rescue),
            (std::vector<std::string>{".unannounced", names[0], names[0] + ".index"}));
}

// A rescue that cannot be written whole leaves nothing behind, neither under
// a rescue file's name nor as a partial file.
TEST_F(RescueTest, ACrashRescueThatCannotBeWrittenWholeLeavesNothing) {
  auto crash = [this] {
    std::signal(SIGXFSZ, SIG_IGN);
    std::string big;
    for (int i = 0; i < 10000; ++i) big += "line " + std::to_string(i) + "\n";
    dir.Put("b.txt", big);
    TestEditor t(InDir({"b.txt"}));
    t.Type("x");
    rlimit small{20000, 20000};
    ::setrlimit(RLIMIT_FSIZE, &small);
    Crash(t);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "0 of 1 modified texts rescued");
  EXPECT_EQ(test::SortedNames(rescue), std::vector<std::string>{});
}

// A key or a paste being carried out is marked as such, and a crash rescue
// taken then ends its file's name with ".mid-edit": the text may be caught
// half-way through a change.
TEST_F(RescueTest, AKeyOrAPasteIsMarkedWhileItIsCarriedOut) {
  TestEditor t(InDir({"a.txt"}));
  EXPECT_EQ(t.ed.CommandUnderway, 0);
  std::vector<int> during;
  auto check = t.ed.afterCommand;
  t.ed.afterCommand = [&](EditorState& ed) {
    during.push_back(static_cast<int>(ed.CommandUnderway));
    check(ed);
  };
  t.Type("x<Down>");
  t.console.FeedPaste("p");
  t.Settle();
  t.ed.afterCommand = check;
  EXPECT_EQ(during, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(t.ed.CommandUnderway, 0);
}

TEST_F(RescueTest, ACrashDuringACommandSaysSoInTheRescueFilesName) {
  auto crash = [this] {
    TestEditor t(InDir({"a.txt"}));
    t.Type("x");
    t.ed.CommandUnderway = 1;
    Crash(t);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "1 of 1 modified texts rescued");
  std::vector<std::string> names = RescueFiles(rescue);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with("a.txt.")) << names[0];
  EXPECT_TRUE(names[0].ends_with(".mid-edit")) << names[0];
  EXPECT_EQ(Rescued(names[0]), "xalpha\r\nbeta\r\n\x1a");
  TestEditor t(InDir());
  EXPECT_EQ(t.PromptRow().substr(0, 19), " 1 rescued text in ");
}

// The rescue directory is never a symbolic link and always the user's own:
// a link put there, or a directory of another user, takes no text (and the
// editor says why), and one that others could enter is made private.
struct FolderCase {
  const char* name;
  void (*prepare)(const std::string& rescue, const std::string& elsewhere);
  bool rescued;
};

const FolderCase kFolderCases[] = {
    {"ALinkToAnotherFolder",
     [](const std::string& rescue, const std::string& elsewhere) {
       ASSERT_EQ(::symlink(elsewhere.c_str(), rescue.c_str()), 0);
     },
     false},
    {"AFolderOthersMayEnter",
     [](const std::string& rescue, const std::string&) {
       ASSERT_EQ(::mkdir(rescue.c_str(), 0700), 0);
       ASSERT_EQ(::chmod(rescue.c_str(), 0777), 0);
     },
     true},
    // Only root can give a folder away; for other users the case is the
    // same as the link's (skipped when the folder cannot be given).
    {"AFolderOfAnotherUser",
     [](const std::string& rescue, const std::string&) {
       ASSERT_EQ(::mkdir(rescue.c_str(), 0700), 0);
       if (::chown(rescue.c_str(), 4321, 4321) != 0) GTEST_SKIP() << "needs root";
     },
     false},
};

class RescueFolder : public RescueTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  void SetUp() override {
    ::mkdir((dir / "state").c_str(), 0700);
    ::mkdir(elsewhere.c_str(), 0777);
    GetParam().prepare(rescue, elsewhere);
  }
  std::string elsewhere = dir / "elsewhere";
};

TEST_P(RescueFolder, IsTheUsersOwnAndPrivate) {
  {
    TestEditor t(InDir({"a.txt"}));
    t.Type("x");
    t.console.RaiseTermination(SIGTERM);
    t.Settle();
    EXPECT_EQ(t.ed.RescuedTexts, GetParam().rescued ? 1 : 0);
    EXPECT_EQ(t.ed.UnrescuedTexts, GetParam().rescued ? 0 : 1);
    EXPECT_EQ(t.ed.RescueDirectoryRefused, !GetParam().rescued);
  }
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  if (GetParam().rescued) {
    EXPECT_EQ(Mode(rescue), 0700);
    EXPECT_EQ(RescueFiles(rescue).size(), 1u);
    return;
  }
  // The crash handler refuses it too.
  auto crash = [this] {
    TestEditor t(InDir({"a.txt"}));
    t.Type("x");
    Crash(t);
  };
  EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "is no directory of the user's own");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Rescue, RescueFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellomar
