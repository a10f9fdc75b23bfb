// The installation tool's parts: finding the areas in a program's bytes, the
// settings by name, and changing a key table within its rules.
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include "app/CommandTable.h"
#include "app/PersonalConfig.h"
#include "installer/Installer.h"
#include "installer/KeyTableEdit.h"
#include "installer/Layouts.h"
#include "installer/ProgramImage.h"
#include "installer/Settings.h"
#include "platform/FileServices.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

// A program's bytes: filler, the three areas as shipped with filler between
// them, then filler.
std::vector<uint8_t> ProgramBytes() {
  // The offsets checked in the area tests rest on these sizes: 100 bytes stand before the keyboard
  // area and 50 behind each area. The two fillers differ from each other and from 0, so they add
  // no marker text.
  std::vector<uint8_t> bytes(100, 0xAA);
  // The parameter is generic because the three areas are arrays of their own types. The filler
  // goes in after each area, the last one too, so no area touches the end of the file.
  auto add = [&](auto area) {
    bytes.insert(bytes.end(), area.begin(), area.end());
    bytes.insert(bytes.end(), 50, 0x55);
  };
  add(ImageKeyboardArea());
  add(ImageMainArea());
  add(ImageScreenArea());
  return bytes;
}

// Gives the offset of the first occurrence of the text. When the text is absent the search ends at
// the end, so the result is bytes.size(), which must not be used as an index. The callers
// therefore look for a marker before they damage it.
std::size_t At(const std::vector<uint8_t>& bytes, const std::string& text) {
  return static_cast<std::size_t>(
      std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) - bytes.begin());
}

// One way to damage the bytes from ProgramBytes, with the outcome FindAreas should report for it.
struct AreaCase {
  const char* name;
  // A plain function pointer is enough, since the lambdas in the table capture nothing. It edits
  // the bytes in place before the search for the areas.
  void (*change)(std::vector<uint8_t>&);
  const char* error;  // a part of the message; "" when the areas are found
};

// An area starts with a length byte, then its marker text. "SCREEN INSTALLATION AREA" has 24
// characters, so the byte before it is 24 and the case sets 23. The 26 characters of the keyboard
// marker are followed by the entry area's size, low byte first: 512 is 00 02, and a first byte of
// 1 makes it 513. Cutting 40 bytes after the start of the screen marker's text leaves 41 bytes of
// that area, as the length byte counts too.
const AreaCase kAreaCases[] = {
    {"Intact", [](std::vector<uint8_t>&) {}, ""},
    {"MarkerMissing",
     [](std::vector<uint8_t>& b) { b[At(b, "KEYBOARD INSTALLATION AREA") + 3] = 'x'; },
     "no keyboard installation area: the marker \"KEYBOARD INSTALLATION AREA\" is not in the "
     "file"},
    {"MarkerTwice",
     [](std::vector<uint8_t>& b) {
       // A complete second main area goes in at the front, so both copies are well formed and the
       // count of markers is what has to refuse the file.
       auto main = ImageMainArea();
       b.insert(b.begin(), main.begin(), main.end());
     },
     "the marker \"MAIN INSTALLATION AREA\" stands in the file 2 times"},
    {"MarkerTextWithoutItsLength",
     [](std::vector<uint8_t>& b) { b[At(b, "SCREEN INSTALLATION AREA") - 1] = 23; },
     "has the length byte 23, not 24"},
    {"EntryAreaOfAnotherSize",
     [](std::vector<uint8_t>& b) { b[At(b, "KEYBOARD INSTALLATION AREA") + 26] = 1; },
     "gives its entry area as 513 bytes, not 512"},
    {"EndsInsideAnArea",
     [](std::vector<uint8_t>& b) { b.resize(At(b, "SCREEN INSTALLATION AREA") + 40); },
     "the file ends inside the screen installation area (marker \"SCREEN INSTALLATION AREA\"): "
     "it has 41 of its 58 bytes"},
    {"AreasOverlap",
     [](std::vector<uint8_t>& b) {
       // The main area's marker moved into the key table.
       std::size_t main = At(b, "MAIN INSTALLATION AREA") - 1;
       // The area is copied out, its length byte included, before its old place is cleared.
       std::vector<uint8_t> area(b.begin() + long(main), b.begin() + long(main + MainAreaSize));
       // Without this the marker would stand in the file twice, and the case would end in that
       // message and not in the one about overlapping.
       std::fill_n(b.begin() + long(main), MainAreaSize, 0);
       // 300 bytes on from the keyboard marker is past the marker and the size field and inside
       // the 512-byte entry area, so the keyboard area is still recognised and the two ranges
       // cross.
       std::copy(area.begin(), area.end(), b.begin() + long(At(b, "KEYBOARD") + 300));
     },
     "the keyboard installation area and the main installation area overlap"},
};

// The fixture holds no state; each case builds its own image in the test body.
class AreaTest : public ::testing::TestWithParam<AreaCase> {};

// Damages a fresh program, then checks either the three offsets or a part of the message. An empty
// error text in the case means that the search must succeed.
TEST_P(AreaTest, FindsTheAreasOrSaysWhatIsWrong) {
  ProgramImage image;
  image.bytes = ProgramBytes();
  GetParam().change(image.bytes);
  std::string error;
  bool found = FindAreas(image, error);
  if (std::string(GetParam().error).empty()) {
    // ASSERT stops here on failure, as the offsets below mean nothing unless the areas were found.
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(image.keyboard, 100u);
    EXPECT_EQ(image.main, 100u + KeyboardAreaSize + 50);
    // Two fillers of 50 bytes lie before the screen area, besides the first 100 bytes: 100 + 50 +
    // 50 and the sizes of the two areas ahead of it.
    EXPECT_EQ(image.screen, 100u + KeyboardAreaSize + MainAreaSize + 100);
  } else {
    EXPECT_FALSE(found);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  }
}

// The last argument names each test after its case. Such names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, AreaTest, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives an intact program with its three offsets filled in, ready for SetSetting and SettingLines.
// It uses EXPECT because ASSERT can stand only in functions that return void.
ProgramImage Program() {
  ProgramImage image;
  image.bytes = ProgramBytes();
  std::string error;
  EXPECT_TRUE(FindAreas(image, error)) << error;
  return image;
}

struct SettingCase {
  const char* assignment;
  bool accepted;
  // Null for the refused assignments; the test returns before it would compare with it.
  const char* line;  // the line `settings` then shows
};

// GoogleTest finds this by the argument's namespace and prints the assignment for a failed case in
// place of a dump of the struct's bytes.
void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.assignment;
}

// Numbers are read in decimal or hexadecimal, but each setting has one way of being shown:
// undoLimit=0x100 comes back as 256, and mono.AttrBlock=112 as 0x70, since 7 * 16 is 112. The
// pairs around a limit matter most: 32767 and 32768 for undoLimit, three and four characters for
// the extension. Names must match exactly, so undolimit and color.AttrText are refused.
const SettingCase kSettingCases[] = {
    {"undoLimit=0", true, "undoLimit=0"},
    {"undoLimit=32767", true, "undoLimit=32767"},
    {"undoLimit=0x100", true, "undoLimit=256"},
    {"undoLimit=32768", false, nullptr},
    {"undoLimit=-1", false, nullptr},
    {"undoLimit=", false, nullptr},
    {"undoLimit=12a", false, nullptr},
    {"defaultExtension=TXT", true, "defaultExtension=TXT"},
    {"defaultExtension=c", true, "defaultExtension=c"},
    {"defaultExtension=", true, "defaultExtension="},
    {"defaultExtension=TEXT", false, nullptr},
    {"defaultExtension=T*", false, nullptr},
    {"defaultExtension=?", false, nullptr},
    {"defaultExtension=.c", false, nullptr},
    {"defaultExtension=a/b", false, nullptr},
    {"insertDefault=0", true, "insertDefault=0"},
    {"insertDefault=2", false, nullptr},
    {"autoIndentDefault=0", true, "autoIndentDefault=0"},
    {"noRetraceWait=1", true, "noRetraceWait=1"},
    {"noRetraceWait=256", false, nullptr},
    {"colour.AttrText=0x1e", true, "colour.AttrText=0x1E"},
    {"mono.AttrBlock=112", true, "mono.AttrBlock=0x70"},
    {"colour.Attr15=0", true, "colour.Attr15=0x00"},
    {"mono.AttrTitle=0x100", false, nullptr},
    {"color.AttrText=1", false, nullptr},
    {"colour.AttrNone=1", false, nullptr},
    {"undolimit=1", false, nullptr},
    {"undoLimit", false, nullptr},
};

class SettingTest : public ::testing::TestWithParam<SettingCase> {};

// An accepted assignment must show up in SettingLines; a refused one must give a message and leave
// the whole image as it was.
TEST_P(SettingTest, SetsOrLeavesTheProgramUnchanged) {
  const SettingCase& c = GetParam();
  ProgramImage image = Program();
  // The reference for both paths: the refused assignment is compared with it at once, the accepted
  // one after the shipped settings are put back.
  const std::vector<uint8_t> before = image.bytes;
  std::string error;
  ASSERT_EQ(SetSetting(image, c.assignment, error), c.accepted) << error;
  if (!c.accepted) {
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image.bytes, before);
    // Leaves before c.line is used, which is null here.
    return;
  }
  std::vector<std::string> lines = SettingLines(image);
  EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
  // Only the setting's own bytes changed: setting the shipped lines again
  // gives the shipped program back.
  for (const std::string& line : SettingLines(Program())) {
    // This also proves that the lines SettingLines gives are valid input for SetSetting, the empty
    // defaultExtension= among them.
    ASSERT_TRUE(SetSetting(image, line, error)) << line << ": " << error;
  }
  // All bytes are compared, not the shown values, so going from TXT back to an empty extension
  // must restore the bytes behind it too.
  EXPECT_EQ(image.bytes, before);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingTest, ::testing::ValuesIn(kSettingCases));

// Fixes the order of the lines: five single settings, then 16 mono attributes, then 16 colour
// ones. Attribute n is therefore at 5 + n for mono and at 5 + 16 + n for colour.
TEST(Settings, ShippedValuesByName) {
  ProgramImage image = Program();
  std::vector<std::string> lines = SettingLines(image);
  ASSERT_EQ(lines.size(), 5u + 32u);
  EXPECT_EQ(lines[0], "undoLimit=20");
  EXPECT_EQ(lines[1], "defaultExtension=");
  EXPECT_EQ(lines[2], "insertDefault=1");
  EXPECT_EQ(lines[3], "autoIndentDefault=1");
  EXPECT_EQ(lines[4], "noRetraceWait=0");
  EXPECT_EQ(lines[5], "mono.AttrText=0x70");
  EXPECT_EQ(lines[5 + 10], "mono.AttrLabels=0x70");
  EXPECT_EQ(lines[5 + 16 + 2], "colour.AttrStatus=0x30");
  EXPECT_EQ(lines[5 + 16 + 11], "colour.AttrTitle=0x17");
}

// Builds an entry from key names through the same parser the tool uses. Bad names make the test
// fail but still return an entry, since this function cannot use ASSERT.
KeyTableEntry Entry(const char* names, uint8_t code) {
  KeyTableEntry entry;
  entry.code = code;
  std::string error;
  EXPECT_TRUE(ParseKeyNames(names, entry.keys, error)) << error;
  return entry;
}

// Ctrl-K Ctrl-W counts as the same keys as Ctrl-K W, so the second entry changes from 44 to 18 and
// keeps its place. Ctrl-Y is new and goes to the end. Places matter because an earlier entry can
// hide a later one.
TEST(KeyTableEdit, BindGivesExistingKeysTheCodeAndAppendsNewKeys) {
  KeyTable table = {Entry("F2", 56), Entry("Ctrl-K W", 44)};
  Bind(table, Entry("Ctrl-K Ctrl-W", 18));
  Bind(table, Entry("Ctrl-Y", 32));
  EXPECT_EQ(table, (KeyTable{Entry("F2", 56), Entry("Ctrl-K W", 18), Entry("Ctrl-Y", 32)}));
}

// Removing just the first Ctrl-PgDn would bring the second one, code 11, into effect, so both have
// to go. The result tells whether anything was removed; the code 0 given to Entry plays no part,
// as the keys alone are passed.
TEST(KeyTableEdit, UnbindRemovesEveryEntryWithTheKeys) {
  KeyTable table = {Entry("Ctrl-PgDn", 7), Entry("F2", 56), Entry("Ctrl-PgDn", 11)};
  EXPECT_TRUE(Unbind(table, Entry("Ctrl-PgDn", 0).keys));
  EXPECT_EQ(table, (KeyTable{Entry("F2", 56)}));
  EXPECT_FALSE(Unbind(table, Entry("F3", 0).keys));
}

// Writes into one area again and again, so each step also shows what a write does to the table
// left by the one before it.
TEST(KeyTableEdit, WriteTableFillsTheEntryAreaOrRefuses) {
  std::array<uint8_t, KeyboardAreaSize> area = ImageKeyboardArea();
  const std::array<uint8_t, KeyboardAreaSize> shipped = area;
  std::string error;
  ASSERT_TRUE(WriteTable(ShippedLayout(), area, error)) << error;
  EXPECT_EQ(area, shipped) << "the shipped layout is the shipped table, byte for byte";

  // 127 two-key entries and a one-key entry take 511 bytes, and the closing
  // 0 the last one.
  KeyTable table;
  // An entry takes its key bytes and two more, so these take 4 each and 127 of them 508. The
  // braces build the string from single characters, which keeps the leading 0 that a C string
  // would end at. The changing second byte keeps the entries distinct.
  for (int i = 0; i < 127; ++i) table.push_back({std::string{'\0', char(i)}, 1});
  table.push_back({"\x01", 2});
  ASSERT_TRUE(WriteTable(table, area, error)) << error;
  EXPECT_EQ(ReadTable(area), table);
  // The last entry starts at 127 * 4 = 508 and takes three bytes, up to 510.
  EXPECT_EQ(area[KeyEntriesOffset + 508], 1);
  // The closing 0 lands on the last byte of the 512, so the area is exactly full.
  EXPECT_EQ(area[KeyEntriesOffset + 511], 0);
  // One byte more does not fit, and nothing is written.
  table.back().keys += '\x01';
  // Taken after the full table was written, so the refusal is checked against that table and not
  // the shipped one.
  std::array<uint8_t, KeyboardAreaSize> before = area;
  EXPECT_FALSE(WriteTable(table, area, error));
  // 508 for the first entries, 4 for the last one with its added key byte, and 1 for the closing
  // 0.
  EXPECT_EQ(error, "the key table would take 513 bytes; the entry area holds 512");
  EXPECT_EQ(area, before);
  // The rest of the area is cleared behind a shorter table.
  ASSERT_TRUE(WriteTable({Entry("F1", 200)}, area, error));
  // F1 is a key of two bytes, so its entry fills the first 4 bytes. Remains of the full table
  // behind it would be bytes other than 0.
  EXPECT_TRUE(std::all_of(area.begin() + KeyEntriesOffset + 4, area.end(),
                          [](uint8_t b) { return b == 0; }));
  // The part before the entries, which holds the marker, must survive all the writes, or FindAreas
  // would no longer find the area.
  EXPECT_TRUE(std::equal(area.begin(), area.begin() + KeyEntriesOffset, shipped.begin()));
}

// A command is given by its number, up to 255, or by its full name. "go to" is refused although it
// begins a known name, and "1 2" although it begins with a number.
TEST(KeyTableEdit, CodesByNumberOrName) {
  uint8_t code = 0;
  std::string error;
  EXPECT_TRUE(ParseCode("255", code, error));
  EXPECT_EQ(code, 255);
  EXPECT_TRUE(ParseCode("go to line", code, error));
  EXPECT_EQ(code, 18);
  EXPECT_TRUE(ParseCode("set marker 3", code, error));
  EXPECT_EQ(code, 65);
  for (const char* text : {"256", "-1", "", "go to", "1 2"}) {
    EXPECT_FALSE(ParseCode(text, code, error)) << text;
  }
}

struct KeyListCase {
  const char* text;
  const char* error;  // "" when it reads
};

// Prints the first line of the list, so a failure report stays on one line. Without a newline,
// find gives npos and substr the whole text.
void PrintTo(const KeyListCase& c, std::ostream* os) {
  const std::string text = c.text;
  *os << text.substr(0, text.find('\n'));
}

const KeyListCase kKeyListCases[] = {
    {"F9\t34\tsearch\n# a comment\n\nCtrl-K W\t44\n", ""},
    {"F9\t34\tsearch\r\nCtrl-K W\t44\twrite block\r\n", ""},
    {"F9 34 search\n", "line 1: no tab between the keys and the code"},
    {"F9\t34\n\nCtrl-Foo\t1\n", "line 3: unknown key name \"Ctrl-Foo\""},
    {"F9\t256\tsearch\n", "line 1: \"256\" is neither a command code"},
    {"\t34\tsearch\n", "line 1: no key named"},
    {"W\t34\tsearch\n", "line 1: W: never matched: its first key is typed as text"},
    {"Ctrl-K A B C D\t34\n", "line 1: Ctrl-K A B C D: never matched: more than 4 keys"},
};

class KeyListTest : public ::testing::TestWithParam<KeyListCase> {};

TEST_P(KeyListTest, ReadsOrNamesTheLine) {
  KeyTable table;
  std::string error;
  bool read = ParseKeyList(GetParam().text, table, error);
  if (std::string(GetParam().error).empty()) {
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(table, (KeyTable{Entry("F9", 34), Entry("Ctrl-K W", 44)}));
  } else {
    EXPECT_FALSE(read);
    // Searching backwards from position 0 can match only there, so this checks that the message
    // starts with the text, line number included.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(KeyLists, KeyListTest, ::testing::ValuesIn(kKeyListCases));

// The shipped layout has Ctrl-PgDn twice, so the list must keep the order and the repeated
// entries; a reader that merged equal keys would fail here.
TEST(KeyTableEdit, ListReadsBackAsTheSameTable) {
  for (const KeyTable& table : {ShippedLayout(), FullLayout()}) {
    std::string text;
    for (const std::string& line : KeyListLines(table)) text += line + "\n";
    KeyTable back;
    std::string error;
    ASSERT_TRUE(ParseKeyList(text, back, error)) << error;
    EXPECT_EQ(back, table);
  }
}

// Ctrl-Q alone hides Ctrl-Q Y because the shorter sequence matches before the second key is read.
// In the last table Ctrl-O hides Ctrl-O A in the same way. That was the entry for opening a file,
// so the table gets a second warning for the command that can no longer be reached.
TEST(KeyTableEdit, WarnsAboutHiddenEntriesAndNoWayOut) {
  EXPECT_EQ(TableWarnings(ShippedLayout()),
            (std::vector<std::string>{"Ctrl-PgDn (end of text) is hidden by Ctrl-PgDn (scroll "
                                      "down), which comes first",
                                      "Ctrl-Q Y (delete to end of line) is hidden by Ctrl-Q "
                                      "(insert next key), which comes first"}));
  EXPECT_EQ(TableWarnings({Entry("Ctrl-O A", 46)}),
            (std::vector<std::string>{"no key closes a window: the editor cannot be left"}));
  std::vector<std::string> warnings =
      TableWarnings({Entry("Ctrl-O", 1), Entry("Ctrl-O A", 46), Entry("Ctrl-K D", 45)});
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1].rfind("the first entry for open file is missing or never matched", 0), 0u);
}

// An environment variable set for one test, and put back after it.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, as the pointer from getenv may not stay valid after
    // the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // Runs when the scope is left, also when a failed ASSERT returns early, so later tests in the
  // process do not see the changed value.
  ~EnvironmentVariable() {
    if (old_.empty()) {
      ::unsetenv(name_);
    } else {
      ::setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::string old_;
};

struct ToolRun {
  int status;
  std::string out, err;
};

// Runs the tool inside the test process, with string streams for standard input, output and error.
// The file layer is the real one, so the commands do read and write in the scratch directory.
ToolRun Tool(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  PosixFileServices files;
  int status = RunInstaller(args, in, out, err, files);
  return {status, out.str(), err.str()};
}

// The commands on a small program file, end to end through the file layer.
TEST(Installer, ChangesACopyOrThePatchedFileWithItsBackup) {
  ScratchDirectory dir;
  std::vector<uint8_t> bytes = ProgramBytes();
  const std::string program(bytes.begin(), bytes.end());
  dir.Put("program", program);

  // The two keys come as separate arguments and form one sequence, Ctrl-K 9. With -o the result
  // goes to the copy and the program itself must stay as it was.
  ToolRun r = Tool({"bind", dir / "program", "go to line", "Ctrl-K", "9", "-o", dir / "copy"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.Get("program"), program);
  r = Tool({"export", dir / "copy"});
  // The leading newline in the search makes sure that the match begins a line.
  EXPECT_NE(r.out.find("\nCtrl-K 9\t18\tgo to line\n"), std::string::npos) << r.out;
  ToolRun back = Tool({"import", dir / "program", "-", "-o", dir / "again"}, r.out);
  ASSERT_EQ(back.status, 0) << back.err;
  // A key list exported from the changed copy and imported into the untouched program must lead to
  // the same bytes as the bind did.
  EXPECT_EQ(dir.Get("again"), dir.Get("copy"));

  r = Tool({"set", dir / "copy", "undoLimit=3", "colour.AttrText=0x1E"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Without -o the file is changed in place and its former contents go to the .BAK file. Those
  // equal "again", which was just shown to match the copy before this command.
  EXPECT_EQ(dir.Get("copy.BAK"), dir.Get("again"));
  r = Tool({"settings", dir / "copy"});
  EXPECT_NE(r.out.find("undoLimit=3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("colour.AttrText=0x1E\n"), std::string::npos) << r.out;

  // 300 bytes are the 100 of filler and the first 200 of the keyboard area, whose entries alone
  // take 512.
  dir.Put("cut", program.substr(0, 300));
  r = Tool({"preset", dir / "cut", "full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the file ends inside the keyboard installation area"), std::string::npos)
      << r.err;
  EXPECT_EQ(dir.Get("cut"), program.substr(0, 300));
  // A refused command must not leave a backup with contents either.
  EXPECT_EQ(dir.Get("cut.BAK"), "");
}

TEST(Installer, TheUserCommandsWorkOnThePersonalFilesAndRoundTrip) {
  ScratchDirectory dir;
  PosixFileServices files;
  // The folder is made by the first command that writes.
  EnvironmentVariable home("XDG_CONFIG_HOME", dir / "fresh/config");
  ToolRun r = Tool({"--user", "preset", "full"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The tool's files lie in a folder of its own below the configured one; neither folder exists
  // until the preset above is written.
  const std::string keys = dir / "fresh/config/pellomar/keys";
  EXPECT_NE(dir.Get(keys).find("Ctrl-K S\t43\tsave\n"), std::string::npos);
  r = Tool({"--user", "bind", "go to line", "Alt-G"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"--user", "unbind", "Ctrl-K", "S"});
  ASSERT_EQ(r.status, 0) << r.err;
  ToolRun exported = Tool({"--user", "export"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, dir.Get(keys));
  EXPECT_NE(exported.out.find("Alt-G\t18\tgo to line\n"), std::string::npos);
  // The unbind must have reached the file, while the bind before it is still there: each command
  // reads the file the last one wrote.
  EXPECT_EQ(exported.out.find("Ctrl-K S\t"), std::string::npos);
  // The export read back by import is the same key file.
  r = Tool({"--user", "preset", "shipped"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"--user", "import", "-"}, exported.out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Tool({"--user", "export"}).out, exported.out);

  const std::string settings = dir / "fresh/config/pellomar/settings";
  r = Tool({"--user", "set", "undoLimit=5", "backupNames=APPEND"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"--user", "set", "undoLimit=9"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The second set replaces the value on its own line and keeps the other setting. Settings that
  // were not set are not written to the file.
  EXPECT_EQ(dir.Get(settings), "undoLimit=9\nbackupNames=APPEND\n");
  r = Tool({"--user", "set", "newTextLineEnds=crlf"});
  EXPECT_EQ(r.status, 1);
  // The refused value leaves the settings file with its former text.
  EXPECT_EQ(dir.Get(settings), "undoLimit=9\nbackupNames=APPEND\n");
  r = Tool({"--user", "settings"});
  EXPECT_EQ(r.out.rfind("undoLimit=9\n", 0), 0u) << r.out;
  // The listing also shows settings the file does not name, such as newTextLineEnds with LF, and
  // so is longer than the file.
  EXPECT_NE(r.out.find("\nnewTextLineEnds=LF\nbackupNames=APPEND\nrememberPlaces=1\n"),
            std::string::npos)
      << r.out;

  // What --user wrote is what the editor takes.
  TestEditorSetup setup{.workDir = dir.path()};
  LayPersonalFiles(files, PersonalConfigDirectory(files), setup.options);
  // An empty notice means that loading the files gave nothing to report at the start.
  EXPECT_EQ(setup.options.startNotice, "");
  TestEditor t(setup);
  EXPECT_EQ(t.ed.settings.undoLimit, 9);
  EXPECT_TRUE(t.ed.port.backupAppend);
  // The export has one line for each entry, so its newlines give the number of entries the editor
  // must hold.
  EXPECT_EQ(ReadKeyEntries(t.ed.keyboardArea.Entries()).size(),
            std::count(exported.out.begin(), exported.out.end(), '\n'));
}

TEST(Installer, AProgramSettingIsNoPortSettingAndOIsGivenItsFolders) {
  ScratchDirectory dir;
  std::vector<uint8_t> bytes = ProgramBytes();
  dir.Put("program", std::string(bytes.begin(), bytes.end()));
  // rememberPlaces exists for the personal settings file but has no place in a program's bytes, so
  // it is refused with a message that says so.
  ToolRun r = Tool({"set", dir / "program", "rememberPlaces=0"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("a setting of the settings file only"), std::string::npos) << r.err;
  // Neither new nor new/bin exists yet; writing the output has to make both.
  r = Tool({"preset", dir / "program", "full", "-o", dir / "new/bin/pellomar"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The preset replaces bytes inside the keyboard area, so the length of the program stays the
  // same.
  EXPECT_EQ(dir.Get("new/bin/pellomar").size(), dir.Get("program").size());
  // A name without a slash is found on PATH.
  EnvironmentVariable path("PATH", dir / "nothing" + ":" + dir / "new/bin");
  ::chmod((dir / "new/bin/pellomar").c_str(), 0755);
  r = Tool({"list", "pellomar"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Ctrl-K S\t43\tsave\n"), std::string::npos);
}

// Names from the arguments and from key files reach the terminal with their
// control bytes, broken UTF-8 and C1 controls shown as \xHH.
struct ShownCase {
  const char* name;
  // The test replaces an argument that is exactly "P" by the real path, which is not known until
  // the scratch directory exists.
  std::vector<std::string> args;  // "P" stands for the program file
  std::string input;              // the key file on standard input
  std::string shown;              // a part of the message
};

// Some literals are split because a hexadecimal escape takes in all hex digits that follow:
// "\x9B2J" in one piece would read 9B2 as one number. In C1ControlInUtf8 both bytes of the control
// C2 9B are escaped, while the letter C3 A9 beside it is passed on unchanged.
const ShownCase kShownCases[] = {
    {"KeyNameArgument", {"bind", "P", "1", "\x1B]0;owned\x07"}, "", "\"\\x1B]0;owned\\x07\""},
    {"KeyFileLine", {"import", "P", "-"}, "Ctrl-\x1B[2J\t34\n", "\"Ctrl-\\x1B[2J\""},
    {"Command",
     {"\x9B"
      "2J"},
     "",
     "\"\\x9B2J\""},
    {"C1ControlInUtf8",
     {"set", "P",
      "n\xC2\x9B"
      "2J\xC3\xA9=1"},
     "",
     "\"n\\xC2\\x9B2J\xC3\xA9\""},
    {"SettingValue", {"set", "P", "defaultExtension=\x7F\xFF."}, "", "\"\\x7F\\xFF.\""},
};

class ShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTest, ControlBytesAreShownEscaped) {
  ScratchDirectory dir;
  std::vector<uint8_t> bytes = ProgramBytes();
  dir.Put("program", std::string(bytes.begin(), bytes.end()));
  // A copy, as the parameter is shared and constant and the "P" has to be replaced.
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "P") arg = dir / "program";
  }
  ToolRun r = Tool(args, GetParam().input);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(GetParam().shown), std::string::npos) << r.err;
  for (char c : r.err) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the comparison, although
    // UTF-8 letters are allowed here.
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || byte == '\n') << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Installer, ShownTest, ::testing::ValuesIn(kShownCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Installer, SettingsShowControlBytesEscaped) {
  ScratchDirectory dir;
  std::vector<uint8_t> bytes = ProgramBytes();
  dir.Put("program", std::string(bytes.begin(), bytes.end()));
  // The value is accepted, so here it is the listing that has to escape the byte. The literal is
  // split because c is a hex digit and would become part of the escape.
  ToolRun r = Tool({"set", dir / "program",
                    "defaultExtension=\x1B"
                    "c",
                    "-o", dir / "copy"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"settings", dir / "copy"});
  EXPECT_NE(r.out.find("\ndefaultExtension=\\x1Bc\n"), std::string::npos) << r.out;
}

// A program or an output file that may not be written is left alone.
TEST(Installer, RefusesAReadOnlyProgramOrOutput) {
  namespace fs = std::filesystem;
  ScratchDirectory dir;
  std::vector<uint8_t> bytes = ProgramBytes();
  const std::string program(bytes.begin(), bytes.end());
  dir.Put("program", program);
  fs::permissions(dir / "program", fs::perms(0444));
  ToolRun r = Tool({"preset", dir / "program", "full"});
  EXPECT_EQ(r.status, 1);
  // The whole message is compared, so nothing else may be reported with it.
  EXPECT_EQ(r.err,
            "pellomar-install: " + (dir / "program") + ": a read-only file; nothing written\n");
  EXPECT_EQ(dir.Get("program"), program);
  // The names in the directory show that no backup or temporary file was left behind.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"program"});

  dir.Put("copy", "old");
  fs::permissions(dir / "copy", fs::perms(0444));
  // The program is made writable again, so that the refusal can come only from the output file.
  fs::permissions(dir / "program", fs::perms(0644));
  r = Tool({"preset", dir / "program", "full", "-o", dir / "copy"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("copy: a read-only file; nothing written"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Get("copy"), "old");
}

// Bytes without end, counted as they are taken.
class EndlessZeros : public std::streambuf {
 public:
  std::size_t taken = 0;

 protected:
  // Called when the buffer is used up. It offers the same 4096 zeros again and returns the first
  // of them as the current character, without taking it, as the stream buffer rules demand.
  int_type underflow() override {
    // Without this end, a reader that does not limit itself would hang the test; so it stops after
    // 64 MiB and fails on the count.
    if (taken >= (std::size_t(64) << 20)) return traits_type::eof();  // a bound for the test
    setg(buffer_, buffer_, buffer_ + sizeof buffer_);
    taken += sizeof buffer_;
    return 0;
  }

 private:
  char buffer_[4096] = {};
};

TEST(Installer, RefusesAKeyFileLargerThanAnyTable) {
  ScratchDirectory dir;
  std::vector<uint8_t> bytes = ProgramBytes();
  const std::string program(bytes.begin(), bytes.end());
  dir.Put("program", program);
  EndlessZeros zeros;
  std::istream in(&zeros);
  std::ostringstream out, err;
  PosixFileServices files;
  EXPECT_EQ(RunInstaller({"import", dir / "program", "-"}, in, out, err, files), 1);
  EXPECT_EQ(err.str(),
            "pellomar-install: standard input: larger than 1048576 bytes; nothing written\n");
  // The limit is 1 MiB, and up to 2 MiB may be taken to allow for reading in blocks. More would
  // mean that the input is read on after it is known to be too large.
  EXPECT_LE(zeros.taken, std::size_t(2) << 20);

  // One comment line of 1048579 bytes, 3 over the limit. As a comment it would be valid in a key
  // list, so its size is the one reason to refuse it.
  dir.Put("keys", "# " + std::string(std::size_t(1) << 20, 'x') + "\n");
  ToolRun r = Tool({"import", dir / "program", dir / "keys"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "pellomar-install: " + (dir / "keys") +
                       ": larger than 1048576 bytes; nothing written\n");
  EXPECT_EQ(dir.Get("program"), program);
}

}  // namespace
}  // namespace pellomar
