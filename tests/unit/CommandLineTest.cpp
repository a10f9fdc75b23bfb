// The command line: options, positions and file names, read in order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace pellomar {
namespace {

// Feeds argument lists to ParseCommandLine and compares one string per case. Outcome flattens the
// parsed CommandLine into that string, so each row of kLines states a whole result in a single
// literal.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  // "help", "version", "rescued", "error", or the files as name@line:col,
  // blank-separated ("<stdin>" for standard input)
  std::string outcome;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

// The order of the checks matters: a set flag hides an error and the files, and an error hides the
// files read before it.
std::string Outcome(const CommandLine& line) {
  if (line.help) return "help";
  if (line.version) return "version";
  if (line.rescued) return "rescued";
  if (!line.error.empty()) return "error";
  std::string files;
  for (const StartFile& file : line.files) {
    if (!files.empty()) files += " ";
    files += (file.standardInput ? "<stdin>" : file.name) + "@" + std::to_string(file.line) + ":" +
             std::to_string(file.col);
  }
  return files;
}

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, AreReadInOrder) {
  EXPECT_EQ(Outcome(ParseCommandLine(GetParam().args)), GetParam().outcome);
}

const LineCase kLines[] = {
    {"Nothing", {}, ""},
    {"Names", {"a", "b c", "d"}, "a@0:0 b c@0:0 d@0:0"},
    {"FourNamesAreRead", {"a", "b", "c", "d"}, "a@0:0 b@0:0 c@0:0 d@0:0"},
    {"Help", {"--help"}, "help"},
    {"Version", {"--version"}, "version"},
    {"HelpAfterNames", {"a", "--help", "--bogus"}, "help"},
    {"TheFirstOfThemCounts", {"--bogus", "--help"}, "error"},
    {"ShortOptionIsAMisuse", {"-h"}, "error"},
    {"UnknownOption", {"--bogus"}, "error"},
    {"ALoneDashIsStandardInput", {"-"}, "<stdin>@0:0"},
    {"StandardInputAmongFiles", {"a", "+3", "-", "b"}, "a@0:0 <stdin>@3:0 b@0:0"},
    {"StandardInputOnce", {"-", "a", "-"}, "error"},
    {"Rescued", {"--rescued", "a"}, "rescued"},
    {"Line", {"+40", "file.txt"}, "file.txt@40:0"},
    {"LineAndColumn", {"+4:17", "a", "b"}, "a@4:17 b@0:0"},
    {"LineZeroIsTheFirst", {"+0", "a"}, "a@1:0"},
    {"HugeLineIsTheLast", {"+99999999999", "a"}, "a@2147483647:0"},
    {"PositionWithoutFile", {"a", "+3"}, "error"},
    {"PositionNotANumber", {"+x", "a"}, "error"},
    {"PositionWithEmptyColumn", {"+3:", "a"}, "error"},
    {"PositionWithJunk", {"+3:4x", "a"}, "error"},
    {"TwoDashesEndTheOptions", {"--", "-h", "+40", "--help"}, "-h@0:0 +40@0:0 --help@0:0"},
    {"PositionBeforeTwoDashes", {"+2", "--", "-h"}, "-h@2:0"},
    {"OptionsAfterNames", {"a", "-x"}, "error"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellomar
