// What a fuzz target checks: a broken promise ends the run with what was
// broken, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pellomar::fuzz {

inline void Check(bool holds, const char* what, const std::string& detail = "") {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace pellomar::fuzz
