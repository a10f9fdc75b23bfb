// The memory figures the benchmarks report, read from a process's /proc
// status.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace pellomar::bench {

// A figure of /proc/PROCESS/status in bytes, PROCESS being "self" or a
// process id: "VmRSS:" (the resident memory now) or "VmHWM:" (its peak so
// far); 0 when there is none, as for a process that has ended.
inline std::size_t StatusFigure(const std::string& process, const char* key) {
  std::ifstream status("/proc/" + process + "/status");
  std::string line;
  const std::size_t keyLength = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) {
      return std::strtoull(line.c_str() + keyLength, nullptr, 10) * 1024;
    }
  }
  return 0;
}

}  // namespace pellomar::bench
