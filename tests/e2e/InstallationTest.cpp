// A patched copy of the program changes the editor: the installation areas
// are read from the program file, and pellomar-install rewrites them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "e2e/Tmux.h"
#include "e2e/ToolCopy.h"

namespace pellomar::e2e {
namespace {

// Types "abc" and "def" on two lines and deletes the first with Ctrl-Y.
void DeleteTheFirstOfTwoLines(TmuxSession& s) {
  // The name on row 23 shows that the editor has drawn its screen, so no key goes out before it is
  // there to read it.
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  s.SendKeys({"Enter"});
  s.SendText("def");
  s.SendKeys({"Up", "C-y"});
  // Row 3 is the first text row. The blank after "def" is part of the match, so a longer line such
  // as "defabc" would not pass.
  ASSERT_TRUE(s.WaitForRowText(3, 1, "def ")) << s.Dump();
}

// The same key press tells the two modes apart. With "abc" on the row, Home and X give "Xbc" in
// overwrite, where insert would give "Xabc". The Insert key then switches the mode, so Home and Y
// push the text right to "YXbc".
TEST(Installation, InsertDefaultZeroStartsInOverwrite) {
  // Declared before the session, so it is destroyed after it and outlives the editor that runs
  // from this folder.
  TempDir dir;
  std::string binary = ToolCopy(dir.path, {"set", "insertDefault=0"});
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

TEST(Installation, ABindingReachesItsCommandAndUnbindRemovesOne) {
  TempDir dir;
  std::string binary = ToolCopy(dir.path, {"bind", "delete line", "Ctrl-Y"});
  chmod(binary.c_str(), 0750);
  // Taken after the bind and before the unbind: the backup must hold the file as the last change
  // found it, not the editor as built.
  const std::vector<uint8_t> bound = ReadFileBytes(binary);
  // In place: the old file goes to NAME.BAK, the mode bits stay.
  CommandResult r = RunInstaller({"unbind", binary, "F10"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(binary + ".BAK"), bound);
  EXPECT_EQ(FileMode(binary), 0750);
  EXPECT_EQ(FileMode(binary + ".BAK"), 0750);
  // The full folder listing also shows that no temporary file is left behind.
  EXPECT_EQ(Names(dir.path),
            (std::vector<std::string>{"pellomar-changed", "pellomar-changed.BAK"}));

  TmuxSession s({}, SessionOptions().Binary(binary));
  // An ASSERT in a helper leaves only the helper. This wrapper ends the test as well, so that the
  // steps below don't run on a wrong screen.
  ASSERT_NO_FATAL_FAILURE(DeleteTheFirstOfTwoLines(s));
  // F10 is bound no more: the editor stays and takes the next key.
  s.SendKeys({"F10"});
  // Keys are taken in order, so once the x is on the screen F10 has already been handled, and the
  // check below that the editor still runs can't come too early.
  s.SendText("x");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "xdef ")) << s.Dump();
  EXPECT_FALSE(s.WaitForExit(0).has_value());
}

TEST(Installation, AChangedColourReachesTheScreen) {
  TempDir dir;
  std::string binary = ToolCopy(dir.path, {"set", "colour.AttrText=0x17", "colour.AttrTitle=0x70"});
  TmuxSession s({}, SessionOptions().Binary(binary));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("ab");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "ab ")) << s.Dump();
  // The settings use PC attribute bytes, background in the high digit and foreground in the low
  // one, while the screen is read back in terminal colour numbers. Blue is 1 in the first and 4 in
  // the second, so 0x17 is expected as {7, 4} and 0x70 as {0, 7}.
  const CellColour greyOnBlue{7, 4}, blackOnGrey{0, 7};
  ASSERT_TRUE(s.WaitUntil([&](const auto&) { return s.RowColours(3)[0] == greyOnBlue; }))
      << s.Dump();
  EXPECT_EQ(s.RowColours(3)[1], greyOnBlue);
  EXPECT_EQ(s.RowColours(1)[2], blackOnGrey);
}

TEST(Installation, UndoLimitZeroTurnsUndeleteOff) {
  TempDir dir;
  // The full layout already has Ctrl-Y for delete line and Alt-U for undelete, so no key needs
  // binding here.
  std::string full = ToolCopy(dir.path, {"preset", "full"}, "full");
  CommandResult r = RunInstaller({"set", full, "undoLimit=0"});
  ASSERT_EQ(r.status, 0) << r.err;
  TmuxSession s({}, SessionOptions().Binary(full));
  ASSERT_NO_FATAL_FAILURE(DeleteTheFirstOfTwoLines(s));
  s.SendKeys({"M-u"});  // undelete line
  s.SendText("x");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "xdef ")) << s.Dump();
  // Had the undelete brought "abc" back, the text would take two rows. One filled row and a blank
  // one below it show that nothing was kept.
  EXPECT_EQ(s.Row(4), std::string(80, ' '));
}

TEST(Installation, ExportAndImportGiveTheSameFileByteForByte) {
  TempDir dir;
  for (const std::string& binary : {EditorBinary(), FullEditorBinary()}) {
    CommandResult exported = RunInstaller({"export", binary});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The listing carries remarks such as "(hidden by ...)" after the command name. As export
    // gives the same text, import has to accept those remarks and still arrive at the same bytes.
    CommandResult listed = RunInstaller({"list", binary});
    EXPECT_EQ(listed.out, exported.out);
    std::string keys = dir.path + "/keys";
    WriteFileBytes(keys, std::vector<uint8_t>(exported.out.begin(), exported.out.end()), false);
    std::string copy = dir.path + "/copy";
    CommandResult imported = RunInstaller({"import", binary, keys, "-o", copy});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(binary)) << binary;
    EXPECT_EQ(FileMode(copy), FileMode(binary));
    // From standard input too.
    imported = RunInstaller({"import", binary, "-", "-o", copy}, exported.out);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(binary)) << binary;
  }
}

TEST(Installation, PresetsGiveTheFullAndTheShippedEditor) {
  TempDir dir;
  CommandResult r = RunInstaller({"preset", EditorBinary(), "full", "-o", dir.path + "/full"});
  ASSERT_EQ(r.status, 0);
  // Hidden entries are reported on the error stream while the status stays 0, so an empty stream
  // is what proves there are none.
  EXPECT_EQ(r.err, "") << "the full layout hides nothing";
  EXPECT_EQ(ReadFileBytes(dir.path + "/full"), ReadFileBytes(FullEditorBinary()));
  r = RunInstaller({"preset", FullEditorBinary(), "shipped", "-o", dir.path + "/shipped"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(ReadFileBytes(dir.path + "/shipped"), ReadFileBytes(EditorBinary()));
  // The shipped table's own hidden entries are told.
  EXPECT_NE(r.err.find("warning: Ctrl-Q Y (delete to end of line) is hidden by Ctrl-Q (insert "
                       "next key), which comes first"),
            std::string::npos)
      << r.err;
  r = RunInstaller({"list", EditorBinary()});
  // An entry is hidden when an earlier one has the same keys, as here, or only the first of its
  // keys, as Ctrl-Q does to Ctrl-Q Y above. The order of the table therefore matters.
  EXPECT_NE(r.out.find("Ctrl-PgDn\t11\tend of text (hidden by Ctrl-PgDn, scroll down)\n"),
            std::string::npos)
      << r.out;
}

TEST(Installation, ALinkIsPatchedWhereItLeads) {
  TempDir dir;
  std::string real = dir.path + "/real";
  WriteFileBytes(real, ReadFileBytes(EditorBinary()), true);
  std::string link = dir.path + "/link";
  // The target is relative, so it counts from the link's own folder and not from the folder the
  // tool runs in.
  ASSERT_EQ(symlink("real", link.c_str()), 0);
  CommandResult r = RunInstaller({"set", link, "undoLimit=7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(RunInstaller({"settings", real}).out.find("undoLimit=7\n"), std::string::npos);
  // The backup takes its name from the path given on the command line, the link, though the bytes
  // come from the file it leads to.
  EXPECT_EQ(ReadFileBytes(link + ".BAK"), ReadFileBytes(EditorBinary()));
}

// Files the tool must refuse, each made from the editor's bytes.
struct RefusedCase {
  const char* name;
  // Takes the bytes by value, so each case changes its own copy. A plain function pointer is
  // enough because the lambdas in the table capture nothing.
  std::vector<uint8_t> (*make)(std::vector<uint8_t> editor);
  const char* error;  // a part of the message
};

// GoogleTest finds this by its name and prints the case name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

// The offset counts from the length byte that stands before the marker text. Offset 0 is that
// length, 22 for "MAIN INSTALLATION AREA". The keyboard marker has 26 letters, so its entry area
// size follows at offsets 27 and 28, low byte first: 512 is 0x00 0x02, and a 1 at offset 28 makes
// it 256.
std::vector<uint8_t> WithByte(std::vector<uint8_t> b, const std::string& marker, long offset,
                              uint8_t value) {
  b[static_cast<std::size_t>(FindMarker(b, marker) + offset)] = value;
  return b;
}

const RefusedCase kRefused[] = {
    {"Foreign",
     [](std::vector<uint8_t>) {
       std::string text = "#!/bin/sh\necho hello\n";
       return std::vector<uint8_t>(text.begin(), text.end());
     },
     "no keyboard installation area: the marker \"KEYBOARD INSTALLATION AREA\" is not in the "
     "file"},
    {"TruncatedInsideAnArea",
     [](std::vector<uint8_t> b) {
       // The length byte, 26 letters, the size word and 512 bytes of entries take 541 bytes, so a
       // cut at 300 leaves the marker and size whole and falls among the entries.
       b.resize(static_cast<std::size_t>(FindMarker(b, "KEYBOARD INSTALLATION AREA") + 300));
       return b;
     },
     "the file ends inside the keyboard installation area"},
    {"MarkerLengthChanged",
     [](std::vector<uint8_t> b) { return WithByte(b, "MAIN INSTALLATION AREA", 0, 21); },
     "the main installation area (marker \"MAIN INSTALLATION AREA\") has the length byte 21, not "
     "22"},
    {"EntryAreaSizeChanged",
     [](std::vector<uint8_t> b) { return WithByte(b, "KEYBOARD INSTALLATION AREA", 28, 1); },
     "gives its entry area as 256 bytes, not 512"},
    {"MarkerTwice",
     [](std::vector<uint8_t> b) {
       long at = FindMarker(b, "SCREEN INSTALLATION AREA");
       b.insert(b.end(), b.begin() + at, b.begin() + at + 58);
       return b;
     },
     "the marker \"SCREEN INSTALLATION AREA\" stands in the file 2 times"},
};

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFile, IsLeftUntouched) {
  TempDir dir;
  std::string path = dir.path + "/pellomar";
  const std::vector<uint8_t> bytes = GetParam().make(ReadFileBytes(EditorBinary()));
  WriteFileBytes(path, bytes, true);
  // Reading and writing commands must all fail with the same message, so the file is checked
  // whichever command is given. The list command must not print a part of the table first.
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"set", path, "undoLimit=1"},
                                             {"preset", path, "full"},
                                             {"bind", path, "18", "Ctrl-Y"},
                                             {"list", path}}) {
    CommandResult r = RunInstaller(command);
    EXPECT_EQ(r.status, 1) << command[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"pellomar"});
}

// The case name becomes the end of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Installation, RefusedChangesWriteNothing) {
  TempDir dir;
  std::string path = dir.path + "/pellomar";
  WriteFileBytes(path, ReadFileBytes(EditorBinary()), true);
  const std::vector<uint8_t> before = ReadFileBytes(path);
  struct Refusal {
    std::vector<std::string> args;
    // 1 when the command is understood but its values, keys or files are refused, 2 when the
    // command line itself is wrong: an unknown command or layout, or an option that does not
    // belong.
    int status;
    const char* error;
  };
  // The first case puts a good setting before a bad one: a change is made as a whole or not at
  // all. The file is compared once, after all the refusals, so a write by any of them would show.
  const Refusal refusals[] = {
      {{"set", path, "insertDefault=1", "undoLimit=99999"},
       1,
       "undoLimit: \"99999\" is not a number from 0 to 32767; nothing written"},
      {{"set", path, "defaultExtension=TEXT"}, 1, "defaultExtension: \"TEXT\""},
      {{"bind", path, "18", "Ctrl-Foo"}, 1, "unknown key name \"Ctrl-Foo\""},
      {{"bind", path, "18", "Ctrl-K", "A", "B", "C", "D"}, 1, "more than 4 keys"},
      {{"bind", path, "nothing", "Ctrl-Y"}, 1, "is neither a command code"},
      {{"unbind", path, "F1"}, 1, "no entry has the keys F1; nothing written"},
      {{"preset", path, "mine"}, 2, "no layout \"mine\""},
      {{"import", path, dir.path + "/missing"}, 1, "missing: no such file"},
      // -o makes the folders missing, but not under a file.
      {{"set", path, "undoLimit=1", "-o", path + "/no/x"}, 1, "cannot make a file beside it"},
      {{"list", path, "-o", dir.path + "/x"}, 2, "-o does not go with it"},
      {{"frobnicate", path}, 2, "unknown command"},
      {{}, 2, "no command"},
  };
  for (const Refusal& refusal : refusals) {
    CommandResult r = RunInstaller(refusal.args);
    EXPECT_EQ(r.status, refusal.status) << r.err;
    EXPECT_NE(r.err.find(refusal.error), std::string::npos) << r.err;
  }
  // A table too long for the entry area: 110 more entries of 4 bytes.
  std::string keys;
  // The number in each key name keeps the entries distinct.
  for (int i = 0; i < 110; ++i) keys += "Ctrl-K Scan-" + std::to_string(i) + "\t1\n";
  CommandResult r = RunInstaller({"import", path, "-"}, keys);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "pellomar-install: the key table would take 551 bytes; the entry area holds "
            "512; nothing written\n");
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"pellomar"});
}

TEST(Installation, HelpAndVersion) {
  CommandResult r = RunInstaller({"--help"});
  EXPECT_EQ(r.status, 0);
  // With a start position of 0, rfind can match only at the beginning, so this checks that the
  // text starts with the usage line.
  EXPECT_EQ(r.out.rfind("Usage: pellomar-install COMMAND EXE", 0), 0u) << r.out;
  r = RunInstaller({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "pellomar-install 4.00A\n");
  r = RunCommand({EditorBinary(), "--help"});
  EXPECT_NE(r.out.find("pellomar-install"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pellomar::e2e
