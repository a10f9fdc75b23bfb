/*
 * Checks how a failed file call becomes a status that can be taken once, and how that status
 * becomes an error box on the prompt row. The tests make FaultyFiles fail a chosen operation, or
 * open a path that does not exist, and then ask for the status through an EditorState that uses
 * the same file services. Taking or reporting the status clears it, so the order of calls matters
 * in each test. Keys for the box must be fed beforehand, because it waits for Esc.
 */
#include "files/IoStatus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "platform/FileServices.h"
#include "platform/MemoryConsole.h"
#include "screen/Video.h"
#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"

namespace pellomar {
namespace {

constexpr uint8_t Esc = 27;

class IoStatusTest : public ::testing::Test {
 protected:
  IoStatusTest() {
    // The screen and keyboard state must be set up before a box can be drawn and wait for a key.
    VideoStartUp(ed.screen, ed.screenSettings);
    KeyboardStartUp(ed.input);
  }
  static EditorOptions SmallHeap() {
    EditorOptions options;
    options.heapBudget = 1 << 20;
    return options;
  }
  // The text of the error box for a message, as the prompt row shows it.
  std::string BoxOnScreen(int message) {
    // Returns "shown" on a match and otherwise the text found in the row, so that a failed
    // comparison prints what was really there. Columns count from 1.
    std::string expected =
        MessageText(static_cast<MessageCode>(message)) + "-" + MessageText(MessageCode::PressEsc);
    std::string shown;
    for (int c = 1; c <= static_cast<int>(expected.size()); ++c) {
      shown.push_back(static_cast<char>(CellAt(ed.screen, ed.screen.video.PromptRow, c).ch));
    }
    return shown == expected ? "shown" : shown;
  }
  MemoryConsole console;
  FaultyFiles files;
  // Declared after console and files because it is built from them, and members are initialised in
  // the order of declaration.
  EditorState ed{console, &files, SmallHeap()};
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
  // The high byte carries the device error and the low byte the ordinary status of the failed
  // call.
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
  // The later success cleared the low byte, but the high byte stays until it is taken.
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
  // A nonzero high byte decides alone: 0x0D65, 0x0264 and 0x0C00 all give message 128, whatever
  // the low byte says.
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
    EXPECT_EQ(static_cast<int>(IoStatusMessage(c.status)), c.message);
  }
}

TEST_F(IoStatusTest, ReportingShowsTheBoxOfTheFailureOnce) {
  FileHandle file = files.Create(dir / "out.txt");
  ASSERT_NE(file, NoFile);
  EXPECT_FALSE(ReportIoStatus(ed));
  EXPECT_FALSE(ed.input.ErrorShown);
  EXPECT_EQ(console.Waits(), 0);  // no box, no wait
  files.Close(file);

  struct Case {
    const char* what;
    FaultyFiles::Op op;
    int err;
    int message;
  };
  // Error 0 means that nothing is injected and the missing directory itself makes Open fail. EIO
  // on reading gives 128 and not 100, as it is a device error.
  const Case cases[] = {
      {"missing directory", FaultyFiles::Op::Open, 0, 3},
      {"access denied", FaultyFiles::Op::Open, EACCES, 5},
      {"read-only file system", FaultyFiles::Op::Write, EROFS, 128},
      {"disk full", FaultyFiles::Op::Write, ENOSPC, 240},
      {"read error", FaultyFiles::Op::Read, EIO, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is still set from the round before, so it must be cleared to show that this report
    // sets it.
    ed.input.ErrorShown = false;
    if (c.err != 0) files.Fail(c.op, c.err);
    FileHandle handle = files.Open(c.err == 0 ? dir / "nodir/x" : dir / "out.txt");
    if (c.op == FaultyFiles::Op::Write) files.Write(handle, "x", 1);
    if (c.op == FaultyFiles::Op::Read) {
      char byte;
      files.Read(handle, &byte, 1);
    }
    // Fed before the report, since the box would otherwise run out of input.
    console.Feed("\x1b");
    EXPECT_TRUE(ReportIoStatus(ed));
    EXPECT_TRUE(ed.input.ErrorShown);
    EXPECT_EQ(console.PendingKeys(), 0u);  // the box waited for Esc
    EXPECT_EQ(IoStatus(ed), 0);            // reported once
    if (handle != NoFile) files.Close(handle);
    EXPECT_FALSE(ReportIoStatus(ed));
  }
}

TEST_F(IoStatusTest, TheBoxNamesTheFailure) {
  struct Case {
    int err;
    int message;
  };
  for (Case c : {Case{ENOENT, 2}, Case{EISDIR, 5}, Case{EROFS, 128}, Case{ENOSPC, 240}}) {
    SCOPED_TRACE(c.message);
    files.Fail(FaultyFiles::Op::Create, c.err);
    files.Create(dir / "out.txt");
    // With no key to end it, the box is left on the screen for the test to see.
    EXPECT_THROW(ReportIoStatus(ed), InputExhausted);
    // The exception left the box in place, so its text can still be read from the cells.
    EXPECT_EQ(BoxOnScreen(c.message), "shown");
  }
}

}  // namespace
}  // namespace pellomar
