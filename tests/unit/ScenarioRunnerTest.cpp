// The scenario runner itself: the line diff and the reading of case folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/Scenario.h"

namespace pellomar {
namespace {

namespace fs = std::filesystem;

// Each output line has a two-character prefix: blanks for a shared line, "- " for one only
// expected, "+ " for one only actual. A changed line gives both, the expected first.
TEST(LineDiff, MarksLinesOnlyExpectedAndOnlyActual) {
  EXPECT_EQ(LineDiff("a\nb\nc", "a\nx\nc"), "  a\n- b\n+ x\n  c\n");
  EXPECT_EQ(LineDiff("a\nb", "a\nb\nc"), "  a\n  b\n+ c\n");
  EXPECT_EQ(LineDiff("a\nb\nc", "c"), "- a\n- b\n  c\n");
  EXPECT_EQ(LineDiff("same", "same"), "  same\n");
}

// A folder of case folders under /tmp, removed afterwards.
struct CaseFolders : ::testing::Test {
  fs::path root;
  CaseFolders() {
    std::string pattern = (fs::temp_directory_path() / "pellomar-cases-XXXXXX").string();
    // mkdtemp writes the final name into pattern itself, so root is taken from it afterwards. On
    // failure root stays empty, which the tests assert against before they put files.
    root = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
  }
  ~CaseFolders() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!root.empty()) fs::remove_all(root, ignored);
  }
  void Put(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }
  std::vector<ScenarioCase> Cases() { return ScenarioFolders(root.string()); }
};

TEST_F(CaseFolders, ReadsEveryFileOfACase) {
  ASSERT_FALSE(root.empty());
  Put("edit/join lines/before", "ab{|}\ncd\n");
  Put("edit/join lines/keys", "<Del>\n<Esc>\n");
  Put("edit/join lines/after", "ab{|}cd\n");
  Put("edit/join lines/prompt", "  Some text  \n");
  // The comment line and the empty line yield no row, so two rows are expected; blanks after the
  // bar belong to the text.
  Put("edit/join lines/screen", "# the text row\n3|abcd\n\n23|  NONAME\n");
  std::vector<ScenarioCase> cases = Cases();
  ASSERT_EQ(cases.size(), 1u);
  const ScenarioCase& c = cases[0];
  EXPECT_EQ(c.problem, "");
  // The slash and the blank of the path both become underscores.
  EXPECT_EQ(c.name, "edit_join_lines");
  EXPECT_EQ(c.before, "ab{|}\ncd");
  EXPECT_EQ(c.keys, "<Del>\n<Esc>");
  EXPECT_EQ(c.after, "ab{|}cd");
  EXPECT_EQ(c.prompt, "  Some text  ");
  ASSERT_EQ(c.rows.size(), 2u);
  EXPECT_EQ(c.rows[0].row, 3);
  EXPECT_EQ(c.rows[0].text, "abcd");
  EXPECT_EQ(c.rows[1].row, 23);
  EXPECT_EQ(c.rows[1].text, "  NONAME");
}

TEST_F(CaseFolders, SortsCasesByPath) {
  ASSERT_FALSE(root.empty());
  Put("b/one/keys", "x");
  Put("b/one/after", "x{|}");
  Put("a/two/keys", "y");
  Put("a/two/after", "y{|}");
  Put("a/one/keys", "z");
  Put("a/one/after", "z{|}");
  // A plain file beside the area folders adds no case.
  Put("stray-file", "not a folder");
  std::vector<ScenarioCase> cases = Cases();
  ASSERT_EQ(cases.size(), 3u);
  EXPECT_EQ(cases[0].name, "a_one");
  EXPECT_EQ(cases[1].name, "a_two");
  EXPECT_EQ(cases[2].name, "b_one");
  EXPECT_EQ(cases[0].before, "");
}

struct BadFolder {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* problem;
};

// CaseFolders already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadCaseFolders : public CaseFolders, public ::testing::WithParamInterface<BadFolder> {};

// A faulty folder still comes back as a case, with its problem set, instead of being dropped.
TEST_P(BadCaseFolders, FailWithTheirProblem) {
  ASSERT_FALSE(root.empty());
  for (const auto& [name, text] : GetParam().files) Put("area/case/" + name, text);
  std::vector<ScenarioCase> cases = Cases();
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_NE(cases[0].problem.find(GetParam().problem), std::string::npos) << cases[0].problem;
}

const BadFolder kScenarioCases[] = {
    BadFolder{"UnknownFile", {{"keys", "x"}, {"after", "x"}, {"After", "x"}}, "holds only"},
    BadFolder{"NoKeys", {{"after", "x"}}, "no keys file"},
    BadFolder{"NothingToCheck", {{"before", "x"}, {"keys", "x"}}, "nothing to check"},
    BadFolder{"ScreenLineWithoutRow", {{"keys", "x"}, {"screen", "abc"}}, "<row>|<text>"},
};

// The names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Scenario, BadCaseFolders, ::testing::ValuesIn(kScenarioCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFolders, NoFolderNoCases) {
  EXPECT_TRUE(ScenarioFolders("/nonexistent/pellomar/scenarios").empty());
}

}  // namespace
}  // namespace pellomar
