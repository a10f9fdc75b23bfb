// Text as lines: split at '\n' and joined again. Header-only, so that the
// end-to-end tests, which link nothing of the editor, share it too.
#pragma once

#include <string>
#include <vector>

namespace pellomar::test {

// The lines split at '\n': one line more than there are breaks ("" is one
// empty line, "a\n" the lines "a" and "").
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t stop; (stop = text.find('\n', start)) != std::string::npos; start = stop + 1) {
    lines.push_back(text.substr(start, stop - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The lines joined with '\n' between them.
inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace pellomar::test
