#include "platform/SystemClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/FileServices.h"

extern char** environ;

namespace pellomar {

namespace {

constexpr int kWaitRounds = 300;          // of 10 ms: how long a clipboard program may take
constexpr std::size_t kScreenPiece = 76;  // bytes of the sequence in one DCS for screen

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The full name of an executable program of that name on the PATH; "" when
// there is none.
std::string OnPath(const std::string& path, const std::string& name) {
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(at, end - at);
    if (dir.empty()) dir = ".";
    const std::string full = dir + "/" + name;
    struct stat st {};
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0) {
      return full;
    }
    at = end + 1;
  }
  return std::string();
}

// Waits for the child a while; a child that does not end is killed. True
// when it ended with status 0.
bool Reap(pid_t pid) {
  int status = 0;
  for (int round = 0; round < kWaitRounds; ++round) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    struct timespec pause {
      0, 10'000'000
    };
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

// Writes the bytes to a pipe while the program reads them, giving up when it
// takes none for the time a program may take: a program that hangs must not
// hang the editor. False when not all of them went.
bool WriteInTime(int fd, std::string_view bytes) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    struct pollfd ready {
      fd, POLLOUT, 0
    };
    const int polled = poll(&ready, 1, kWaitRounds * 10);
    if (polled == 0) return false;  // nothing taken for the whole time
    if (polled < 0 && errno != EINTR) return false;
  }
  return true;
}

// Runs the program with the bytes on its standard input and its output
// thrown away; no shell comes between. True when it took them and ended
// well.
bool RunWithInput(const std::vector<std::string>& argv, std::string_view bytes) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The child starts with every signal at its default and none blocked,
  // whatever the editor has set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeFds[0]);
  if (spawned != 0) {
    close(pipeFds[1]);
    return false;
  }
  // A program that ends before it has read everything must not end the
  // editor with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  const bool written = WriteInTime(pipeFds[1], bytes);
  sigaction(SIGPIPE, &previous, nullptr);
  close(pipeFds[1]);
  return Reap(pid) && written;
}

}  // namespace

ClipboardEnvironment ClipboardEnvironment::OfProcess() {
  return {Variable("WAYLAND_DISPLAY"), Variable("DISPLAY"), Variable("TMUX"), Variable("STY"),
          Variable("PATH")};
}

std::vector<std::string> ClipboardProgram(const ClipboardEnvironment& env) {
  if (!env.waylandDisplay.empty()) {
    std::string full = OnPath(env.path, "wl-copy");
    if (!full.empty()) return {full};
  }
  if (!env.display.empty()) {
    std::string full = OnPath(env.path, "xclip");
    if (!full.empty()) return {full, "-selection", "clipboard", "-in"};
    full = OnPath(env.path, "xsel");
    if (!full.empty()) return {full, "--clipboard", "--input"};
  }
  return {};
}

TerminalWrap WrapFor(const ClipboardEnvironment& env) {
  if (!env.tmux.empty()) return TerminalWrap::Tmux;
  if (!env.sty.empty()) return TerminalWrap::Screen;
  return TerminalWrap::None;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[v >> 12 & 63];
    out += kDigits[v >> 6 & 63];
    out += kDigits[v & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (left == 2) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    out += kDigits[v >> 18];
    out += kDigits[v >> 12 & 63];
    out += left == 2 ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Osc52Sequence(std::string_view bytes, TerminalWrap wrap) {
  const std::string sequence = "\x1b]52;c;" + Base64(bytes) + "\a";
  switch (wrap) {
    case TerminalWrap::None:
      return sequence;
    case TerminalWrap::Tmux: {
      std::string out = "\x1bPtmux;";
      for (char c : sequence) {
        if (c == '\x1b') out += '\x1b';
        out += c;
      }
      return out + "\x1b\\";
    }
    case TerminalWrap::Screen: {
      std::string out;
      for (std::size_t at = 0; at < sequence.size(); at += kScreenPiece) {
        out += "\x1bP" + sequence.substr(at, kScreenPiece) + "\x1b\\";
      }
      return out;
    }
  }
  return sequence;
}

SystemClipboard::SystemClipboard(const ClipboardEnvironment& env, int terminalFd)
    : program_(ClipboardProgram(env)), wrap_(WrapFor(env)), terminalFd_(terminalFd) {}

ClipboardCopy SystemClipboard::Copy(std::string_view utf8) {
  ClipboardCopy copy;
  if (!program_.empty()) {
    const std::string& full = program_.front();
    copy.program = full.substr(full.rfind('/') + 1);
    copy.programTook = RunWithInput(program_, utf8);
  }
  if (terminalFd_ >= 0) {
    const std::string sequence = Osc52Sequence(utf8, wrap_);
    copy.terminal = signal_safe::WriteAll(terminalFd_, sequence.data(), sequence.size());
  }
  return copy;
}

}  // namespace pellomar
