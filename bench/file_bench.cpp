// Opening and writing big texts: a 100 MB CR LF text, an LF text of the
// same size and a UTF-8 LF text of the same size and the same lines, but
// for about one character in twenty beyond ASCII (accented Latin, Greek,
// Cyrillic and CJK mixed), opened on a UTF-8 locale as a UTF-8 text (the PC
// texts on a locale that is not UTF-8). Each is opened into a text through
// the open command and written back, with the time of each step and the
// peak memory: the line heap's high water and how much the open made the
// process's resident memory grow (its peak after the open less its size
// before). Each open runs in a process of its own so that its peak is its
// own; the runs (--runs N, 5) take the three kinds in turn, the LF and the
// UTF-8 text in alternating order, and the figures are the minimum, median
// and maximum over the runs, with the UTF-8 open's ratio to the LF open of
// the same run, and the load average before and after, since the machine
// may be shared. Usage: file_bench [--runs N] [DIR] (DIR, /tmp, holds the
// files while it runs).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BigText.h"
#include "ProcStatus.h"
#include "editor/EditorState.h"
#include "files/TextWriter.h"
#include "platform/FileServices.h"
#include "platform/MemoryConsole.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t TargetBytes = 100u * 1000u * 1000u;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The processor time (user and system) of this process so far, in seconds:
// less disturbed than the wall clock by other work on a shared machine.
double ProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lines of 0 to 120 printable characters until the file holds TargetBytes;
// with utf8, about one character in twenty is one beyond ASCII (the lines
// are otherwise those of the other kinds, as far as the file goes).
std::size_t Generate(const std::string& path, bool lf, bool utf8 = false) {
  static const char* const kBeyondAscii[] = {"é", "ü", "ß", "α", "λ", "ж", "я", "日", "語"};
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> length(0, 120);
  std::uniform_int_distribution<int> letter(33, 126);
  std::uniform_int_distribution<int> twenty(0, 19);
  std::string data;
  data.reserve(TargetBytes + 200);
  std::size_t lines = 0;
  while (data.size() < TargetBytes) {
    int n = length(random);
    for (int i = 0; i < n; ++i) {
      if (i % 9 == 8) {
        data.push_back(' ');
        continue;
      }
      // The same draws for every kind, so that the texts have the same lines.
      const bool beyond = twenty(random) == 0;
      const int c = letter(random);
      if (utf8 && beyond) {
        data += kBeyondAscii[static_cast<std::size_t>(c) % std::size(kBeyondAscii)];
      } else {
        data.push_back(static_cast<char>(c));
      }
    }
    data += lf ? "\n" : "\r\n";
    ++lines;
  }
  std::ofstream(path, std::ios::binary)
      .write(data.data(), static_cast<std::streamsize>(data.size()));
  return lines;
}

std::size_t FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<std::size_t>(in.tellg());
}

// The real file services, timing the flushes to disk so that the writing
// itself (into the page cache) can be told from them.
class TimedSyncFiles : public pellomar::PosixFileServices {
 public:
  void Sync(pellomar::FileHandle file) override {
    auto start = Clock::now();
    PosixFileServices::Sync(file);
    flushSeconds += Seconds(start, Clock::now());
  }
  void SyncDirectory(const std::string& directory) override {
    auto start = Clock::now();
    PosixFileServices::SyncDirectory(directory);
    flushSeconds += Seconds(start, Clock::now());
  }
  double flushSeconds = 0;
};

// What one open and write measured.
struct Figures {
  bool opened = false;
  bool utf8 = false;   // opened as a UTF-8 text
  double open = 0;     // seconds
  double openCpu = 0;  // seconds of processor time the open took (its threads' too)
  double write = 0;    // seconds, the flushes to disk left out
  double flush = 0;    // seconds
  std::size_t written = 0;
  std::size_t highWater = 0;  // of the line heap, bytes
  std::size_t growth = 0;     // of the resident memory through the open, bytes
  std::size_t before = 0;     // resident bytes before the open
};

Figures Measure(const std::string& path, const std::string& out, bool utf8Locale) {
  using namespace pellomar;
  Figures f;
  MemoryConsole console;
  console.SetUtf8Locale(utf8Locale);
  TimedSyncFiles files;
  EditorOptions options;
  options.heapBudget = std::size_t{2} << 30;
  EditorState ed(console, &files, options);
  f.before = bench::StatusFigure("self", "VmRSS:");

  const double cpu0 = ProcessorSeconds();
  auto t0 = Clock::now();
  f.opened = bench::OpenAtStartUp(ed, path);
  auto t1 = Clock::now();
  f.openCpu = ProcessorSeconds() - cpu0;
  std::size_t openPeak = bench::StatusFigure("self", "VmHWM:");
  if (!f.opened) return f;
  f.utf8 = ed.text.CurrentWindow->charSet == CharSet::Utf8;
  WriteText(ed, out, true);
  auto t2 = Clock::now();
  f.written = FileSize(out);
  f.open = Seconds(t0, t1);
  f.flush = files.flushSeconds;
  f.write = Seconds(t1, t2) - f.flush;
  f.highWater = ed.text.heap.HighWater();
  f.growth = openPeak - f.before;
  return f;
}

// Measure in a process of its own.
Figures MeasureApart(const std::string& path, const std::string& out, bool utf8Locale) {
  Figures f;
  int fds[2];
  if (::pipe(fds) != 0) return f;
  std::fflush(stdout);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const Figures mine = Measure(path, out, utf8Locale);
    const bool sent = ::write(fds[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
    std::_Exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  if (child > 0 && ::read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = Figures{};
  ::close(fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  std::remove(out.c_str());
  return f;
}

// The minimum, median and maximum of some figures.
std::string Spread(std::vector<double> v, const char* format) {
  if (v.empty()) return "none";
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  const double median = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  char text[160];
  std::snprintf(text, sizeof text, "median %s (min %s, max %s)", format, format, format);
  char out[200];
  std::snprintf(out, sizeof out, text, median, v.front(), v.back());
  return out;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  char text[80];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = "/tmp";
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      base = arg;
    }
  }
  std::string pattern = base + "/pellomar-bench-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = name.data();
  struct Kind {
    const char* name;
    bool lf;
    bool utf8;
    std::string path;
    std::size_t lines = 0;
    std::size_t size = 0;
    std::vector<Figures> runs;
  };
  Kind kinds[] = {{"CR LF", false, false, dir + "/crlf.txt", 0, 0, {}},
                  {"LF", true, false, dir + "/lf.txt", 0, 0, {}},
                  {"UTF-8 LF", true, true, dir + "/lf-utf8.txt", 0, 0, {}}};
  for (Kind& kind : kinds) {
    kind.lines = Generate(kind.path, kind.lf, kind.utf8);
    kind.size = FileSize(kind.path);
  }
  std::printf("load average before: %s\n", LoadAverage().c_str());
  for (int run = 0; run < runs; ++run) {
    // The LF and the UTF-8 text in alternating order, so that a drift of
    // the machine's speed falls on both.
    const int order[2][3] = {{0, 1, 2}, {0, 2, 1}};
    for (int k : order[run % 2]) {
      Kind& kind = kinds[k];
      kind.runs.push_back(MeasureApart(kind.path, kind.path + ".out", kind.utf8));
    }
  }
  std::printf("load average after:  %s\n", LoadAverage().c_str());
  for (Kind& kind : kinds) {
    std::vector<double> open, openCpu, write, flush, highWater, growth;
    bool utf8 = false;
    std::size_t written = 0;
    for (const Figures& f : kind.runs) {
      if (!f.opened) continue;
      utf8 = f.utf8;
      written = f.written;
      open.push_back(f.open * 1e3);
      openCpu.push_back(f.openCpu * 1e3);
      write.push_back(f.write * 1e3);
      flush.push_back(f.flush * 1e3);
      highWater.push_back(static_cast<double>(f.highWater) / kind.size);
      growth.push_back(static_cast<double>(f.growth) / kind.size);
    }
    std::printf("%s text: %zu bytes, %zu lines, opened as a %s text in %zu of %d runs\n", kind.name,
                kind.size, kind.lines, utf8 ? "UTF-8" : "PC", open.size(), runs);
    std::printf("  open  ms %s\n", Spread(open, "%.1f").c_str());
    std::printf("  open  processor ms %s\n", Spread(openCpu, "%.1f").c_str());
    std::printf("  open  ms run by run:");
    for (double ms : open) std::printf(" %.0f", ms);
    std::printf("\n");
    std::printf("  write ms %s (%zu bytes), and the flush to disk ms %s\n",
                Spread(write, "%.1f").c_str(), written, Spread(flush, "%.1f").c_str());
    std::printf("  line heap high water, x the file: %s\n", Spread(highWater, "%.3f").c_str());
    std::printf("  resident growth of the open, x the file: %s\n", Spread(growth, "%.3f").c_str());
  }
  // The UTF-8 open beside the LF open of the same run.
  std::vector<double> openRatio, cpuRatio, growthRatio, highWaterRatio;
  for (std::size_t i = 0; i < kinds[1].runs.size() && i < kinds[2].runs.size(); ++i) {
    const Figures& pc = kinds[1].runs[i];
    const Figures& utf8 = kinds[2].runs[i];
    if (!pc.opened || !utf8.opened) continue;
    openRatio.push_back(utf8.open / pc.open);
    cpuRatio.push_back(utf8.openCpu / pc.openCpu);
    growthRatio.push_back(static_cast<double>(utf8.growth) / static_cast<double>(pc.growth));
    highWaterRatio.push_back(static_cast<double>(utf8.highWater) /
                             static_cast<double>(pc.highWater));
  }
  std::printf("UTF-8 LF / LF, run by run: open %s\n", Spread(openRatio, "%.3f").c_str());
  std::printf("  open processor time %s\n", Spread(cpuRatio, "%.3f").c_str());
  std::printf("  resident growth %s\n", Spread(growthRatio, "%.3f").c_str());
  std::printf("  line heap high water %s\n", Spread(highWaterRatio, "%.3f").c_str());
  for (Kind& kind : kinds) std::remove(kind.path.c_str());
  ::rmdir(dir.c_str());
  return 0;
}
