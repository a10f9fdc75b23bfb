// The block out to the system clipboard, in a real terminal: Ctrl-K J of the
// full layout hands the block to the clipboard program on PATH (a stand-in
// wl-copy here) and writes the OSC 52 sequence, passed through tmux, to the
// terminal; with no block it says so and writes neither.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

TEST(Clipboard, CtrlKJSendsTheBlockToWlCopyAndTheTerminal) {
  TempDir bin, work;
  const std::string got = bin.path + "/wl-copy.got";
  Put(bin.path + "/wl-copy", "#!/bin/sh\ncat > '" + got + "'\n");
  chmod((bin.path + "/wl-copy").c_str(), 0755);
  Put(work.path + "/t.txt", "a\nb\nc\n");
  SessionOptions options;
  options.binary = FullEditorBinary();
  options.workDir = work.path;
  options.env = {"WAYLAND_DISPLAY=wayland-test", "-DISPLAY",
                 "PATH=" + bin.path + ":" + std::string(std::getenv("PATH"))};
  TmuxSession s({"t.txt"}, options);
  ASSERT_TRUE(s.WaitForText("c")) << s.Dump();
  s.RecordOutput();

  s.SendKeys({"C-k", "j"});
  ASSERT_TRUE(s.WaitForText("No block is defined")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
    return screen[1].find("No block") == std::string::npos;
  })) << s.Dump();
  s.SendKeys({"F5", "Down", "Down", "M-F5", "C-k", "j"});
  ASSERT_TRUE(
      s.WaitForText(" Copied to the clipboard: 2 lines, 4 bytes, by wl-copy and the "
                    "terminal"))
      << s.Dump();
  EXPECT_TRUE(WaitForContents(got, "a\nb\n"));
  // Only the copy wrote the sequence: base64 of "a\nb\n", in tmux's passthrough.
  const std::string output = s.Output();
  const std::string sequence = "\x1bPtmux;\x1b\x1b]52;c;YQpiCg==\a\x1b\\";
  const std::size_t at = output.find(sequence);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(output.find("]52;"), output.find("]52;c;YQpiCg=="));
  EXPECT_EQ(output.find(sequence, at + 1), std::string::npos);
}

}  // namespace
}  // namespace pellomar::e2e
