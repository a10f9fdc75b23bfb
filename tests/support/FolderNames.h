// The names in a folder, sorted. Header-only, so that the end-to-end tests,
// which link nothing of the editor, share it too.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace pellomar::test {

// The names of the entries of dir, sorted (none when it cannot be read).
inline std::vector<std::string> SortedNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pellomar::test
