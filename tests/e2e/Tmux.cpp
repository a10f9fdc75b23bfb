/*
 * Runs a program in a private tmux server and observes it from outside, through screen captures
 * and through small files that the surrounding shell script leaves in a control folder. Commands
 * to tmux, and the installer's runs, go through one fork-and-exec helper that collects both output
 * streams. Starting a session does not wait for the program to draw, so callers poll for a screen,
 * a file or an exit status before they go on. The control folder and the tmux server live as long
 * as the session object.
 */
#include "e2e/Tmux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/FolderNames.h"
#include "support/Lines.h"

namespace pellomar::e2e {

namespace {

// A quote inside the text closes the string, adds an escaped quote and opens the string again:
// it's becomes 'it'\''s'. The result can itself be quoted again, which the session's nested sh -c
// commands rely on.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// A file that cannot be opened gives "", the same as an empty file, so callers that must tell the
// two apart check Exists first.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Columns of a UTF-8 string: every character counts one.
std::size_t Columns(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    // Continuation bytes have the form 10xxxxxx and are skipped. For é, the bytes C3 A9, C3 counts
    // and A9 does not.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

void Pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Numbers the sessions of this process. Together with the process id it keeps socket names apart,
// also between test processes running side by side.
std::atomic<int> g_sessionCount{0};

}  // namespace

// No shell is involved: argv[0] is looked up in PATH and the arguments arrive as they are, without
// quoting. argv must not be empty.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& input) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The copies on 0, 1 and 2 stay open. If the child kept in[1], it would hold a write end of
    // its own input and never read an end of file there.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    setsid();          // no controlling terminal
    unsetenv("TMUX");  // the tests may themselves run inside tmux
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached when execvp fails. _exit leaves the parent's copied stdio buffers and exit handlers
    // alone, and 127 is the status a shell gives for a command not found.
    _exit(127);
  }
  // The parent must drop its copies of the child's ends: with out[1] or err[1] open here, the
  // reads below would never come to an end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (!input.empty()) {
    ssize_t ignored = write(in[1], input.data(), input.size());
    (void)ignored;
  }
  close(in[1]);
  CommandResult result;
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  // Both streams are drained together, so a child that fills one pipe is not stuck while the other
  // is being read. The loop ends when both have closed.
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips a negative descriptor, so the closed stream keeps its slot and index 0 still
        // means standard output.
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is reported as shells do it: signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string EditorBinary() {
  return PELLOMAR_BINARY;
}

std::string InstallerBinary() {
  return PELLOMAR_INSTALLER;
}

std::string FullEditorBinary() {
  return PELLOMAR_FULL_BINARY;
}

CommandResult RunInstaller(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv = {InstallerBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, input);
}

std::string MakeTempDir() {
  // mkdtemp overwrites the six X in place, so the string returned is the name of the folder made.
  std::string pattern = "/tmp/pellomar-e2e-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  return pattern;
}

TempDir::~TempDir() {
  RunCommand({"rm", "-rf", path});
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::string text = ReadText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, bool executable) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing first writes out the buffered bytes and ends the write access; Linux refuses to
  // execute a file that is still open for writing.
  out.close();
  if (executable) chmod(path.c_str(), 0755);
}

std::string Contents(const std::string& path) {
  return ReadText(path);
}

void Put(const std::string& path, const std::string& bytes) {
  WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), false);
}

bool WaitForContents(const std::string& path, const std::string& bytes, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The whole file is compared, so a save caught halfway just leads to another round. The first
  // look comes before the time check.
  while (Contents(path) != bytes) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pause();
  }
  return true;
}

int FileMode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::vector<std::string> Names(const std::string& dir) {
  return test::SortedNames(dir);
}

long FindMarker(const std::vector<uint8_t>& bytes, const std::string& marker) {
  // The marker abc is searched as the bytes 03 61 62 63, and the offset returned is that of the
  // 03.
  std::string prefixed(1, static_cast<char>(marker.size()));
  prefixed += marker;
  auto it = std::search(bytes.begin(), bytes.end(), prefixed.begin(), prefixed.end());
  if (it == bytes.end()) return -1;
  return static_cast<long>(it - bytes.begin());
}

TmuxSession::TmuxSession(const std::vector<std::string>& args, SessionOptions options)
    : columns_(options.columns), rows_(options.rows) {
  socket_ = "pellomar-e2e-" + std::to_string(getpid()) + "-" + std::to_string(g_sessionCount++);
  controlDir_ = MakeTempDir();
  workDir_ = options.workDir;
  // A folder made here lies inside the control folder and goes with it; one named by the caller is
  // left in place by the destructor.
  if (workDir_.empty()) {
    workDir_ = controlDir_ + "/work";
    mkdir(workDir_.c_str(), 0755);
  }
  std::string binary = options.binary.empty() ? EditorBinary() : options.binary;
  // These words follow an extra sh in the inner shell's command line. That sh fills $0, so "$@"
  // begins with the binary.
  std::string command = ShellQuote(binary);
  for (const std::string& a : args) command += " " + ShellQuote(a);

  const std::string control = ShellQuote(controlDir_);
  std::string unset, set;
  bool stateNamed = false;
  for (const std::string& entry : options.env) {
    // Removals and assignments are gathered apart because env takes its -u options before the
    // first NAME=value.
    if (entry.starts_with('-')) {
      unset += " -u " + ShellQuote(entry.substr(1));
    } else {
      set += " " + ShellQuote(entry);
    }
    // A removal such as -XDG_STATE_HOME counts as naming it too, and then no default is added.
    stateNamed = stateNamed || entry.find("XDG_STATE_HOME") != std::string::npos;
  }
  if (!stateNamed) set += " XDG_STATE_HOME=" + ShellQuote(controlDir_ + "/state");
  // The inner shell records its process id and becomes the editor.
  const std::string run =
      "sh -c " + ShellQuote("echo $$ > " + control + "/pid; exec \"$@\"") + " sh " + command;
  // LC_ALL and LC_CTYPE are removed because they would override LANG. The exit status must be
  // taken right after the run, before another command replaces $?. It is renamed into place after
  // stty.after is written, so whoever sees the status file finds both complete. The final sleep
  // keeps the pane, and with it the screen, alive.
  std::string script = "ulimit -c 0; stty -g > " + control + "/stty.before; " +
                       "printf '== before ==\\n'; env -u LC_ALL -u LC_CTYPE" + unset +
                       " TERM=" + ShellQuote(options.term) + " LANG=" + ShellQuote(options.lang) +
                       set + " " + run + "; " + "echo $? > " + control + "/status.tmp; " +
                       "stty -g > " + control + "/stty.after; " + "mv " + control + "/status.tmp " +
                       control + "/status; " + "printf '== after ==\\n'; exec sleep 100000";
  // One tmux call carries all three commands, parted by ";" arguments. The status line is off
  // before the session exists; otherwise it would take a row from the program.
  Tmux({"start-server", ";", "set-option", "-g", "status", "off", ";", "new-session", "-d", "-s",
        "e2e", "-x", std::to_string(columns_), "-y", std::to_string(rows_), "-c", workDir_,
        "sh -c " + ShellQuote(script)});
}

TmuxSession::~TmuxSession() {
  // The server goes first, so that nothing in the session is still writing to the folder being
  // removed. After CloseTerminal this call merely fails, which is ignored.
  Tmux({"kill-server"});
  RunCommand({"rm", "-rf", controlDir_});
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args) {
  // The socket name selects this session's own server, and /dev/null as configuration keeps the
  // user's settings out. Just the standard output is returned, so a failed command looks like one
  // that printed nothing.
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv).out;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keyNames) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e"};
  args.insert(args.end(), keyNames.begin(), keyNames.end());
  Tmux(args);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  // Screen pads and counts rows by these, so they must follow the window.
  columns_ = columns;
  rows_ = rows;
}

void TmuxSession::CloseTerminal() {
  Tmux({"kill-server"});
}

void TmuxSession::RecordOutput() {
  Tmux({"pipe-pane", "-t", "e2e", "cat >> " + ShellQuote(controlDir_ + "/output")});
}

std::string TmuxSession::Output() {
  std::vector<uint8_t> bytes = ReadFileBytes(controlDir_ + "/output");
  return std::string(bytes.begin(), bytes.end());
}

void TmuxSession::SendText(const std::string& text) {
  // With -l the text Enter is typed as five letters instead of pressing the key.
  Tmux({"send-keys", "-t", "e2e", "-l", text});
}

// Each byte travels as two hex digits, 0x1b as 1b, so even a zero byte, which no command argument
// can hold, gets through.
void TmuxSession::SendBytes(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e", "-H"};
  for (uint8_t b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.push_back(hex);
  }
  Tmux(args);
}

void TmuxSession::Paste(const std::string& bytes) {
  const std::string path = controlDir_ + "/paste";
  WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), false);
  // The bytes go by way of a file because an argument would end at a zero byte. In the paste, -r
  // stops tmux from turning line feeds into carriage returns, and -d deletes the buffer
  // afterwards.
  Tmux({"load-buffer", "-b", "paste", path});
  Tmux({"paste-buffer", "-p", "-r", "-d", "-b", "paste", "-t", "e2e"});
}

std::vector<std::string> TmuxSession::Screen() {
  std::vector<std::string> rows = test::SplitLines(Tmux({"capture-pane", "-p", "-t", "e2e"}));
  if (rows.back().empty()) rows.pop_back();  // the line end of the last row
  // Makes indexes 0 to rows_ - 1 valid even when the capture came short.
  rows.resize(static_cast<std::size_t>(rows_));
  for (std::string& row : rows) {
    // tmux leaves off trailing blanks. Putting them back lets a test look for "end " and so prove
    // that nothing follows the word.
    std::size_t width = Columns(row);
    if (width < static_cast<std::size_t>(columns_)) row.append(columns_ - width, ' ');
  }
  return rows;
}

std::string TmuxSession::Row(int row) {
  return Screen()[static_cast<std::size_t>(row - 1)];
}

std::vector<CellColour> TmuxSession::RowColours(int row) {
  // tmux counts the visible lines from 0. Unlike the rows of Screen, the result is not padded to
  // the width.
  const std::string line = Tmux({"capture-pane", "-p", "-e", "-t", "e2e", "-S",
                                 std::to_string(row - 1), "-E", std::to_string(row - 1)});
  std::vector<CellColour> cells;
  CellColour current;
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x1b && i + 1 < line.size() && line[i + 1] == '[') {
      // Finds the final byte of the sequence. In ESC [ 1 ; 31 m it is the m; of the parameters, 1
      // is passed over and 31 sets foreground 1.
      std::size_t end = i + 2;
      while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7e)) ++end;
      if (end < line.size() && line[end] == 'm') {
        std::vector<int> params;
        std::stringstream s(line.substr(i + 2, end - i - 2));
        std::string p;
        while (std::getline(s, p, ';')) params.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
        // ESC [ m without parameters means a reset, the same as 0.
        if (params.empty()) params.push_back(0);
        for (std::size_t k = 0; k < params.size(); ++k) {
          int n = params[k];
          if (n == 0)
            current = CellColour{};
          else if (n == 7)
            current.reverse = true;
          else if (n == 27)
            current.reverse = false;
          else if (n >= 30 && n <= 37)
            current.foreground = n - 30;
          else if (n >= 90 && n <= 97)
            current.foreground = n - 90 + 8;
          else if (n == 39)
            current.foreground = -1;
          else if (n >= 40 && n <= 47)
            current.background = n - 40;
          else if (n >= 100 && n <= 107)
            current.background = n - 100 + 8;
          else if (n == 49)
            current.background = -1;
          else if ((n == 38 || n == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (n == 38 ? current.foreground : current.background) = params[k + 2];
            // Steps over the two numbers already used. In 38;5;7 the 7 is a colour, and read by
            // itself it would switch reverse on.
            k += 2;
          }
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') break;
    // A cell takes the colours in force at its character's first byte; continuation bytes add no
    // cell.
    if ((c & 0xC0) != 0x80) cells.push_back(current);
    ++i;
  }
  return cells;
}

std::pair<int, int> TmuxSession::Cursor() {
  std::string out = Tmux({"display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y}"});
  int x = 0, y = 0;
  std::sscanf(out.c_str(), "%d %d", &x, &y);
  // tmux counts from 0, so its "11 3" becomes (12, 4).
  return {x + 1, y + 1};
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& condition,
                            int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Tested before the clock, so the condition is tried at least once even with a timeout of 0.
    if (condition(Screen())) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pause();
  }
}

bool TmuxSession::WaitForText(const std::string& text, int timeoutMs) {
  return WaitUntil(
      [&](const std::vector<std::string>& screen) {
        for (const std::string& row : screen) {
          // Rows are searched one at a time; text that wraps onto the next row is not found.
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
}

bool TmuxSession::WaitForRowText(int row, int column, const std::string& text, int timeoutMs) {
  return WaitUntil(
      [&](const std::vector<std::string>& screen) {
        const std::string& r = screen[static_cast<std::size_t>(row - 1)];
        // The column is used as a byte offset into the row, which equals the screen column as long
        // as the characters before it are ASCII.
        return r.compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0;
      },
      timeoutMs);
}

std::optional<int> TmuxSession::WaitForExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string path = controlDir_ + "/status";
  while (!Exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    Pause();
  }
  return std::atoi(ReadText(path).c_str());
}

std::optional<int> TmuxSession::EditorPid(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string path = controlDir_ + "/pid";
  // The shell creates the pid file before echo fills it, so existing is not enough. The status
  // file needs no such test because it arrives by a rename.
  while (!Exists(path) || ReadText(path).empty()) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    Pause();
  }
  return std::atoi(ReadText(path).c_str());
}

std::string TmuxSession::SettingsBefore() {
  return ReadText(controlDir_ + "/stty.before");
}
std::string TmuxSession::SettingsAfter() {
  return ReadText(controlDir_ + "/stty.after");
}

std::string TmuxSession::TerminalLeftAsFound() {
  // The script prints this line last, so both settings files are complete once it shows.
  if (!WaitForText("== after ==")) return "the shell never went on after the editor";
  std::vector<std::string> screen = Screen();
  // The marker is 12 characters long and was printed on the first row before the program started;
  // it must be there again.
  if (screen[0].substr(0, 12) != "== before ==") return "the shell's output moved";
  for (const std::string& row : screen) {
    if (row.find("Pellomar Editor") != std::string::npos) return "the editor's screen stayed";
  }
  if (SettingsBefore().empty()) return "the settings before were not recorded";
  if (SettingsAfter() != SettingsBefore()) return "the terminal settings changed";
  return "";
}

std::string TmuxSession::Dump() {
  std::string text = "screen:\n";
  int n = 1;
  for (const std::string& row : Screen()) {
    char label[16];
    // The bars around each row make its trailing blanks visible.
    std::snprintf(label, sizeof label, "%2d|", n++);
    text += label + row + "|\n";
  }
  return text;
}

}  // namespace pellomar::e2e
