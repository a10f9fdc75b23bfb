// Opening and writing big texts: a 100 MB CR LF text, an LF text of the
// same size and a UTF-8 LF text of the same lines with about one character in
// twenty beyond ASCII (accented Latin, Greek, Cyrillic and CJK mixed), opened
// on a UTF-8 locale as a UTF-8 text, each opened into a text through the open command and written
// back, with the time of each step and the peak memory: the line heap's high
// water and how much the open made the process's resident memory grow (its
// peak after the open less its size before). Each kind runs in a process of
// its own so that its peak is its own.
#include <sys/wait.h>
#include <unistd.h>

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

// Lines of 0 to 120 printable characters until the file holds TargetBytes;
// with utf8, about one character in twenty is one beyond ASCII.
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
      } else if (utf8 && twenty(random) == 0) {
        data += kBeyondAscii[static_cast<std::size_t>(letter(random)) % std::size(kBeyondAscii)];
      } else {
        data.push_back(static_cast<char>(letter(random)));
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

void Measure(const char* kind, const std::string& path, const std::string& out, std::size_t lines,
             bool utf8Locale) {
  using namespace pellomar;
  std::size_t size = FileSize(path);
  MemoryConsole console;
  console.SetUtf8Locale(utf8Locale);
  TimedSyncFiles files;
  EditorOptions options;
  options.heapBudget = std::size_t{2} << 30;
  EditorState ed(console, &files, options);
  std::size_t baseResident = bench::StatusFigure("self", "VmRSS:");

  auto t0 = Clock::now();
  const bool opened = bench::OpenAtStartUp(ed, path);
  auto t1 = Clock::now();
  std::size_t openPeak = bench::StatusFigure("self", "VmHWM:");
  if (!opened) {
    std::printf("%s: the open failed\n", kind);
    return;
  }
  WriteText(ed, out, true);
  auto t2 = Clock::now();
  std::size_t written = FileSize(out);

  double open = Seconds(t0, t1);
  double write = Seconds(t1, t2);
  double flush = files.flushSeconds;
  std::size_t growth = openPeak - baseResident;
  std::printf("%s text: %zu bytes, %zu lines, opened as a %s text\n", kind, size, lines,
              ed.text.CurrentWindow->charSet == CharSet::Utf8 ? "UTF-8" : "PC");
  std::printf("  open  %7.1f ms  %6.2f GB/s\n", open * 1e3, size / open / 1e9);
  std::printf("  write %7.1f ms  %6.2f GB/s (%zu bytes) and the flush to disk %.1f ms\n",
              (write - flush) * 1e3, written / (write - flush) / 1e9, written, flush * 1e3);
  std::printf("  line heap high water %zu bytes = %.3f x the file\n", ed.text.heap.HighWater(),
              static_cast<double>(ed.text.heap.HighWater()) / size);
  std::printf("  resident growth of the open %zu bytes = %.3f x the file (%zu before)\n", growth,
              static_cast<double>(growth) / size, baseResident);
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : "/tmp";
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
  };
  for (Kind kind :
       {Kind{"CR LF", false, false}, Kind{"LF", true, false}, Kind{"UTF-8 LF", true, true}}) {
    std::string path = dir + "/" + (kind.lf ? "lf" : "crlf") + (kind.utf8 ? "-utf8" : "") + ".txt";
    std::string out = path + ".out";
    std::size_t lines = Generate(path, kind.lf, kind.utf8);
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child == 0) {
      Measure(kind.name, path, out, lines, kind.utf8);
      std::fflush(stdout);
      std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::remove(path.c_str());
    std::remove(out.c_str());
  }
  ::rmdir(dir.c_str());
  return 0;
}
