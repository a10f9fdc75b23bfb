// "-" on the command line: what standard input gave opens as a text of no
// file, new and modified, read as a file is read; a text that did not take
// all of it says so.
#include <gtest/gtest.h>

#include <ostream>

#include "app/CommandLine.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

struct InputCase {
  const char* name;
  std::string bytes;
  bool cut;          // reading standard input failed before its end
  std::string text;  // the window's text after
  bool lfText;
  bool whole;  // else the prompt line says the text is not whole
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

const InputCase kInputs[] = {
    {"LfLines", "a\nb\n", false, "{|}a\nb\n", true, true},
    {"CrLfLinesAndEndMark", "one\r\ntwo\r\n\x1a", false, "{|}one\ntwo\n", false, true},
    {"Nothing", "", false, "{|}", false, true},
    {"BytesAfterTheEndMark", "one\r\n\x1atail", false, "{|}one\n", false, false},
    {"ALineCutAt998", std::string(1000, 'x') + "\n", false,
     "{|}" + std::string(998, 'x') + "\nxx\n", true, false},
    {"AReadThatFailed", "a\nb", true, "{|}a\nb\n", true, false},
};

class StandardInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(StandardInput, OpensAsANewModifiedTextOfNoName) {
  const InputCase& c = GetParam();
  TestEditor t({.startLater = true});
  t.ed.StandardInputText = c.bytes;
  t.ed.StandardInputCut = c.cut;
  t.Start({"-"});
  EXPECT_EQ(t.ed.text.WindowCount, 1);
  EXPECT_EQ(t.Text(), c.text);
  EXPECT_EQ(t.Window()->fileName, "NONAME");
  EXPECT_TRUE(t.Window()->modified);
  EXPECT_EQ(t.Window()->lfLineEnds, c.lfText);
  EXPECT_EQ(t.PromptRow().starts_with(" Text is not the whole file"), !c.whole) << t.PromptRow();
  EXPECT_TRUE(t.ed.StandardInputText.empty());  // given up once taken
}

INSTANTIATE_TEST_SUITE_P(Inputs, StandardInput, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandardInputWindow, F6AsksForAName) {
  TestEditor t({.startLater = true});
  t.ed.StandardInputText = "piped\n";
  t.Start({"-"});
  t.Type("<F6>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_TRUE(t.PromptRow().starts_with(" File Name to Write to:")) << t.PromptRow();
}

TEST(StandardInputWindow, TheCommandLineTakesOneDash) {
  CommandLine once = ParseCommandLine({"+2", "-"});
  EXPECT_EQ(once.error, "");
  EXPECT_TRUE(once.standardInput);
  ASSERT_EQ(once.files.size(), 1u);
  EXPECT_TRUE(once.files[0].standardInput);
  EXPECT_EQ(once.files[0].line, 2);
  EXPECT_NE(ParseCommandLine({"-", "-"}).error, "");
  CommandLine named = ParseCommandLine({"--", "-"});  // a file named "-"
  EXPECT_FALSE(named.standardInput);
  ASSERT_EQ(named.files.size(), 1u);
  EXPECT_EQ(named.files[0].name, "-");
}

}  // namespace
}  // namespace pellomar
