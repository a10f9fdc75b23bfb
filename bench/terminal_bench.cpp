// The editor in a real terminal: the built program in tmux on a generated text
// of 1.5 million CR LF lines (about 93 MB), timing what a user waits for:
//  - launch to the first screen (the first text rows and the status line);
//  - a key typed at line 1, and one typed at the last line;
//  - a key typed at the last character of a line of 998 columns, making it
//    999 columns: a line of ASCII and a line of wide characters (the two
//    lines before the last);
//  - end of text and beginning of text (Ctrl-End and Ctrl-Home; Ctrl-End
//    is bound to end of text in a patched copy of the program, since the
//    shipped key table binds end of text only to Ctrl-PgDn, which scroll down
//    has first);
//  - a search (F9) from line 1 for the word that only the last text line
//    holds;
// and the editor's peak memory (VmHWM) after the open and at the end of a
// run. Every run is a fresh editor process; the figures are medians over the
// runs. Prints the figures; skips with a note when tmux is missing.
//
// The screen is watched through one tmux control-mode client, which both
// sends the keys and hears of every write the editor makes to its terminal
// (a %output notification) as soon as tmux has taken it in. A capture of the
// pane follows each such write; a figure ends at the arrival of the write
// after which the captured screen first showed the result. So the screen is
// read only when it may have changed, with no polling interval.
//
//   terminal_bench [--runs N] [--lines N] [--max-length N] [--binary PATH]
//                  [--dir DIR] [--timeout SECONDS]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BigText.h"
#include "ProcStatus.h"
#include "e2e/Tmux.h"

namespace {

using Clock = std::chrono::steady_clock;
using pellomar::bench::Random;
using pellomar::bench::StatusFigure;
using Screen = std::vector<std::string>;
using Condition = std::function<bool(const Screen&)>;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kFirstTextRow = 3;
constexpr int kLastTextRow = 22;
constexpr int kStatusRow = 23;
constexpr int kPromptRow = 2;
const char* const kSocketPrefix = "pellomar-bench-";
const char* const kTarget = "bench";
const char* const kFileName = "big.txt";
using pellomar::bench::kLastWordLine;
using pellomar::bench::kNeedle;
constexpr int kBurstKeys = 300;
constexpr int kBurstPages = 200;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Settings {
  int runs = 5;
  long lines = 1500000;
  int maxLength = 120;
  std::string binary;
  std::string dir = "/tmp";
  int timeoutSeconds = 300;
};

// ---- The text --------------------------------------------------------------

struct Text {
  std::size_t bytes = 0;
  long lines = 0;                      // lines ended by CR LF, the last holding kNeedle
  std::vector<std::string> firstRows;  // the first text rows as the screen shows them
};

std::string AsRow(const std::string& text) {
  std::string row = text.substr(0, kColumns);
  row.resize(kColumns, ' ');
  return row;
}

// The two lines before the last: 998 columns of ASCII, and of wide
// characters (CJK, three bytes and two columns each).
const std::string kLongAsciiLine(998, 'a');
std::string LongWideLine() {
  std::string line;
  for (int i = 0; i < 499; ++i) line += "\u65e5";
  return line;
}

// Lines of 0 to maxLength characters of words, every one ended by CR LF; the
// last line alone holds kNeedle, the two before it are the long lines.
Text Generate(const std::string& path, long lines, int maxLength) {
  Text text;
  text.lines = lines;
  Random random;
  const std::string wide = LongWideLine();
  auto line = [&](long i) {
    std::string made = pellomar::bench::NeedleFileLine(random, i, lines, maxLength);
    if (i == lines - 3) made = kLongAsciiLine;
    if (i == lines - 2) made = wide;
    if (i < kLastTextRow - kFirstTextRow + 1) text.firstRows.push_back(AsRow(made));
    return made;
  };
  if (!pellomar::bench::WriteCrLfFile(path, lines, line, text.bytes)) {
    throw std::runtime_error("cannot write " + path);
  }
  return text;
}

// ---- The patched program ---------------------------------------------------

// A copy of the program with Ctrl-End bound to end of text, made by the
// installation tool: the shipped table binds end of text only to Ctrl-PgDn,
// which scroll down has first.
std::string PatchedCopy(const std::string& binary, const std::string& dir) {
  const std::string path = dir + "/pellomar-end-of-text";
  const pellomar::e2e::CommandResult bound =
      pellomar::e2e::RunInstaller({"bind", binary, "end of text", "Ctrl-End", "-o", path});
  if (bound.status != 0) throw std::runtime_error("pellomar-install: " + bound.err);
  return path;
}

// ---- tmux in control mode ---------------------------------------------------

// One control-mode client of the bench's tmux server: commands go in a line
// at a time, each answered by a block between %begin and %end (or %error);
// notifications such as %output come only between blocks.
class ControlClient {
 public:
  ControlClient(const std::string& socket, int timeoutSeconds) : timeout_(timeoutSeconds) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
      unsetenv("TMUX");
      execlp("tmux", "tmux", "-u", "-L", socket.c_str(), "-f", "/dev/null", "-C", "attach-session",
             "-t", kTarget, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toTmux_ = in[1];
    fromTmux_ = out[0];
    // The attach itself is answered by a block too: skip to the answer of a
    // command of our own.
    Send("display-message -p ready");
    while (ReadBlock() != std::vector<std::string>{"ready"}) {
    }
  }
  ~ControlClient() {
    try {
      Send("detach-client");
    } catch (const std::runtime_error&) {
    }
    close(toTmux_);
    close(fromTmux_);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // Runs one command; the lines of its answer.
  std::vector<std::string> Command(const std::string& command) {
    Send(command);
    return ReadBlock();
  }

  // Waits for a write of the pane that came after the last answer; false
  // when none came by the deadline.
  bool WaitForOutput(Clock::time_point deadline) {
    while (!outputSinceAnswer) {
      if (!lines_.empty()) {
        Note(lines_.front().first, lines_.front().second);
        lines_.pop_front();
        continue;
      }
      if (!Fill(deadline)) return false;
    }
    return true;
  }

  // Waits until the pane has written nothing for quietMs (at most maxMs).
  void Settle(int quietMs, int maxMs) {
    const auto limit = Clock::now() + std::chrono::milliseconds(maxMs);
    outputSinceAnswer = false;
    while (Clock::now() < limit &&
           WaitForOutput(std::min(limit, Clock::now() + std::chrono::milliseconds(quietMs)))) {
      outputSinceAnswer = false;
    }
  }

  Clock::time_point lastOutput{};  // arrival of the latest %output
  Clock::time_point lastAnswer{};  // arrival of the latest answer
  bool outputSinceAnswer = false;  // whether a write came after the latest answer

 private:
  void Send(const std::string& command) {
    std::string line = command + "\n";
    for (std::size_t done = 0; done < line.size();) {
      ssize_t n = write(toTmux_, line.data() + done, line.size() - done);
      if (n <= 0) throw std::runtime_error("tmux control client gone");
      done += static_cast<std::size_t>(n);
    }
  }

  // Reads more from tmux into whole lines, each stamped with the time its
  // last bytes arrived; false at the deadline.
  bool Fill(Clock::time_point deadline) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() < 0) return false;
      struct pollfd fd = {fromTmux_, POLLIN, 0};
      int ready = poll(&fd, 1, static_cast<int>(left.count()) + 1);
      if (ready <= 0) continue;
      char buffer[65536];
      ssize_t n = read(fromTmux_, buffer, sizeof buffer);
      const auto at = Clock::now();
      if (n <= 0) throw std::runtime_error("tmux control client gone");
      bool whole = false;
      for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
          lines_.emplace_back(pending_, at);
          pending_.clear();
          whole = true;
        } else {
          pending_ += buffer[i];
        }
      }
      if (whole) return true;
    }
  }

  void NextLine(std::string& line, Clock::time_point& at) {
    if (lines_.empty() && !Fill(Clock::now() + std::chrono::seconds(timeout_))) {
      throw std::runtime_error("tmux did not answer");
    }
    line = std::move(lines_.front().first);
    at = lines_.front().second;
    lines_.pop_front();
  }

  void Note(const std::string& line, Clock::time_point at) {
    if (line.rfind("%output ", 0) == 0) {
      lastOutput = at;
      outputSinceAnswer = true;
    }
  }

  std::vector<std::string> ReadBlock() {
    std::string line;
    Clock::time_point at;
    for (;;) {
      NextLine(line, at);
      if (line.rfind("%begin ", 0) == 0) break;
      Note(line, at);
    }
    outputSinceAnswer = false;
    std::vector<std::string> answer;
    for (;;) {
      NextLine(line, at);
      if (line.rfind("%end ", 0) == 0 || line.rfind("%error ", 0) == 0) break;
      answer.push_back(line);
    }
    lastAnswer = at;
    return answer;
  }

  int timeout_;
  pid_t pid_ = -1;
  int toTmux_ = -1;
  int fromTmux_ = -1;
  std::string pending_;
  std::deque<std::pair<std::string, Clock::time_point>> lines_;
};

// Columns of a UTF-8 text: every character counts one.
std::size_t Columns(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

Screen Capture(ControlClient& tmux) {
  Screen rows = tmux.Command(std::string("capture-pane -p -t ") + kTarget);
  rows.resize(kRows);
  for (std::string& row : rows) {
    const std::size_t width = Columns(row);
    if (width < kColumns) row.append(kColumns - width, ' ');
  }
  return rows;
}

std::string Row(const Screen& screen, int row) {
  return screen[static_cast<std::size_t>(row - 1)];
}

std::string Dump(const Screen& screen) {
  std::string text;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    char label[24];
    std::snprintf(label, sizeof label, "%2zu|", i + 1);
    text += label + screen[i] + "|\n";
  }
  return text;
}

struct Timing {
  double ms = 0;          // to the write after which the screen showed it
  double capturedMs = 0;  // to the answer of the capture that saw it
};

// Runs the command (keys, or the start of the editor) and waits for the
// screen to show what `shown` asks.
std::optional<Timing> TimeUntil(ControlClient& tmux, const std::string& command,
                                const Condition& shown, int timeoutSeconds,
                                Screen* last = nullptr) {
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(timeoutSeconds);
  tmux.Command(command);
  for (;;) {
    const bool wrote = tmux.outputSinceAnswer || tmux.WaitForOutput(deadline);
    Screen screen = Capture(tmux);
    if (shown(screen)) {
      const auto at = tmux.lastOutput > start ? tmux.lastOutput : tmux.lastAnswer;
      return Timing{Ms(at - start), Ms(tmux.lastAnswer - start)};
    }
    if (!wrote) {
      if (last != nullptr) *last = screen;
      return std::nullopt;
    }
  }
}

std::string Quote(const std::string& text) {
  if (text.find('\'') != std::string::npos) throw std::runtime_error("a quote in " + text);
  return "'" + text + "'";
}

std::string Keys(const std::string& keys) {
  return std::string("send-keys -t ") + kTarget + " " + keys;
}

bool StatusShows(const Screen& screen, long line) {
  return Row(screen, kStatusRow).find("Line " + std::to_string(line) + " ") != std::string::npos;
}

bool TextRowsHold(const Screen& screen, const std::string& row) {
  for (int r = kFirstTextRow; r <= kLastTextRow; ++r) {
    if (Row(screen, r) == row) return true;
  }
  return false;
}

// The cursor, 1-based (column, row).
std::pair<int, int> Cursor(ControlClient& tmux) {
  std::vector<std::string> answer =
      tmux.Command(std::string("display-message -p -t ") + kTarget + " '#{cursor_x} #{cursor_y}'");
  int x = 0, y = 0;
  if (!answer.empty()) std::sscanf(answer[0].c_str(), "%d %d", &x, &y);
  return {x + 1, y + 1};
}

// The first three figures of /proc/loadavg: the machine is shared.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintFigure(const char* what, const std::vector<double>& ms) {
  if (ms.empty()) {
    std::printf("%-44s (not measured)\n", what);
    return;
  }
  const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
  std::printf("%-44s %9.2f ms   (min %.2f, max %.2f)\n", what, Median(ms), *low, *high);
}

struct Figures {
  std::vector<double> launch, keyFirst, end, keyLast, home, typedBurst, pagedBurst, search;
  std::vector<double> keyLongAscii, keyLongWide, keyLongRatio;
  std::vector<double> captured;  // launch..search: to the capture that saw it, less the figure
  std::vector<double> peakOpen, peakEnd;
};

// Throws with the screen when the step did not show in time.
Timing Step(ControlClient& tmux, const char* what, const std::string& command,
            const Condition& shown, int timeoutSeconds, Figures* figures = nullptr) {
  Screen last;
  std::optional<Timing> t = TimeUntil(tmux, command, shown, timeoutSeconds, &last);
  if (!t)
    throw std::runtime_error(std::string(what) + ": not shown within the timeout; the screen:\n" +
                             Dump(last));
  if (figures != nullptr) figures->captured.push_back(t->capturedMs - t->ms);
  return *t;
}

// Inserts a character at the cursor of a screen row.
std::string Typed(const std::string& row, int column, char c) {
  std::string typed = row;
  typed.insert(static_cast<std::size_t>(column - 1), 1, c);
  typed.resize(kColumns);
  return typed;
}

// One fresh editor over the text: every step of the run, its figures added.
void Run(ControlClient& tmux, const Settings& settings, const std::string& binary, const Text& text,
         const std::string& workDir, Figures& figures) {
  const int timeout = settings.timeoutSeconds;
  const long lastLine = text.lines + 1;  // the empty line after the last CR LF

  // Launch: the first text rows and the status line of line 1.
  const std::string launch = std::string("respawn-pane -k -t ") + kTarget + " -c " +
                             Quote(workDir) + " " + Quote(binary) + " " + kFileName;
  figures.launch.push_back(
      Step(
          tmux, "launch", launch,
          [&](const Screen& s) {
            for (std::size_t i = 0; i < text.firstRows.size(); ++i) {
              if (Row(s, kFirstTextRow + static_cast<int>(i)) != text.firstRows[i]) return false;
            }
            return StatusShows(s, 1) && Row(s, kStatusRow).find(kFileName) != std::string::npos;
          },
          timeout, &figures)
          .ms);
  const int pid =
      std::atoi(tmux.Command(std::string("display-message -p -t ") + kTarget + " '#{pane_pid}'")
                    .at(0)
                    .c_str());
  // The pane runs the program itself, no shell, so its process is the editor.
  char exe[4096] = {};
  const std::string name = binary.substr(binary.rfind('/'));
  if (readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1) < 0 ||
      !std::string(exe).ends_with(name)) {
    throw std::runtime_error("the pane's process " + std::to_string(pid) + " is not the editor");
  }
  tmux.Settle(200, 5000);
  figures.peakOpen.push_back(static_cast<double>(StatusFigure(std::to_string(pid), "VmHWM:")));

  // A key at line 1: the character at the cursor, the status line on line 1.
  auto [column, row] = Cursor(tmux);
  const std::string firstRow = Typed(Row(Capture(tmux), row), column, 'Q');
  figures.keyFirst.push_back(
      Step(
          tmux, "key at line 1", Keys("-l Q"),
          [&](const Screen& s) { return Row(s, row) == firstRow && StatusShows(s, 1); }, timeout,
          &figures)
          .ms);
  tmux.Settle(200, 5000);

  // End of text: the last text line on the screen, the status line on the
  // empty line after it.
  const std::string lastRow = AsRow(kLastWordLine);
  figures.end.push_back(
      Step(
          tmux, "end of text", Keys("C-End"),
          [&](const Screen& s) { return StatusShows(s, lastLine) && TextRowsHold(s, lastRow); },
          timeout, &figures)
          .ms);
  tmux.Settle(200, 5000);

  // A key at the last line.
  std::tie(column, row) = Cursor(tmux);
  const std::string endRow = Typed(Row(Capture(tmux), row), column, 'Q');
  figures.keyLast.push_back(
      Step(
          tmux, "key at the last line", Keys("-l Q"),
          [&](const Screen& s) { return Row(s, row) == endRow && StatusShows(s, lastLine); },
          timeout, &figures)
          .ms);
  tmux.Settle(200, 5000);

  // A key typed at the last character of the long ASCII line, then of the
  // long line of wide characters (each then 999 columns, the window
  // scrolled to its end): until the row shows it and the status line the
  // line.
  const long asciiLine = text.lines - 2;
  const long wideLine = text.lines - 1;
  const auto keyInLongLine = [&](const char* what, const std::string& moves, long line,
                                 const std::string& typed) {
    Step(
        tmux, what, Keys(moves), [&](const Screen& s) { return StatusShows(s, line); }, timeout);
    tmux.Settle(200, 5000);
    const int at = Cursor(tmux).second;
    const double ms =
        Step(
            tmux, what, Keys("-l Q"),
            [&](const Screen& s) {
              return Row(s, at).find(typed) != std::string::npos && StatusShows(s, line);
            },
            timeout, &figures)
            .ms;
    tmux.Settle(200, 5000);
    return ms;
  };
  figures.keyLongAscii.push_back(
      keyInLongLine("key in the long ASCII line", "Up Up Up End Left", asciiLine, "aQa"));
  figures.keyLongWide.push_back(
      keyInLongLine("key in the long wide line", "Down End Left", wideLine, "\u65e5Q"));
  figures.keyLongRatio.push_back(figures.keyLongWide.back() / figures.keyLongAscii.back());

  // Beginning of text: line 1 as typed into, on the first text row.
  figures.home.push_back(
      Step(
          tmux, "beginning of text", Keys("C-Home"),
          [&](const Screen& s) { return StatusShows(s, 1) && Row(s, kFirstTextRow) == firstRow; },
          timeout, &figures)
          .ms);
  tmux.Settle(200, 5000);

  // 300 keys typed in one burst at the start of line 1: the digits 0 to 9
  // over and over, until the cursor, in the last screen column, stands after
  // the last of them.
  std::string burst;
  for (int i = 0; i < kBurstKeys; ++i) burst += static_cast<char>('0' + i % 10);
  figures.typedBurst.push_back(Step(
                                   tmux, "a burst of keys", Keys("-l " + burst),
                                   [&](const Screen& s) {
                                     return StatusShows(s, 1) &&
                                            Row(s, kFirstTextRow).substr(kColumns - 10, 10) ==
                                                burst.substr(kBurstKeys - 9) + "Q";
                                   },
                                   timeout, &figures)
                                   .ms);
  tmux.Settle(200, 5000);

  // Back to the start of the line, so that the window shows column 1 again.
  Step(
      tmux, "start of the line", Keys("Home"),
      [&](const Screen& s) { return Row(s, kFirstTextRow).rfind(burst.substr(0, 10), 0) == 0; },
      timeout);
  tmux.Settle(200, 5000);

  // 200 PgDn in one burst: each goes a page of the text rows less one down,
  // as far as the empty line after the last CR LF in a short text.
  const long paged = std::min(1L + kBurstPages * (kLastTextRow - kFirstTextRow), text.lines + 1);
  figures.pagedBurst.push_back(
      Step(
          tmux, "a burst of PgDn", Keys("-N " + std::to_string(kBurstPages) + " NPage"),
          [&](const Screen& s) { return StatusShows(s, paged); }, timeout, &figures)
          .ms);
  tmux.Settle(200, 5000);

  // Search from line 1: back there and the prompts untimed, then from the
  // Enter that takes the options to the cursor on the last text line.
  Step(
      tmux, "back to line 1", Keys("C-Home"), [&](const Screen& s) { return StatusShows(s, 1); },
      timeout);
  tmux.Settle(200, 5000);
  Step(
      tmux, "search prompt", Keys("F9"),
      [](const Screen& s) { return Row(s, kPromptRow).rfind(" Search for:", 0) == 0; }, timeout);
  tmux.Command(Keys(std::string("-l ") + kNeedle));
  Step(
      tmux, "options prompt", Keys("Enter"),
      [](const Screen& s) { return Row(s, kPromptRow).rfind(" Options (UBWL):", 0) == 0; },
      timeout);
  tmux.Settle(100, 5000);
  figures.search.push_back(
      Step(
          tmux, "search", Keys("Enter"),
          [&](const Screen& s) { return StatusShows(s, text.lines) && TextRowsHold(s, lastRow); },
          timeout, &figures)
          .ms);
  tmux.Settle(200, 5000);
  figures.peakEnd.push_back(static_cast<double>(StatusFigure(std::to_string(pid), "VmHWM:")));

  // The editor ends before the next run, so that no launch shares the
  // machine with its exit. A process that has ended has no VmHWM.
  tmux.Command(std::string("respawn-pane -k -t ") + kTarget + " cat");
  const auto limit = Clock::now() + std::chrono::seconds(timeout);
  while (StatusFigure(std::to_string(pid), "VmHWM:") != 0 && Clock::now() < limit) usleep(1000);
}

// What the path through tmux costs by itself: a key echoed by cat in the same
// pane, timed the same way, and the round trips of a command and a capture.
void MeasureFloor(ControlClient& tmux, int timeout) {
  tmux.Command(std::string("respawn-pane -k -t ") + kTarget + " 'stty raw -echo; exec cat'");
  tmux.Settle(200, 2000);
  std::vector<double> echo, echoCaptured;
  std::string typed;
  for (int i = 0; i < 21; ++i) {
    typed += 'x';
    Timing t = Step(
        tmux, "a key echoed by cat", Keys("-l x"),
        [&](const Screen& s) { return Row(s, 1).rfind(typed + " ", 0) == 0; }, timeout);
    echo.push_back(t.ms);
    echoCaptured.push_back(t.capturedMs - t.ms);
  }
  std::vector<double> command, capture;
  for (int i = 0; i < 51; ++i) {
    auto start = Clock::now();
    tmux.Command("display-message -p ''");
    command.push_back(Ms(Clock::now() - start));
    start = Clock::now();
    Capture(tmux);
    capture.push_back(Ms(Clock::now() - start));
  }
  std::printf("the path through tmux alone (medians):\n");
  std::printf("  %-42s %9.3f ms\n", "a key echoed by cat in the same pane", Median(echo));
  std::printf("  %-42s %9.3f ms\n", "  then the capture that saw it", Median(echoCaptured));
  std::printf("  %-42s %9.3f ms\n", "a no-op command round trip", Median(command));
  std::printf("  %-42s %9.3f ms\n", "a capture-pane round trip (25 x 80)", Median(capture));
}

bool TmuxMissing() {
  return pellomar::e2e::RunCommand({"tmux", "-V"}).status != 0;
}

bool ParseArguments(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--runs")
      settings.runs = std::atoi(value);
    else if (arg == "--lines")
      settings.lines = std::atol(value);
    else if (arg == "--max-length")
      settings.maxLength = std::atoi(value);
    else if (arg == "--binary")
      settings.binary = value;
    else if (arg == "--dir")
      settings.dir = value;
    else if (arg == "--timeout")
      settings.timeoutSeconds = std::atoi(value);
    else
      return false;
  }
  return settings.runs > 0 && settings.lines > kLastTextRow && settings.maxLength >= 0 &&
         settings.maxLength <= 999 && settings.timeoutSeconds > 0;
}

void PrintNotes() {
  std::printf(
      "\nhow the figures are taken: each runs from the tmux command that sends the key (or\n"
      "respawns the pane with the editor) to the arrival of the editor's write after which a\n"
      "capture of the pane first showed the result; tmux forwards a write to its control\n"
      "client once it has taken it into the pane. Included: tmux passing the key to the\n"
      "terminal, the editor's own work and screen output, tmux parsing that output (the path\n"
      "through tmux alone, above, shows this with cat in place of the editor). Not included:\n"
      "drawing on a real display (none is attached to tmux), the capture that confirmed the\n"
      "screen (the \"then the capture\" figures), and for the search the two prompts before\n"
      "the last Enter. The screen is read after every write, not polled: the resolution is\n"
      "the wake-up of this process (microseconds), but a figure may be late by up to one\n"
      "capture round trip when the editor writes again while a capture is under way. Before\n"
      "every step the pane is left quiet for 200 ms; background work that writes nothing may\n"
      "still run then.\n");
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  settings.binary = pellomar::e2e::EditorBinary();
  if (!ParseArguments(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: terminal_bench [--runs N] [--lines N] [--max-length N] [--binary PATH]\n"
                 "                      [--dir DIR] [--timeout SECONDS]\n");
    return 2;
  }
  if (TmuxMissing()) {
    std::printf("terminal_bench: tmux is not installed; skipped\n");
    return 0;
  }
  signal(SIGPIPE, SIG_IGN);

  std::string pattern = settings.dir + "/pellomar-terminal-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  const std::string socket = kSocketPrefix + std::to_string(getpid());
  // The editors' state folder (the rescue of the text each run ends with
  // unsaved, the places of files) is in the temporary folder too.
  const std::string state = "XDG_STATE_HOME=" + dir + "/state";
  auto tmuxCommand = [&](std::vector<std::string> args) {
    std::vector<std::string> argv = {"env",          "-u",  "LC_ALL",   "-u", "LC_CTYPE",
                                     "LANG=C.UTF-8", state, "tmux",     "-u", "-L",
                                     socket,         "-f",  "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return pellomar::e2e::RunCommand(argv);
  };

  int status = 0;
  try {
    auto t0 = Clock::now();
    const Text text = Generate(dir + "/" + kFileName, settings.lines, settings.maxLength);
    const double generated = Ms(Clock::now() - t0) / 1000;
    const std::string binary = PatchedCopy(settings.binary, dir);
    std::printf("terminal_bench: %s in %s, %dx%d, TERM=xterm-256color\n", settings.binary.c_str(),
                tmuxCommand({"-V"}).out.substr(0, 9).c_str(), kColumns, kRows);
    std::printf(
        "text: %ld CR LF lines of 0 to %d characters of words, %zu bytes (%.1f MB), "
        "generated in %.1f s;\n      the last holds \"%s\", line %ld is the empty line "
        "after it\n",
        text.lines, settings.maxLength, text.bytes, text.bytes / 1e6, generated, kNeedle,
        text.lines + 1);
    std::printf("load average at the start: %s\n", LoadAverage().c_str());
    std::fflush(stdout);

    // A pane that shows the text as the screen holds it; respawned panes run
    // with TERM as set here.
    tmuxCommand({"new-session", "-d", "-s", kTarget, "-x", std::to_string(kColumns), "-y",
                 std::to_string(kRows), "-c", dir, "cat"});
    const char* const options[][2] = {{"window-size", "manual"},
                                      {"status", "off"},
                                      {"default-terminal", "xterm-256color"},
                                      {"remain-on-exit", "on"}};
    for (const auto& option : options) tmuxCommand({"set-option", "-g", option[0], option[1]});
    {
      ControlClient tmux(socket, settings.timeoutSeconds);
      MeasureFloor(tmux, settings.timeoutSeconds);
      std::fflush(stdout);
      Figures figures;
      for (int run = 0; run < settings.runs; ++run) {
        Run(tmux, settings, binary, text, dir, figures);
      }
      std::printf("\nthe editor, medians of %d runs:\n", settings.runs);
      PrintFigure("launch to first screen", figures.launch);
      PrintFigure("key at line 1", figures.keyFirst);
      PrintFigure("end of text (Ctrl-End)", figures.end);
      PrintFigure("key at the last line", figures.keyLast);
      PrintFigure("key in a 998-column ASCII line, at its end", figures.keyLongAscii);
      PrintFigure("key in a 998-column wide line, at its end", figures.keyLongWide);
      if (!figures.keyLongRatio.empty()) {
        const auto [low, high] =
            std::minmax_element(figures.keyLongRatio.begin(), figures.keyLongRatio.end());
        std::printf("%-44s %9.3f      (min %.3f, max %.3f)\n", "  wide / ASCII, run by run",
                    Median(figures.keyLongRatio), *low, *high);
      }
      PrintFigure("beginning of text (Ctrl-Home)", figures.home);
      PrintFigure("300 keys typed in one burst", figures.typedBurst);
      PrintFigure("200 PgDn in one burst", figures.pagedBurst);
      PrintFigure("search to the last line (F9, from Enter)", figures.search);
      std::printf("%-44s %9.3f ms\n", "  then the capture that saw it (median)",
                  Median(figures.captured));
      const double size = static_cast<double>(text.bytes);
      std::printf("%-44s %9.1f MB   = %.3f x the file\n", "peak memory (VmHWM) after the open",
                  Median(figures.peakOpen) / 1e6, Median(figures.peakOpen) / size);
      std::printf("%-44s %9.1f MB   = %.3f x the file\n", "peak memory (VmHWM) at the end",
                  Median(figures.peakEnd) / 1e6, Median(figures.peakEnd) / size);
      std::printf("load average at the end: %s\n", LoadAverage().c_str());
      PrintNotes();
    }
  } catch (const std::exception& e) {
    std::printf("terminal_bench: %s\n", e.what());
    status = 1;
  }
  // The server leaves its socket behind.
  std::string socketPath = tmuxCommand({"display-message", "-p", "#{socket_path}"}).out;
  if (!socketPath.empty() && socketPath.back() == '\n') socketPath.pop_back();
  tmuxCommand({"kill-server"});
  if (!socketPath.empty()) unlink(socketPath.c_str());
  pellomar::e2e::RunCommand({"rm", "-rf", dir});
  return status;
}
