#include "files/IoStatus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <stdexcept>

#include "core/EditorState.h"
#include "files/FileServices.h"
#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"

namespace pellomar {
namespace {

// A console that gives the keys it was handed and nothing more.
class KeysConsole : public Console {
 public:
  std::deque<uint8_t> keys;
  int Rows() const override { return 25; }
  bool ColourDisplay() const override { return true; }
  bool KeyPressed() override { return !keys.empty(); }
  uint8_t ReadKey() override {
    uint8_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void WaitForKey() override {
    if (keys.empty()) throw std::runtime_error("no key left");
  }
  void Present(const Frame&) override {}
  uint64_t Millis() override { return 0; }
  void Delay(int) override {}
};

constexpr uint8_t Esc = 27;

class IoStatusTest : public ::testing::Test {
 protected:
  KeysConsole console;
  FaultyFiles files;
  EditorState ed{console, &files};
  ScratchDirectory dir;
};

TEST_F(IoStatusTest, TakingTheStatusResetsIt) {
  EXPECT_EQ(files.Open(dir / "missing"), NoFile);
  EXPECT_EQ(IoStatus(ed), IoFileNotFound);
  EXPECT_EQ(IoStatus(ed), 0);
}

TEST_F(IoStatusTest, ACriticalErrorSetsTheHighByteOnce) {
  struct Case {
    int err;
    uint16_t status;
  };
  const Case cases[] = {
      {EROFS, 0x0D00 | IoWriteError},  // write-protected: code 0 shows as 13
      {ENXIO, 0x0200 | IoWriteError},
      {EIO, 0x0A00 | IoWriteError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    files.Fail(FaultyFiles::Op::Create, c.err);
    EXPECT_EQ(files.Create(dir / "out.txt"), NoFile);
    EXPECT_EQ(IoStatus(ed), c.status);
    EXPECT_EQ(IoStatus(ed), 0);
  }
}

TEST_F(IoStatusTest, ACriticalErrorOutlivesALaterSuccessUntilTaken) {
  files.Fail(FaultyFiles::Op::Create, EIO);
  files.Create(dir / "out.txt");
  FileHandle out = files.Create(dir / "out.txt");  // works, but the failure is not yet taken
  ASSERT_NE(out, NoFile);
  EXPECT_EQ(IoStatus(ed), 0x0A00);
  files.Close(out);
  EXPECT_EQ(IoStatus(ed), 0);
}

TEST_F(IoStatusTest, WithoutFileServicesTheStatusIsZero) {
  EditorState bare(console, nullptr);
  EXPECT_EQ(IoStatus(bare), 0);
  EXPECT_FALSE(ReportIoStatus(bare));
}

TEST(IoStatusMessage, ADeviceFailureIsReportedAsDeviceNotReady) {
  struct Case {
    uint16_t status;
    int message;
  };
  const Case cases[] = {
      {0, 0},
      {IoFileNotFound, 2},
      {IoPathNotFound, 3},
      {IoTooManyFiles, 4},
      {IoAccessDenied, 5},
      {IoReadError, 100},
      {IoWriteError, 101},
      {IoDiskFull, 240},
      {0x0D00, 128},
      {0x0D65, 128},
      {0x0264, 128},
      {0x0C00, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(IoStatusMessage(c.status), c.message);
  }
}

TEST_F(IoStatusTest, ReportingShowsABoxOnlyForAFailure) {
  FileHandle file = files.Create(dir / "out.txt");
  ASSERT_NE(file, NoFile);
  EXPECT_FALSE(ReportIoStatus(ed));
  EXPECT_FALSE(ed.ErrorShown);
  files.Close(file);

  console.keys.push_back(Esc);
  files.Open(dir / "nodir/x");
  EXPECT_TRUE(ReportIoStatus(ed));
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(IoStatus(ed), 0);  // reported once

  ed.ErrorShown = false;
  console.keys.push_back(Esc);
  files.Fail(FaultyFiles::Op::Write, EROFS);
  file = files.Create(dir / "out.txt");
  files.Write(file, "x", 1);
  EXPECT_TRUE(ReportIoStatus(ed));
  EXPECT_TRUE(ed.ErrorShown);
  files.Close(file);
  EXPECT_FALSE(ReportIoStatus(ed));
}

}  // namespace
}  // namespace pellomar
