/*
 * Checks the file services whose calls can be made to fail on order, over a scratch directory that
 * really holds the files. A test plans a failure with Fail or DiskFullAfter, makes the call, and
 * reads the outcome from the return value, lastResult and the critical error fields. The file on
 * disk is looked at as well where the failure must have left it alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"

namespace pellomar {
namespace {

class FaultyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Put("file.txt", "hello"); }
  ScratchDirectory dir;
  FaultyFiles files;
};

TEST_F(FaultyFilesTest, AnInjectedErrnoGivesTheCodeOfTheRealFailure) {
  files.Fail(FaultyFiles::Op::Open, EACCES);
  EXPECT_EQ(files.Open(dir / "file.txt"), NoFile);
  EXPECT_EQ(files.lastResult, IoAccessDenied);
  EXPECT_FALSE(files.criticalErrorSeen);

  // Create is judged as a write, so a read-only file system gives IoWriteError; it is also a
  // device failure, which sets the critical error beside the code.
  files.Fail(FaultyFiles::Op::Create, EROFS);
  EXPECT_EQ(files.Create(dir / "file.txt"), NoFile);
  EXPECT_EQ(files.lastResult, IoWriteError);
  EXPECT_TRUE(files.criticalErrorSeen);
  EXPECT_EQ(files.criticalErrorCode, CriticalWriteProtected);
  EXPECT_EQ(dir.Get("file.txt"), "hello");  // the failed create truncated nothing

  files.Fail(FaultyFiles::Op::Erase, ENOENT);  // the directory is there: file not found
  files.Erase(dir / "file.txt");
  EXPECT_EQ(files.lastResult, IoFileNotFound);
  EXPECT_TRUE(files.Exists(dir / "file.txt"));
}

TEST_F(FaultyFilesTest, OnlyThePlannedCallsFail) {
  files.Fail(FaultyFiles::Op::Open, EACCES, 2, 2);  // the second and third open
  std::string name = dir / "file.txt";
  FileHandle first = files.Open(name);
  EXPECT_NE(first, NoFile);
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(files.Open(name), NoFile);
  EXPECT_EQ(files.Open(name), NoFile);
  FileHandle fourth = files.Open(name);
  EXPECT_NE(fourth, NoFile);
  EXPECT_EQ(files.lastResult, IoOk);
  EXPECT_EQ(files.Calls(FaultyFiles::Op::Open), 4);
  files.Close(first);
  files.Close(fourth);

  files.Fail(FaultyFiles::Op::Read, EIO, 1, -1);  // from now on, until healed
  FileHandle in = files.Open(name);
  char buffer[8];
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(files.Read(in, buffer, sizeof buffer), 0u);
    EXPECT_EQ(files.lastResult, IoReadError);
    EXPECT_EQ(files.criticalErrorCode, CriticalReadFault);
  }
  files.Heal(FaultyFiles::Op::Read);
  // All five bytes of "hello" come now, so the three failed reads did not move the file position.
  EXPECT_EQ(files.Read(in, buffer, sizeof buffer), 5u);
  EXPECT_EQ(files.lastResult, IoOk);
  files.Close(in);
}

TEST_F(FaultyFilesTest, AFailingCloseStillReleasesTheHandle) {
  FileHandle file = files.Open(dir / "file.txt");
  ASSERT_NE(file, NoFile);
  files.Fail(FaultyFiles::Op::Close, EIO);
  files.Close(file);
  EXPECT_EQ(files.lastResult, IoWriteError);
  EXPECT_TRUE(files.criticalErrorSeen);
  // F_GETFD gives -1 on a closed descriptor. Nothing may be opened between Close and this check,
  // or the number could be in use again.
  EXPECT_EQ(::fcntl(file, F_GETFD), -1);
}

TEST_F(FaultyFilesTest, AFullDiskTakesWhatFitsAndNoMore) {
  struct Case {
    FaultyFiles::FullDisk how;
    // With ShortCount lastResult stays IoOk, so a caller has to compare the count with what it
    // asked for.
    uint8_t codeWhenFull;
  };
  for (Case c : {Case{FaultyFiles::FullDisk::NoSpace, IoDiskFull},
                 Case{FaultyFiles::FullDisk::ShortCount, IoOk}}) {
    SCOPED_TRACE(static_cast<int>(c.how));
    FileHandle out = files.Create(dir / "out.txt");
    ASSERT_NE(out, NoFile);
    // Of the five bytes "abc" takes three, "defg" gets "de" in, and "h" gets nothing.
    files.DiskFullAfter(5, c.how);
    EXPECT_EQ(files.Write(out, "abc", 3), 3u);
    EXPECT_EQ(files.lastResult, IoOk);
    EXPECT_EQ(files.Write(out, "defg", 4), 2u);  // two bytes still fit
    EXPECT_EQ(files.lastResult, c.codeWhenFull);
    EXPECT_EQ(files.Write(out, "h", 1), 0u);
    EXPECT_EQ(files.lastResult, c.codeWhenFull);
    files.Close(out);
    EXPECT_EQ(dir.Get("out.txt"), "abcde");
    files.DiskFullAfter(1000);
  }
}

}  // namespace
}  // namespace pellomar
