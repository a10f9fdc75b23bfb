// Regular expressions on any expression and line: an expression compiles or
// says why and where (within the expression); every match of a search along
// the line, as the editor's search repeats it, lies at or after where the
// search began and within the line, with its groups inside the line, begins
// with the expression's literal prefix and is empty when the expression can
// match only the empty string; the search moves on at every match.
//
// The input: a byte of options (1: ignore case, 2: UTF-8), the expression up
// to the first line feed, then the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/Check.h"
#include "platform/Regex.h"

namespace {

using pellomar::Regex;
using pellomar::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Regex::Options options;
  options.ignoreCase = (data[0] & 1) != 0;
  options.utf8 = (data[0] & 2) != 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t feed = rest.find('\n');
  const std::string expression = rest.substr(0, feed);
  const std::string line = feed == std::string::npos ? "" : rest.substr(feed + 1);
  const auto* subject = reinterpret_cast<const uint8_t*>(line.data());

  Regex regex;
  if (!regex.Compile(expression, options)) {
    Check(!regex.Compiled(), "a failed expression counts as compiled");
    Check(!regex.ErrorText().empty(), "a failed expression without a reason");
    Check(regex.ErrorOffset() <= expression.size(), "the place of a fault beyond the expression");
    return 0;
  }
  Check(regex.Compiled(), "a compiled expression is not compiled");
  std::size_t from = 0;
  bool notEmpty = false;
  for (std::size_t found = 0; from <= line.size(); ++found) {
    // At each place at most an empty match and one that starts there.
    Check(found <= 2 * line.size() + 2, "more matches than places in the line");
    if (regex.Find(subject, line.size(), from, notEmpty) != Regex::Result::Match) break;
    const Regex::Span match = regex.Group(0);
    Check(match.set && from <= match.begin && match.begin <= match.end && match.end <= line.size(),
          "a match outside the line or before its search");
    Check(!(notEmpty && match.begin == from && match.end == from), "an empty match refused");
    for (int g = 1; g < Regex::kGroups; ++g) {
      const Regex::Span group = regex.Group(g);
      Check(!group.set || (group.begin <= group.end && group.end <= line.size()),
            "a group outside the line");
    }
    const std::string& prefix = regex.LiteralPrefix();
    if (!options.ignoreCase && !prefix.empty()) {
      Check(line.compare(match.begin, prefix.size(), prefix) == 0,
            "a match without the literal prefix");
    }
    if (regex.OnlyEmpty()) Check(match.begin == match.end, "a match of an empty-only expression");
    notEmpty = match.end == match.begin;
    from = match.end;
  }
  return 0;
}
