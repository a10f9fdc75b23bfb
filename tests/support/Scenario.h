// Scenario cases: a text before, keys, and what the editor shows after.
//
// A case is a row of a table,
//
//   const ScenarioCase kCases[] = {
//       {"TypesIntoTheEmptyText", "", "abc", "abc{|}"},
//       {"OverwritesAfterIns", "{|}xyz", "<Ins>ab", "ab{|}z"},
//   };
//   INSTANTIATE_TEST_SUITE_P(Typing, ScenarioTest, ::testing::ValuesIn(kCases), ScenarioName);
//
// or a folder tests/scenarios/<area>/<case>/ holding the files "before",
// "keys", "after" and, when needed, "prompt" and "screen"; every such folder
// is one test of the suite Folders. A failing case prints a line diff.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/TestEditor.h"

namespace pellomar {

// An expected screen row, compared without its trailing blanks.
struct ScreenRow {
  int row;
  std::string text;
};

struct ScenarioCase {
  std::string name;    // letters, digits and "_" (a test name)
  std::string before;  // text notation; the cursor at the start when not marked
  std::string keys;    // key notation
  // The text after, in text notation; an "after" without "{|}" leaves the
  // cursor unchecked. Not given: the text is not checked.
  std::optional<std::string> after = {};
  std::optional<std::string> prompt = {};  // the prompt row, without trailing blanks
  std::vector<ScreenRow> rows = {};
  TestEditorSetup setup = {};
  std::string problem = {};  // a malformed folder: the case fails with this
  // Further checks on the editor after the keys (state the screen does not
  // show); run after the others.
  std::function<void(TestEditor&)> check = {};
};

// Runs a case on a fresh editor and adds a failure (with a diff) for every
// expectation it misses.
void RunScenario(const ScenarioCase& scenario);

// The comparisons RunScenario makes, for tests that drive a TestEditor
// themselves.
void ExpectText(const TestEditor& t, const std::string& expected, int window = 0);
void ExpectRow(const TestEditor& t, int row, const std::string& expected);

// Expected against actual, line by line: " " for a line in both, "-" for a
// line only expected, "+" for one only actual.
std::string LineDiff(const std::string& expected, const std::string& actual);

// The cases in the folders under root (area/case/), sorted by path; a
// malformed folder gives a case that fails with its problem.
std::vector<ScenarioCase> ScenarioFolders(const std::string& root);

class ScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

std::string ScenarioName(const ::testing::TestParamInfo<ScenarioCase>& info);

// What a readable test output shows of a case.
void PrintTo(const ScenarioCase& scenario, std::ostream* os);

}  // namespace pellomar
