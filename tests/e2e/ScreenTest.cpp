// The editor in a real terminal: the screen it starts with, typing, and the
// insert toggle.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

const std::string kLabels1 =
    "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10  ";

std::string Blank() {
  return std::string(80, ' ');
}

// The title row, the blank prompt line, the empty window, its status line and
// the two label lines, for a terminal of the given height.
void ExpectStartScreen(TmuxSession& s, int rows) {
  const int status = rows - 2;
  ASSERT_TRUE(s.WaitForRowText(status, 3, "NONAME")) << s.Dump();
  // Opening the empty text notes " New File" for a moment; then the prompt
  // line is blank.
  ASSERT_TRUE(s.WaitForRowText(2, 1, Blank())) << s.Dump();
  std::vector<std::string> screen = s.Screen();
  auto row = [&](int r) { return screen[static_cast<std::size_t>(r - 1)]; };

  EXPECT_EQ(row(1).substr(0, 2), "  ");
  EXPECT_EQ(row(1).substr(2, 15), "Pellomar Editor");
  EXPECT_EQ(row(1).substr(17, 58), std::string(58, ' '));
  EXPECT_EQ(row(1).substr(75, 4), "EDIT");
  EXPECT_EQ(row(2), Blank());
  for (int r = 3; r < status; ++r) EXPECT_EQ(row(r), Blank()) << "row " << r;
  EXPECT_EQ(row(status).substr(0, 2), "  ");
  EXPECT_EQ(row(status).substr(2, 6), "NONAME");
  EXPECT_EQ(row(status).substr(63, 4), "Line");
  EXPECT_EQ(row(status).substr(68), "1" + std::string(11, ' '));
  EXPECT_EQ(row(rows - 1), kLabels1);
  EXPECT_EQ(row(rows).substr(41, 4), "Save");
  EXPECT_EQ(row(rows).substr(75, 4), "Quit");
  EXPECT_EQ(row(rows).substr(0, 41), std::string(41, ' '));
  EXPECT_EQ(s.Cursor(), std::make_pair(1, 3));
}

TEST(Screen, StartsOnAnEmptyWindowAt80x25) {
  TmuxSession s({}, SessionOptions().Size(80, 25));
  ExpectStartScreen(s, 25);
}

TEST(Screen, StartsOnAnEmptyWindowAt80x24) {
  TmuxSession s({}, SessionOptions().Size(80, 24));
  ExpectStartScreen(s, 24);
}

TEST(Screen, ShowsTheShippedColours) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  const CellColour greyOnBlue{7, 4}, blackOnCyan{0, 6}, blackOnGrey{0, 7};
  std::vector<CellColour> title = s.RowColours(1);
  ASSERT_GE(title.size(), 79u);
  for (int c = 3; c <= 17; ++c) EXPECT_EQ(title[c - 1], greyOnBlue) << "title column " << c;
  for (int c = 76; c <= 79; ++c) EXPECT_EQ(title[c - 1], greyOnBlue) << "title column " << c;
  std::vector<CellColour> status = s.RowColours(23);
  ASSERT_GE(status.size(), 69u);
  for (int c = 3; c <= 8; ++c) EXPECT_EQ(status[c - 1], blackOnCyan) << "status column " << c;
  EXPECT_EQ(status[68], blackOnCyan);
  std::vector<CellColour> labels = s.RowColours(24);
  ASSERT_GE(labels.size(), 4u);
  EXPECT_EQ(labels[2], greyOnBlue);  // "F1"

  s.SendText("ab");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "ab")) << s.Dump();
  std::vector<CellColour> text = s.RowColours(3);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text[0], blackOnGrey);
  EXPECT_EQ(text[1], blackOnGrey);
}

// An 8-colour terminal shows the shipped colours too (none of them bright).
TEST(Screen, EightColourTerminalShowsTheShippedColours) {
  TmuxSession s({}, SessionOptions().Term("xterm"));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  const CellColour greyOnBlue{7, 4}, blackOnCyan{0, 6}, blackOnGrey{0, 7};
  EXPECT_EQ(s.RowColours(1)[2], greyOnBlue);
  EXPECT_EQ(s.RowColours(23)[2], blackOnCyan);
  EXPECT_EQ(s.RowColours(25)[41], greyOnBlue);
  s.SendText("ab");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "ab")) << s.Dump();
  EXPECT_EQ(s.RowColours(3)[0], blackOnGrey);
}

// vt100 has neither colours nor an alternate screen: the monochrome
// attributes, and the editor's own screen cleared at the end.
TEST(Screen, Vt100ShowsTheMonochromeAttributes) {
  TmuxSession s({}, SessionOptions().Term("vt100"));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  CellColour reverse;
  reverse.reverse = true;
  EXPECT_EQ(s.RowColours(1)[2], reverse);
  EXPECT_EQ(s.RowColours(23)[2], CellColour{});
  s.SendText("ab");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "ab")) << s.Dump();
  EXPECT_EQ(s.RowColours(3)[0], reverse);
  s.SendKeys({"F10"});
  ASSERT_TRUE(s.WaitForText("(Y/N)")) << s.Dump();
  s.SendText("n");
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_EQ(s.SettingsAfter(), s.SettingsBefore());
}

TEST(Screen, WithoutColoursShowsTheMonochromeAttributes) {
  TmuxSession s({}, SessionOptions().Term("xterm-mono"));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  CellColour reverse;
  reverse.reverse = true;
  std::vector<CellColour> title = s.RowColours(1);
  ASSERT_GE(title.size(), 17u);
  for (int c = 3; c <= 17; ++c) EXPECT_EQ(title[c - 1], reverse) << "title column " << c;
  std::vector<CellColour> status = s.RowColours(23);
  ASSERT_GE(status.size(), 8u);
  for (int c = 3; c <= 8; ++c) EXPECT_EQ(status[c - 1], CellColour{}) << "status column " << c;
}

TEST(Screen, TypedTextAppearsAtTheCursor) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abc ")) << s.Dump();
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(4, 3); }));
}

TEST(Screen, InsTogglesOverwrite) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abc ")) << s.Dump();
  s.SendKeys({"Home"});
  s.SendText("X");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "Xabc ")) << s.Dump();  // insert: the text moves on
  s.SendKeys({"IC", "Home"});
  s.SendText("YZ");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "YZbc ")) << s.Dump();  // overwrite: replaced
  s.SendKeys({"IC", "Home"});
  s.SendText("1");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "1YZbc ")) << s.Dump();  // and back to insert
}

// The cursor styles the editor asked for, in order ("block", "underline",
// "default").
std::vector<std::string> CursorStyles(const std::string& output) {
  std::vector<std::string> styles;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    const std::string code = output.substr(at + 2, 3);
    if (code == "2 q") styles.push_back("block");
    if (code == "4 q") styles.push_back("underline");
    if (code == "0 q") styles.push_back("default");
  }
  return styles;
}

TEST(Screen, CursorIsABlockForInsertAndAnUnderlineForOverwriteAndComesBackAtTheEnd) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(2, 1, Blank())) << s.Dump();  // the New File notice is over
  s.RecordOutput();
  s.SendKeys({"IC"});
  ASSERT_TRUE(s.WaitUntil([&](const auto&) {
    return CursorStyles(s.Output()) == std::vector<std::string>{"underline"};
  })) << s.Output();
  s.SendKeys({"IC"});
  ASSERT_TRUE(s.WaitUntil([&](const auto&) {
    return CursorStyles(s.Output()) == std::vector<std::string>{"underline", "block"};
  })) << s.Output();
  s.SendKeys({"F10"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  // Shut-down sets the overwrite shape, then gives the terminal its own.
  EXPECT_TRUE(s.WaitUntil([&](const auto&) {
    return CursorStyles(s.Output()) ==
           std::vector<std::string>{"underline", "block", "underline", "default"};
  })) << s.Output();
}

TEST(Screen, PendingKeysShowOnThePromptLine) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendKeys({"C-o"});  // arrives as byte 15: no terminal driver eats it
  ASSERT_TRUE(s.WaitForText("^O")) << s.Dump();
  s.SendText("x");
  ASSERT_TRUE(s.WaitUntil([](const auto& screen) { return screen[1] == Blank(); })) << s.Dump();
  s.SendText("q");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "q "))
      << s.Dump();  // the x went to the sequence, not the text
}

TEST(Screen, ControlKeysAreKeysNotSignals) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  // Interrupt, stop output, suspend, quit: with a cooked terminal these would
  // end, freeze or stop the editor.
  s.SendKeys({"C-c", "C-s", "C-z", "C-\\"});
  s.SendText("a");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "a ")) << s.Dump();
  EXPECT_FALSE(s.WaitForExit(0).has_value());
}

TEST(Screen, UnknownSequencesTypeNothing) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  // An escape sequence no key sends is dropped whole; the letters after it
  // are typed.
  s.SendBytes({0x1b, '[', '9', '9', '~'});
  s.SendText("ok");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "ok ")) << s.Dump();
}

TEST(Screen, UpperHalfCharactersTypedAndShownAsTheirGlyphs) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("\xc3\xa9\xe2\x94\x80");  // e acute and a box line, as UTF-8
  ASSERT_TRUE(s.WaitForRowText(3, 1, "\xc3\xa9\xe2\x94\x80 ")) << s.Dump();
}

TEST(Screen, WithoutUtf8CharactersShowAsAsciiStandIns) {
  SessionOptions options;
  options.lang = "C";
  TmuxSession s({}, options);
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendBytes({0x82, 0xC4, 0x18});  // the PC bytes themselves; ^X is a key, not text
  s.SendText("z");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "e-z ")) << s.Dump();
}

// A terminal made too small shows only a line asking for more; once it is
// large enough the editor shows all of it again, without waiting for a key.
TEST(Screen, ResizedTerminalIsShownWholeAgain) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "abc ")) << s.Dump();
  s.Resize(60, 15);
  ASSERT_TRUE(s.WaitForRowText(1, 1, " Please enlarge the terminal to 80 x 12")) << s.Dump();
  s.Resize(80, 25);
  EXPECT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  EXPECT_TRUE(s.WaitForRowText(24, 1, kLabels1)) << s.Dump();
  EXPECT_TRUE(s.WaitForRowText(1, 76, "EDIT")) << s.Dump();
  EXPECT_TRUE(s.WaitUntil([&](const auto&) { return s.Cursor() == std::make_pair(4, 3); }));
  s.SendText("d");
  EXPECT_TRUE(s.WaitForRowText(3, 1, "abcd ")) << s.Dump();
}

// Escape sequences held in a text: if any byte reached the terminal as a
// control code, the screen would be cleared, recoloured or retitled.
const std::string kEscapes =
    "A\x1b[2J\x1b[31mred\x07\x1b]0;t\x07 \x9b"
    "1m.\r\nnext\r\n";

TEST(Screen, EscapeBytesInATextShowAsLettersAndDriveNothing) {
  TempDir dir;
  WriteFileBytes(dir.path + "/esc.txt", std::vector<uint8_t>(kEscapes.begin(), kEscapes.end()),
                 false);
  SessionOptions options;
  options.workDir = dir.path;
  TmuxSession s({"esc.txt"}, options);
  // Control characters as the letter 0x40 above them; 0x9B as its glyph.
  ASSERT_TRUE(s.WaitForRowText(3, 1,
                               "A[[2J[[31mredG[]0;tG \xc2\xa2"
                               "1m. "))
      << s.Dump();
  EXPECT_EQ(s.Row(4).substr(0, 5), "next ");
  EXPECT_EQ(s.Row(1).substr(2, 15), "Pellomar Editor") << "nothing cleared the screen";
  std::vector<CellColour> text = s.RowColours(3);
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text[0], (CellColour{0, 7}));  // "A": black on grey
  EXPECT_EQ(text[1], (CellColour{7, 0}));  // ESC shown as "[": grey on black
  EXPECT_EQ(text[5], (CellColour{7, 0}));
  EXPECT_EQ(text[7], (CellColour{0, 7})) << "and no red from the text's own colour code";
}

TEST(Screen, ControlCharactersInAFileNameShowAsGlyphs) {
  TempDir dir;
  SessionOptions options;
  options.workDir = dir.path;
  TmuxSession s({}, options);
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(2, 1, Blank())) << s.Dump();
  // Open a file whose name holds Esc (typed literally with Ctrl-P) and a bell.
  s.SendKeys({"C-o", "C-a"});
  s.SendText("a");
  s.SendKeys({"C-p", "["});
  s.SendText("[2J");
  s.SendKeys({"C-p", "g"});
  s.SendText("z");
  // The answer field shows them as letters.
  ASSERT_TRUE(s.WaitForText("a[[2JGz")) << s.Dump();
  EXPECT_EQ(s.Row(1).substr(2, 15), "Pellomar Editor");
  s.SendKeys({"Enter"});
  // The status line shows the name without control-character letters.
  ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
    for (const std::string& row : screen) {
      if (row.find("\xe2\x86\x90[2J\xe2\x80\xa2") != std::string::npos &&
          row.find("Line") != std::string::npos)
        return true;
    }
    return false;
  })) << s.Dump();
  EXPECT_EQ(s.Row(1).substr(2, 15), "Pellomar Editor");
}

TEST(Screen, WithoutUtf8EscapeBytesShowAsAsciiStandIns) {
  TempDir dir;
  WriteFileBytes(dir.path + "/esc.txt", std::vector<uint8_t>(kEscapes.begin(), kEscapes.end()),
                 false);
  SessionOptions options;
  options.workDir = dir.path;
  options.lang = "C";
  TmuxSession s({"esc.txt"}, options);
  ASSERT_TRUE(s.WaitForRowText(3, 1, "A[[2J[[31mredG[]0;tG c1m. ")) << s.Dump();
  EXPECT_EQ(s.Row(1).substr(2, 15), "Pellomar Editor");
}

}  // namespace
}  // namespace pellomar::e2e
