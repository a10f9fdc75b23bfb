// A patched copy of the program changes the editor: the installation areas
// are read from the program file.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// A copy of the editor with bytes changed at offsets from a marker's length
// byte.
std::string PatchedCopy(const std::string& dir, const std::string& marker,
                        const std::function<void(std::vector<uint8_t>&, std::size_t)>& patch) {
  std::vector<uint8_t> bytes = ReadFileBytes(EditorBinary());
  long at = FindMarker(bytes, marker);
  EXPECT_GE(at, 0) << marker;
  if (at < 0) return "";
  EXPECT_EQ(FindMarker(std::vector<uint8_t>(bytes.begin() + at + 1, bytes.end()), marker), -1)
      << "the marker is there once";
  patch(bytes, static_cast<std::size_t>(at));
  std::string path = dir + "/pellomar-patched";
  WriteFileBytes(path, bytes, true);
  return path;
}

TEST(Installation, InsertDefaultZeroStartsInOverwrite) {
  TempDir dir;
  std::string binary =
      PatchedCopy(dir.path, "MAIN INSTALLATION AREA", [](std::vector<uint8_t>& b, std::size_t at) {
        ASSERT_EQ(b[at + 29], 1);  // insertDefault as shipped
        b[at + 29] = 0;
      });
  ASSERT_FALSE(binary.empty());
  TmuxSession s({}, SessionOptions().Binary(binary));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abc ")) << s.Dump();
  s.SendKeys({"Home"});
  s.SendText("X");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "Xbc ")) << s.Dump();
  s.SendKeys({"IC", "Home"});
  s.SendText("Y");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "YXbc ")) << s.Dump();
}

TEST(Installation, RebindingF10MovesQuitToF12) {
  TempDir dir;
  std::string binary = PatchedCopy(
      dir.path, "KEYBOARD INSTALLATION AREA", [](std::vector<uint8_t>& b, std::size_t at) {
        // Walk the entries (from offset 29) to the one for F10 (0, 68).
        std::size_t e = at + 29;
        while (b[e] != 0 && !(b[e] == 2 && b[e + 1] == 0 && b[e + 2] == 68)) e += b[e] + 2u;
        ASSERT_NE(b[e], 0) << "F10 is bound";
        ASSERT_EQ(b[e + 3], 41);  // close window
        b[e + 2] = 134;           // F12
      });
  ASSERT_FALSE(binary.empty());
  TmuxSession s({}, SessionOptions().Binary(binary));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  // F10 is no longer bound: the editor is still there to show a pending
  // Ctrl-O afterwards. The text stays unmodified, so closing asks nothing.
  s.SendKeys({"F10", "C-o"});
  ASSERT_TRUE(s.WaitForText("^O")) << s.Dump();
  EXPECT_FALSE(s.WaitForExit(0).has_value());
  s.SendText("x");
  s.SendKeys({"F12"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
