// The regular expressions of search option R on an expression and a line:
// a faulty expression is refused with an offset inside it; every match lies
// in the line, one that can only be empty is, and each one begins with the
// plain text the search passes lines over for.
//
// The input: a byte of options (bit 0 ignores case, bit 1 takes the line as
// UTF-8), the expression up to the first 0 byte, then the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "platform/Regex.h"

namespace {

using pellomar::Regex;
using pellomar::fuzz::Check;

char Folded(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool BeginsWith(std::string_view text, const std::string& prefix, bool ignoreCase) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = ignoreCase ? Folded(text[i]) : text[i];
    const char b = ignoreCase ? Folded(prefix[i]) : prefix[i];
    if (a != b) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Regex::Options options{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t zero = rest.find('\0');
  const std::string_view expression = rest.substr(0, zero);
  const std::string_view line = zero == std::string_view::npos ? "" : rest.substr(zero + 1);
  if (expression.size() > 80 || line.size() > 998) return 0;

  Regex regex;
  if (!regex.Compile(expression, options)) {
    Check(regex.ErrorOffset() <= expression.size(), "an error offset beyond the expression",
          std::string(expression));
    return 0;
  }
  const auto* subject = reinterpret_cast<const uint8_t*>(line.data());
  std::size_t from = 0;
  for (int matches = 0; matches < 200 && from <= line.size(); ++matches) {
    const Regex::Result result = regex.Find(subject, line.size(), from, false);
    if (result != Regex::Result::Match) break;
    const Regex::Span span = regex.Group(0);
    const std::string detail = std::string(expression) + " on " + std::string(line);
    Check(span.set && span.begin >= from && span.begin <= span.end && span.end <= line.size(),
          "a match outside the line", detail);
    Check(!regex.OnlyEmpty() || span.begin == span.end, "a match of an only-empty expression",
          detail);
    Check(BeginsWith(line.substr(span.begin), regex.LiteralPrefix(), options.ignoreCase),
          "a match without the plain beginning", detail + " / " + regex.LiteralPrefix());
    from = span.end > span.begin ? span.end : span.begin + 1;
  }
  return 0;
}
