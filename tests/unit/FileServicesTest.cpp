/*
 * Checks PosixFileServices against real files, directories, links, fifos and devices, and the
 * mapping from errno to result codes. Most tests run in a scratch directory, call one or more
 * operations and then read files.lastResult, the field in which an operation leaves its outcome,
 * so each check of it has to come before the next call. Device failures are reported beside it, in
 * criticalErrorSeen and criticalErrorCode. Some tests change state of the whole process, such as
 * the umask, the handle limit or the current directory, and put it back. The last test needs no
 * file at all: it feeds errno values straight to ClassifyErrno.
 */
#include "platform/FileServices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "support/ScratchDirectory.h"

namespace pellomar {
namespace {

// F_GETFD only reads the descriptor's flags, so asking changes nothing; it fails when the number
// is not open. The answer holds only until the number is given out again, so ask right after the
// close.
bool HandleOpen(FileHandle file) {
  return ::fcntl(file, F_GETFD) != -1;
}

class FileServicesTest : public ::testing::Test {
 protected:
  // Other tests count on these contents: a size of 5 in the facts, "he" after a cut to 2 bytes,
  // and sub as an existing directory to move into. ASSERT stops the test here if the directory
  // can't be made.
  void SetUp() override {
    dir.Put("file.txt", "hello");
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
  }
  ScratchDirectory dir;
  PosixFileServices files;
};

// Each failure a caller meets, from the real situation, with its code.
TEST_F(FileServicesTest, FailuresGiveTheirResultCodes) {
  // A row's run makes the call and checks the handle where the operation returns one; the loop
  // below then checks the code.
  struct Case {
    const char* what;
    std::function<void(PosixFileServices&, const ScratchDirectory&)> run;
    uint8_t code;
  };
  // Each of these helpers takes a name and gives back a function for the table. The inner lambda
  // keeps only the pointer, which is enough because the names are string literals and live as long
  // as the program.
  auto open = [](const char* name) {
    return [name](PosixFileServices& f, const ScratchDirectory& d) {
      EXPECT_EQ(f.Open(d / name), NoFile);
    };
  };
  auto openForReading = [](const char* name) {
    return [name](PosixFileServices& f, const ScratchDirectory& d) {
      EXPECT_EQ(f.OpenForReading(d / name), NoFile);
    };
  };
  auto create = [](const char* name) {
    return [name](PosixFileServices& f, const ScratchDirectory& d) {
      EXPECT_EQ(f.Create(d / name), NoFile);
    };
  };
  // Erase is called for its effect on lastResult alone, so a row for it has no handle to check;
  // the same goes for changing the directory.
  auto erase = [](const char* name) {
    return [name](PosixFileServices& f, const ScratchDirectory& d) { f.Erase(d / name); };
  };
  auto chdir = [](const char* name) {
    return [name](PosixFileServices& f, const ScratchDirectory& d) {
      f.SetCurrentDirectory(d / name);
    };
  };
  // The rows separate a missing last part of a name from a missing directory on the way to it.
  // With "missing.txt" only the file is absent, which gives IoFileNotFound; with "nodir/a.txt" the
  // parent is absent, which gives IoPathNotFound. A file used as a directory counts as a bad path
  // too, while a directory used as a file is IoAccessDenied.
  const std::vector<Case> cases = {
      {"open a missing file", open("missing.txt"), IoFileNotFound},
      {"open in a missing directory", open("nodir/a.txt"), IoPathNotFound},
      {"open in a missing directory two levels down", open("nodir/deeper/a.txt"), IoPathNotFound},
      {"open below a file", open("file.txt/a.txt"), IoPathNotFound},
      {"open a directory", open("sub"), IoAccessDenied},
      {"open a missing file for reading", openForReading("missing.txt"), IoFileNotFound},
      {"open for reading in a missing directory", openForReading("nodir/a"), IoPathNotFound},
      {"open a directory for reading", openForReading("sub"), IoAccessDenied},
      {"create in a missing directory", create("nodir/a.txt"), IoPathNotFound},
      {"create below a file", create("file.txt/a.txt"), IoPathNotFound},
      {"create over a directory", create("sub"), IoAccessDenied},
      {"erase a missing file", erase("missing.txt"), IoFileNotFound},
      {"erase in a missing directory", erase("nodir/a.txt"), IoPathNotFound},
      {"erase a directory", erase("sub"), IoAccessDenied},
      {"change to a missing directory", chdir("missing"), IoFileNotFound},
      {"change to a directory below a missing one", chdir("nodir/deeper"), IoPathNotFound},
      {"change to a file", chdir("file.txt"), IoPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.lastResult = 77;  // every operation sets its own result
    c.run(files, dir);
    EXPECT_EQ(files.lastResult, c.code);
    // None of these failures comes from a device. The loop does not clear the flag, so it must
    // stay unset through all the rows.
    EXPECT_FALSE(files.criticalErrorSeen);
  }
  EXPECT_EQ(dir.Get("file.txt"), "hello");  // nothing failed touched the file
}

// The steps build on each other: the text "hello" goes from file.txt to old.txt and then to
// sub/moved.txt, where the last, failing rename must leave it.
TEST_F(FileServicesTest, RenameMovesAndReplacesAndReportsWhatIsMissing) {
  dir.Put("old.txt", "old");
  files.Rename(dir / "file.txt", dir / "old.txt");  // an existing name is replaced
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(dir.Get("old.txt"), "hello");
  EXPECT_FALSE(files.Exists(dir / "file.txt"));

  files.Rename(dir / "old.txt", dir / "sub/moved.txt");
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(dir.Get("sub/moved.txt"), "hello");

  files.Rename(dir / "missing.txt", dir / "x.txt");
  EXPECT_EQ(files.lastResult, IoFileNotFound);
  // The missing directory is on the source side here, and on the target side in the next call;
  // both give IoPathNotFound.
  files.Rename(dir / "nodir/missing.txt", dir / "x.txt");
  EXPECT_EQ(files.lastResult, IoPathNotFound);
  // The file is there, the directory it is to go to is not.
  files.Rename(dir / "sub/moved.txt", dir / "nodir/x.txt");
  EXPECT_EQ(files.lastResult, IoPathNotFound);
  EXPECT_EQ(dir.Get("sub/moved.txt"), "hello");
}

TEST_F(FileServicesTest, CreateWriteReadAndEraseRoundTrip) {
  FileHandle out = files.Create(dir / "file.txt");  // truncates the existing file
  ASSERT_NE(out, NoFile);
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(dir.Get("file.txt"), "");
  // Line ends and the 1Ah byte are plain data at this level: the 11 bytes must come back as they
  // were written, with nothing added, dropped or taken as the end.
  std::string data = "abc\r\ndef\r\n\x1a";
  EXPECT_EQ(files.Write(out, data.data(), data.size()), data.size());
  EXPECT_EQ(files.lastResult, IoOk);
  files.Sync(out);
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(out);
  EXPECT_EQ(files.lastResult, IoOk);
  // This has to be asked before the next Open, which would get the lowest free number, most likely
  // this same one, and make it look open still.
  EXPECT_FALSE(HandleOpen(out));

  FileHandle in = files.Open(dir / "file.txt");
  ASSERT_NE(in, NoFile);
  // The buffer is smaller than the data so that the loop has to join pieces: 8 bytes, then 3, then
  // 0 to end it.
  char buffer[8];
  std::string back;
  for (std::size_t got; (got = files.Read(in, buffer, sizeof buffer)) > 0;)
    back.append(buffer, got);
  // A read that fails could end the loop as well; IoOk shows that the 0 meant the end of the file.
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(back, data);
  EXPECT_EQ(files.Read(in, buffer, sizeof buffer), 0u);  // and again 0 at the end
  files.Close(in);

  files.Erase(dir / "file.txt");
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_FALSE(files.Exists(dir / "file.txt"));
}

TEST_F(FileServicesTest, ClosingNoFileIsAnInvalidHandle) {
  files.Close(NoFile);
  EXPECT_EQ(files.lastResult, IoInvalidHandle);
}

// A query about a name that isn't there is an answer, not a failure, so lastResult is IoOk after
// every one of them, even below a missing directory or below a file.
TEST_F(FileServicesTest, QueriesAnswerWithoutFailingOnMissingNames) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // The link's target is relative and is looked up from the directory the link lies in, so it
  // leads to file.txt and is neither a directory nor a device.
  ASSERT_EQ(::symlink("file.txt", (dir / "link").c_str()), 0);
  struct Case {
    const char* name;
    bool exists, directory, device;
  };
  const Case cases[] = {
      {"file.txt", true, false, false},    {"sub", true, true, false},
      {"fifo", true, false, true},         {"link", true, false, false},
      {"missing", false, false, false},    {"nodir/missing", false, false, false},
      {"file.txt/x", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files.Exists(dir / c.name), c.exists);
    EXPECT_EQ(files.lastResult, IoOk);
    EXPECT_EQ(files.IsDirectory(dir / c.name), c.directory);
    EXPECT_EQ(files.lastResult, IoOk);
    EXPECT_EQ(files.IsDevice(dir / c.name), c.device);
    EXPECT_EQ(files.lastResult, IoOk);
  }
  EXPECT_TRUE(files.IsDevice("/dev/null"));
  // As lastResult stays IoOk, the -1 is what tells a caller that there is no such file.
  EXPECT_EQ(files.PermissionBits(dir / "missing"), -1);
  EXPECT_EQ(files.lastResult, IoOk);
}

TEST_F(FileServicesTest, DevicesAreToldByHandle) {
  FileHandle null = files.Open("/dev/null");
  ASSERT_NE(null, NoFile);
  EXPECT_TRUE(files.HandleIsDevice(null));
  files.Sync(null);  // nothing to flush is no failure
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(null);
  FileHandle file = files.Open(dir / "file.txt");
  EXPECT_FALSE(files.HandleIsDevice(file));
  files.Close(file);
}

TEST_F(FileServicesTest, AFifoNeverHangsOrEndsTheEditor) {
  std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

  // Opened for reading and writing with no one at the other end: the open and
  // the read return at once.
  FileHandle both = files.Open(fifo);
  ASSERT_NE(both, NoFile);
  char byte;
  // This handle holds the writing end open as well, so the fifo is not at its end, merely empty.
  // That too must come back as 0 bytes with IoOk instead of a wait.
  EXPECT_EQ(files.Read(both, &byte, 1), 0u);
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(both);
  FileHandle reading = files.OpenForReading(fifo);
  ASSERT_NE(reading, NoFile);
  EXPECT_EQ(files.Read(reading, &byte, 1), 0u);
  files.Close(reading);

  // Written without a reader: the device is not ready.
  EXPECT_EQ(files.Create(fifo), NoFile);
  // Opening a fifo only for writing, without waiting and with no reader, fails with ENXIO on
  // Linux; the ClassifyErrno table below has that as CriticalNotReady.
  EXPECT_TRUE(files.criticalErrorSeen);
  EXPECT_EQ(files.criticalErrorCode, CriticalNotReady);
  // Cleared by hand so that the check at the end of the test speaks only of the writes that
  // follow.
  files.criticalErrorSeen = false;

  // The reader goes away while the editor writes: a write error, no signal.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The reader must be there before Create is called again, or the open would fail as it did
  // above.
  ASSERT_GE(reader, 0);
  FileHandle out = files.Create(fifo);
  ASSERT_NE(out, NoFile);
  // Nobody reads these two bytes; they fit in the pipe's own buffer, so the write succeeds at
  // once.
  EXPECT_EQ(files.Write(out, "ab", 2), 2u);
  ::close(reader);
  // With the last reader gone, write fails with EPIPE and by default SIGPIPE would end the
  // process, so reaching the next line is part of the test.
  EXPECT_EQ(files.Write(out, "cd", 2), 0u);
  EXPECT_EQ(files.lastResult, IoWriteError);
  EXPECT_FALSE(files.criticalErrorSeen);
  files.Close(out);
}

// On Linux /dev/full opens like any device and fails every write with ENOSPC, so a full disk can
// be had without filling one. The failure shows at Write, not at Create.
TEST_F(FileServicesTest, AFullDeviceIsADiskFull) {
  FileHandle full = files.Create("/dev/full");
  ASSERT_NE(full, NoFile);
  EXPECT_EQ(files.Write(full, "abc", 3), 0u);
  EXPECT_EQ(files.lastResult, IoDiskFull);
  EXPECT_FALSE(files.criticalErrorSeen);
  files.Close(full);
}

TEST_F(FileServicesTest, TemporaryFileLiesBesideItsTargetWithTheBitsAsked) {
  // The umask is fixed so that the expected bits are known on every machine. It belongs to the
  // whole process and is put back before the first ASSERT, since a failing ASSERT leaves the test
  // at once.
  mode_t old = ::umask(022);
  std::string first, second, third;
  FileHandle a = files.CreateTemporary(dir / "sub/target.txt", 0664, first);
  FileHandle b = files.CreateTemporary(dir / "sub/target.txt", 0604, second);
  FileHandle c = files.CreateTemporary(dir / "sub/target.txt", -1, third);
  ::umask(old);
  ASSERT_NE(a, NoFile);
  ASSERT_NE(b, NoFile);
  ASSERT_NE(c, NoFile);
  EXPECT_NE(first, second);
  for (const std::string& name : {first, second, third}) {
    // The name must start with the target's own directory and a dot. Lying in the same directory
    // keeps the later rename within one file system, where it can replace the target in one step.
    EXPECT_EQ(name.substr(0, (dir / "sub/.").size()), dir / "sub/.");
    EXPECT_TRUE(files.Exists(name));
  }
  // Under umask 022 a plain create with 0664 would give 0644, so 0664 shows that the bits were set
  // past the umask. For the third file, -1 asks for no bits in particular, and 0666 less 022 gives
  // 0644.
  EXPECT_EQ(files.PermissionBits(first), 0664);  // exactly, whatever the umask
  EXPECT_EQ(files.PermissionBits(second), 0604);
  EXPECT_EQ(files.PermissionBits(third), 0644);  // as a new file
  // From here the test goes through a whole replacement: write the temporary file, close it,
  // rename it over the target, then sync the directory that holds the name.
  EXPECT_EQ(files.Write(a, "new", 3), 3u);
  files.Close(a);
  files.Close(b);
  files.Close(c);
  files.Rename(first, dir / "sub/target.txt");
  EXPECT_EQ(dir.Get("sub/target.txt"), "new");
  files.SyncDirectory(dir / "sub");
  EXPECT_EQ(files.lastResult, IoOk);

  std::string none;
  EXPECT_EQ(files.CreateTemporary(dir / "nodir/target.txt", -1, none), NoFile);
  EXPECT_EQ(files.lastResult, IoPathNotFound);
}

TEST_F(FileServicesTest, TemporaryFilesAreNamedForTheirFileMachineAndProcess) {
  std::string name;
  FileHandle file = files.CreateTemporary(dir / "notes.txt", -1, name);
  ASSERT_NE(file, NoFile);
  files.Close(file);
  const std::string host = HostName();
  ASSERT_FALSE(host.empty());
  // The parts of the name are divided by "-", and "/" would divide directories, so a host name
  // holding either would make the name ambiguous.
  EXPECT_EQ(host.find_first_of("-/"), std::string::npos) << host;
  std::string entry = name.substr(dir.path().size() + 1);
  const std::string stem = ".notes.txt.pellomar-" + host + "-";
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(entry.rfind(stem + std::to_string(::getpid()) + "-", 0), 0u) << entry;
  EXPECT_EQ(TemporaryOwner(dir / "notes.txt", entry), ::getpid());
  EXPECT_EQ(TemporaryOwner(dir / "notes.txt", stem + "77-abcdef"), 77);
  // Each name is wrong in one way and must give 0: no process number, too short an ending, another
  // file's name, no marker at all, a host that merely starts alike, no host, and one part too
  // many. The prefix alone is therefore not enough to call a file one of ours.
  for (const std::string& other :
       {stem + "-abcdef", stem + "77-abc", ".other.txt.pellomar-" + host + "-77-abcdef",
        std::string("notes.txt"), std::string(".notes.txt-abcdef"),
        ".notes.txt.pellomar-" + host + "x-77-abcdef", std::string(".notes.txt.pellomar-77-abcdef"),
        stem + "1-77-abcdef"}) {
    EXPECT_EQ(TemporaryOwner(dir / "notes.txt", other), 0) << other;
  }
}

TEST_F(FileServicesTest, ASecondNameIsTheSameFileAndNeverReplacesOne) {
  files.Link(dir / "file.txt", dir / "second.txt");
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(files.Facts(dir / "second.txt").links, 2u);
  EXPECT_EQ(dir.Get("second.txt"), dir.Get("file.txt"));
  // Unlike Rename, Link refuses a name that is taken, so a caller can use it without losing a file
  // that appeared in the meantime.
  files.Link(dir / "file.txt", dir / "second.txt");
  EXPECT_EQ(files.lastResult, IoAccessDenied);
  files.Link(dir / "none.txt", dir / "third.txt");
  EXPECT_EQ(files.lastResult, IoFileNotFound);
  // Room for more bytes leaves the file as it was.
  FileHandle file = files.Open(dir / "file.txt");
  const std::string before = dir.Get("file.txt");
  // A megabyte is asked for a file of 5 bytes. The comparison below would fail if the file's
  // visible length had grown, as the added bytes would be read as zeros.
  files.Reserve(file, 1 << 20);
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(file);
  EXPECT_EQ(dir.Get("file.txt"), before);
}

TEST_F(FileServicesTest, AnExclusiveFileIsNewAndNeverALink) {
  // Umask 077 would turn 0640 into 0600 in a plain create, so the 0640 checked below shows that
  // the bits asked for are given exactly.
  mode_t old = ::umask(077);
  FileHandle file = files.CreateExclusive(dir / "new.txt", 0640);
  ::umask(old);
  ASSERT_NE(file, NoFile);
  files.Close(file);
  EXPECT_EQ(files.PermissionBits(dir / "new.txt"), 0640);
  EXPECT_EQ(files.CreateExclusive(dir / "new.txt", 0600), NoFile);
  EXPECT_EQ(files.lastResult, IoAccessDenied);
  // The link's target does not exist, so a create that followed the link would succeed and make
  // elsewhere.txt. Both the refusal and the absence of that file are checked.
  ASSERT_EQ(::symlink((dir / "elsewhere.txt").c_str(), (dir / "link.txt").c_str()), 0);
  EXPECT_EQ(files.CreateExclusive(dir / "link.txt", 0600), NoFile);
  EXPECT_FALSE(files.Exists(dir / "elsewhere.txt"));
}

TEST_F(FileServicesTest, FactsTellIdentityLinksAndOwner) {
  FileFacts facts = files.Facts(dir / "file.txt");
  EXPECT_TRUE(facts.identity.exists);
  EXPECT_EQ(facts.identity.size, 5u);
  EXPECT_EQ(facts.links, 1u);
  EXPECT_EQ(facts.owner, ::getuid());
  EXPECT_FALSE(facts.device);
  ASSERT_EQ(::link((dir / "file.txt").c_str(), (dir / "second.txt").c_str()), 0);
  FileFacts linked = files.Facts(dir / "second.txt");
  EXPECT_EQ(linked.links, 2u);
  // Two hard links are two names of one inode, which is how a caller can tell them from a copy.
  EXPECT_EQ(linked.identity.inode, facts.identity.inode);
  // The new text is one byte longer, so the size goes from 5 to 6 and the difference does not hang
  // on how fine the file times are.
  dir.Put("file.txt", "hello!");
  EXPECT_NE(files.Facts(dir / "file.txt").identity, facts.identity);
  FileFacts missing = files.Facts(dir / "none.txt");
  EXPECT_FALSE(missing.identity.exists);
  EXPECT_EQ(files.lastResult, IoOk);
}

TEST_F(FileServicesTest, PrivateDirectoriesAreMadeWithTheirParents) {
  files.MakePrivateDirectory(dir / "state/pellomar");
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_TRUE(files.IsDirectory(dir / "state/pellomar"));
  EXPECT_EQ(files.PermissionBits(dir / "state/pellomar"), 0700);
  files.MakePrivateDirectory(dir / "state/pellomar");  // there already
  EXPECT_EQ(files.lastResult, IoOk);
  // file.txt is a plain file, so nothing can be made below it. Only the failure is required here,
  // not a particular code.
  files.MakePrivateDirectory(dir / "file.txt/below");
  EXPECT_NE(files.lastResult, IoOk);
  dir.Put("state/pellomar/a", "1");
  std::vector<std::string> names = files.ListDirectory(dir / "state/pellomar");
  // The entries come as bare names, without the directory in front and without "." and "..".
  EXPECT_EQ(names, std::vector<std::string>{"a"});
}

TEST_F(FileServicesTest, TruncateCutsAFile) {
  FileHandle file = files.Open(dir / "file.txt");
  ASSERT_NE(file, NoFile);
  files.Truncate(file, 2);
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(file);
  EXPECT_EQ(dir.Get("file.txt"), "he");
}

TEST_F(FileServicesTest, PermissionBitsAreReadAndSet) {
  // An unusual set of bits, so that a default can't pass for the value read.
  ASSERT_EQ(::chmod((dir / "file.txt").c_str(), 0751), 0);
  EXPECT_EQ(files.PermissionBits(dir / "file.txt"), 0751);
  FileHandle file = files.Open(dir / "file.txt");
  // The bits are set through the open handle but read back by name, so the change is seen on the
  // file itself.
  files.SetPermissionBits(file, 0600);
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(file);
  EXPECT_EQ(files.PermissionBits(dir / "file.txt"), 0600);
}

// The links cover a relative target, one that leads to another link, an absolute one, one to a
// file not there yet, and one to itself.
TEST_F(FileServicesTest, LinksAreFollowedToWhereTheDataGoes) {
  ASSERT_EQ(::symlink("file.txt", (dir / "rel").c_str()), 0);
  ASSERT_EQ(::symlink("../rel", (dir / "sub/up").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "sub").c_str(), (dir / "abs").c_str()), 0);
  ASSERT_EQ(::symlink("sub/new.txt", (dir / "dangling").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  struct Case {
    std::string name, target;
    uint8_t code;
  };
  // Targets are joined to the link's directory as text, without tidying: sub/up holds "../rel",
  // giving sub/../rel, and that link holds "file.txt", giving sub/../file.txt. A name that is no
  // link, or does not exist, comes back as it is, and a dangling link gives the name where a new
  // file would be made.
  const Case cases[] = {
      {dir / "file.txt", dir / "file.txt", IoOk}, {dir / "missing", dir / "missing", IoOk},
      {dir / "rel", dir / "file.txt", IoOk},      {dir / "sub/up", dir / "sub/../file.txt", IoOk},
      {dir / "abs", dir / "sub", IoOk},           {dir / "dangling", dir / "sub/new.txt", IoOk},
      {"relative-name", "relative-name", IoOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files.ResolveLinks(c.name), c.target);
    EXPECT_EQ(files.lastResult, c.code);
  }
  // A link to itself has no end to find, so the search has to give up; only the code is checked,
  // not the name returned.
  files.ResolveLinks(dir / "loop");
  EXPECT_EQ(files.lastResult, IoPathNotFound);
}

TEST_F(FileServicesTest, CurrentDirectoryIsAbsoluteAndChanges) {
  std::string before = files.CurrentDirectory();
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front(), '/');
  files.SetCurrentDirectory(dir / "sub");
  EXPECT_EQ(files.lastResult, IoOk);
  // The system reports the current directory with links resolved, and the scratch path may itself
  // run through a link, so the expected path is resolved before comparing. The buffer comes from
  // malloc and is freed below.
  char* real = ::realpath((dir / "sub").c_str(), nullptr);
  EXPECT_EQ(files.CurrentDirectory(), real);
  ::free(real);
  EXPECT_TRUE(files.Exists("../file.txt"));  // names are now taken from there
  // The current directory is shared by the whole process, so it goes back before the scratch
  // directory is removed and other tests run.
  files.SetCurrentDirectory(before);
  EXPECT_EQ(files.CurrentDirectory(), before);
}

TEST_F(FileServicesTest, RunningOutOfHandlesIsTooManyOpenFiles) {
  // Everything the tight section needs is made beforehand, and the same calls
  // are made once with handles to spare, so that nothing but the calls
  // themselves (a sanitizer's first look at an object, say) needs a handle
  // while there are none.
  PosixFileServices* f = &files;
  const std::string existing = dir / "file.txt", fresh = dir / "new.txt";
  f->Close(f->Open(existing));
  f->Close(f->Create(fresh));
  uint8_t results[2] = {};
  FileHandle handles[2] = {};
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup gives the lowest free number. If that is 5, then 0 to 4 are all in use, and a limit of 5
  // allows no number above 4, so the next open must fail with EMFILE.
  int lowest = ::dup(0);  // the number the next handle would get
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  // The outcomes are only stored here and checked once the limit is back, because reporting a
  // failed check could need a handle itself.
  handles[0] = f->Open(existing);
  results[0] = f->lastResult;
  handles[1] = f->Create(fresh);
  results[1] = f->lastResult;
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(handles[0], NoFile);
  EXPECT_EQ(results[0], IoTooManyFiles);
  EXPECT_EQ(handles[1], NoFile);
  EXPECT_EQ(results[1], IoTooManyFiles);
}

TEST(ClassifyErrno, DeviceFailuresAreCriticalAndTheRestHaveTheirCodes) {
  struct Case {
    int err;
    IoKind kind;
    // Only ENOENT has a row with this set: it turns IoFileNotFound into IoPathNotFound.
    bool parentMissing;
    uint8_t code;
    bool critical;
    uint8_t criticalCode;
  };
  // The same error can differ by operation: EIO is a read fault, a write fault or a general
  // failure for Read, Write and Change. Critical rows still carry an ordinary code, IoReadError
  // for Open and Read and IoWriteError for Write and Change.
  const Case cases[] = {
      {0, IoKind::Open, false, IoOk, false, 0},
      {ENOENT, IoKind::Open, false, IoFileNotFound, false, 0},
      {ENOENT, IoKind::Open, true, IoPathNotFound, false, 0},
      {ENOTDIR, IoKind::Change, false, IoPathNotFound, false, 0},
      {EMFILE, IoKind::Open, false, IoTooManyFiles, false, 0},
      {ENFILE, IoKind::Write, false, IoTooManyFiles, false, 0},
      {EACCES, IoKind::Open, false, IoAccessDenied, false, 0},
      {EPERM, IoKind::Change, false, IoAccessDenied, false, 0},
      {EISDIR, IoKind::Write, false, IoAccessDenied, false, 0},
      {ENOSPC, IoKind::Write, false, IoDiskFull, false, 0},
      {EFBIG, IoKind::Write, false, IoWriteError, false, 0},
      {EDQUOT, IoKind::Write, false, IoDiskFull, false, 0},
      {EPIPE, IoKind::Write, false, IoWriteError, false, 0},
      {EINVAL, IoKind::Read, false, IoReadError, false, 0},
      {EROFS, IoKind::Write, false, IoWriteError, true, CriticalWriteProtected},
      {EROFS, IoKind::Open, false, IoReadError, true, CriticalWriteProtected},
      {EIO, IoKind::Read, false, IoReadError, true, CriticalReadFault},
      {EIO, IoKind::Write, false, IoWriteError, true, CriticalWriteFault},
      {EIO, IoKind::Change, false, IoWriteError, true, CriticalGeneralFailure},
      {ENXIO, IoKind::Write, false, IoWriteError, true, CriticalNotReady},
      {ENOMEDIUM, IoKind::Open, false, IoReadError, true, CriticalNotReady},
      {ENODEV, IoKind::Open, false, IoReadError, true, CriticalUnknownUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    IoFailure f = ClassifyErrno(c.err, c.kind, c.parentMissing);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.critical, c.critical);
    // The 0 in the other rows is only a filler, so criticalCode is compared just where the failure
    // is critical.
    if (c.critical) {
      EXPECT_EQ(f.criticalCode, c.criticalCode);
    }
  }
}

}  // namespace
}  // namespace pellomar
