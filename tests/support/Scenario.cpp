/*
 * Runs editor scenarios: a text to start from, keys to type, and the text, prompt or screen rows
 * expected afterwards. Cases can be read from folders two levels below a root, and this happens
 * while the test suite is being set up, before a test runs. A malformed folder therefore becomes a
 * case that carries its problem and fails when it is run. Mismatches are recorded without stopping
 * the run, so one failed comparison does not hide the next.
 */
#include "support/Scenario.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Lines.h"
#include "support/NotationError.h"
#include "support/TextNotation.h"

namespace pellomar {

namespace {

using test::SplitLines;

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened reads as
  // empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The content of a case file: its last line break is the file's, not the text's.
std::string FileText(const std::filesystem::path& path) {
  std::string text = ReadFile(path);
  // Only one break goes: a file of "a\n\n" still gives the text "a\n", which ends in an empty
  // line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// GoogleTest takes only letters, digits and underscores in the name of a parameterized test, and
// no empty or repeated names. Folders that differ only in punctuation, such as "a-b" and "a_b",
// would collide.
std::string TestName(const std::string& name) {
  std::string out;
  for (char c : name) out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return out.empty() ? "_" : out;
}

// The "screen" file: one row a line, "<row>|<text>"; empty lines and lines
// starting with "#" are comments.
std::vector<ScreenRow> ParseScreen(const std::filesystem::path& path) {
  std::vector<ScreenRow> rows;
  int n = 0;
  for (const std::string& line : SplitLines(FileText(path))) {
    // Comments and empty lines are counted too, so that the number in the error message is the
    // line in the file.
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::size_t bar = line.find('|');
    bool number = bar != std::string::npos && bar > 0;
    for (std::size_t i = 0; number && i < bar; ++i) {
      number = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    }
    if (!number) {
      throw NotationError(path.string() + ":" + std::to_string(n) +
                          ": a screen line is \"<row>|<text>\"");
    }
    // Only the first bar separates: "3|a|b" is row 3 with the text "a|b".
    rows.push_back({std::stoi(line.substr(0, bar)), line.substr(bar + 1)});
  }
  return rows;
}

void ReadFolder(const std::filesystem::path& folder, ScenarioCase& scenario) {
  namespace fs = std::filesystem;
  const std::vector<std::string> known = {"before", "keys", "after", "prompt", "screen"};
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    std::string name = file.path().filename().string();
    // An unknown name is an error because a misspelled file would otherwise be passed over and its
    // check silently lost.
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      throw NotationError(file.path().string() +
                          ": a case folder holds only before, keys, after, prompt and screen");
    }
  }
  if (!fs::exists(folder / "keys")) throw NotationError(folder.string() + ": no keys file");
  if (fs::exists(folder / "before")) scenario.before = FileText(folder / "before");
  scenario.keys = FileText(folder / "keys");
  // A missing file means no check, while an empty one still sets the expectation and is compared.
  if (fs::exists(folder / "after")) scenario.after = FileText(folder / "after");
  if (fs::exists(folder / "prompt")) scenario.prompt = FileText(folder / "prompt");
  if (fs::exists(folder / "screen")) scenario.rows = ParseScreen(folder / "screen");
  // A screen file with nothing but comments gives no rows and does not count as a check.
  if (!scenario.after && !scenario.prompt && scenario.rows.empty()) {
    throw NotationError(folder.string() + ": nothing to check (no after, prompt or screen)");
  }
}

}  // namespace

std::string LineDiff(const std::string& expected, const std::string& actual) {
  std::vector<std::string> a = SplitLines(expected), b = SplitLines(actual);
  // Longest common subsequence of lines; the texts of a case are small.
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  // common[i][j] is the length of the longest common subsequence of a from line i and b from line
  // j. It needs the entries at i + 1 and j + 1, so filling runs backwards from the extra row and
  // column of zeros.
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::string out;
  std::size_t i = 0, j = 0;
  // Follows the larger remaining count, and on a tie takes the expected line first. "a", "b"
  // against "a", "c" gives "  a", "- b", "+ c". Once b is used up, its column is no longer looked
  // at, which would be past the end.
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      out += "  " + a[i++] + "\n";
      ++j;
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      out += "- " + a[i++] + "\n";
    } else {
      out += "+ " + b[j++] + "\n";
    }
  }
  return out;
}

void ExpectText(const TestEditor& t, const std::string& expected, int window) {
  TextPicture want = ParseText(expected);
  EditWindow* w = t.Window(window);
  if (w == nullptr) {
    ADD_FAILURE() << "there is no window " << window << " to compare the text of";
    return;
  }
  TextPicture got = TakeText(t.ed, w);
  // The cursor is compared only when the expected text marks one; otherwise it is dropped from the
  // actual text, or its mark would show as a difference.
  if (!want.cursor.Given()) got.cursor = {};
  std::string wanted = FormatText(want), shown = FormatText(got);
  if (wanted != shown) {
    ADD_FAILURE() << "the text differs (- expected, + actual):\n"
                  << LineDiff(wanted, shown) << "actual, as a notation:\n"
                  << shown;
  }
}

void ExpectRow(const TestEditor& t, int row, const std::string& expected) {
  // Both sides lose their trailing blanks, so an expected row need not be padded to the screen
  // width.
  std::string shown = TrimRight(t.Row(row));
  if (shown != TrimRight(expected)) {
    ADD_FAILURE() << "screen row " << row << " differs\n  expected: \"" << TrimRight(expected)
                  << "\"\n    actual: \"" << shown << "\"";
  }
}

void RunScenario(const ScenarioCase& scenario) {
  SCOPED_TRACE("scenario " + scenario.name);
  if (!scenario.problem.empty()) {
    ADD_FAILURE() << scenario.problem;
    return;
  }
  TestEditor t(scenario.setup);
  if (!t.Started()) return;
  t.SetText(scenario.before);
  t.Type(scenario.keys);
  if (scenario.after) {
    // The keys may have closed the last window. The prompt and the rows are still checked after
    // this failure.
    if (t.ed.text.CurrentWindow == nullptr) {
      ADD_FAILURE() << "the editor has no window left to compare the text of";
    } else {
      ExpectText(t, *scenario.after);
    }
  }
  if (scenario.prompt) ExpectRow(t, t.ed.screen.video.PromptRow, *scenario.prompt);
  for (const ScreenRow& row : scenario.rows) ExpectRow(t, row.row, row.text);
  if (scenario.check) scenario.check(t);
}

std::vector<ScenarioCase> ScenarioFolders(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<ScenarioCase> cases;
  // Without the root folder there are simply no cases.
  if (!fs::is_directory(root)) return cases;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& area : fs::directory_iterator(root)) {
    if (!area.is_directory()) continue;
    for (const fs::directory_entry& folder : fs::directory_iterator(area.path())) {
      if (folder.is_directory()) folders.push_back(folder.path());
    }
  }
  // A directory is listed in no particular order; sorting keeps the order of the tests the same
  // from run to run.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    ScenarioCase scenario;
    // The name is set before reading, so a case that fails to read can still be identified. Folder
    // "copy-1" in area "blocks" becomes "blocks_copy_1".
    scenario.name =
        TestName(folder.parent_path().filename().string() + "_" + folder.filename().string());
    try {
      ReadFolder(folder, scenario);
    } catch (const NotationError& error) {
      scenario.problem = error.what();
    }
    cases.push_back(scenario);
  }
  return cases;
}

std::string ScenarioName(const ::testing::TestParamInfo<ScenarioCase>& info) {
  // Names from folders pass through unchanged a second time; this is for cases that got their name
  // elsewhere.
  return TestName(info.param.name);
}

// GoogleTest finds this function by the type of its argument and uses it to show the case in
// messages, so it must stay in the namespace of ScenarioCase.
void PrintTo(const ScenarioCase& scenario, std::ostream* os) {
  *os << scenario.name << ": \"" << scenario.before << "\" + \"" << scenario.keys << "\"";
}

TEST_P(ScenarioTest, Runs) {
  RunScenario(GetParam());
}
// Without this, GoogleTest would report a failure when no case folder is found and the suite is
// left without tests.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScenarioTest);

INSTANTIATE_TEST_SUITE_P(Folders, ScenarioTest,
                         ::testing::ValuesIn(ScenarioFolders(PELLOMAR_SCENARIO_DIR)), ScenarioName);

}  // namespace pellomar
