#include "platform/Signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace pellomar {

namespace {

constexpr int kTerminationSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handlers use, set up before they are installed.
volatile sig_atomic_t g_pending = 0;
int g_wake[2] = {-1, -1};  // the self-pipe: read end, write end
SignalRoutine g_restoreTerminal = nullptr;
SignalRoutine g_crashRescue = nullptr;
bool g_installed = false;

struct sigaction g_previousTermination[std::size(kTerminationSignals)];
struct sigaction g_previousCrash[std::size(kCrashSignals)];

// The crash handler runs on a stack of its own, so that it can run when the
// program's stack is what overflowed.
alignas(16) char g_crashStack[64 * 1024];
stack_t g_previousStack{};
bool g_stackSet = false;

void OnTermination(int signal) {
  // write may change errno, which the interrupted code may be about to test.
  const int saved = errno;
  // SIGHUP followed by SIGTERM leaves SIGHUP here.
  if (g_pending == 0) g_pending = signal;
  if (g_wake[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(g_wake[1], &byte, 1);  // a full pipe wakes all the same
    (void)ignored;
  }
  errno = saved;
}

void OnCrash(int signal) {
  // Runs once: the other crash signals wait while it runs (a crash inside
  // the rescue takes its default course, its handler reset on entry).
  static volatile sig_atomic_t entered = 0;
  if (entered == 0) {
    entered = 1;
    if (g_restoreTerminal != nullptr) g_restoreTerminal();
    if (g_crashRescue != nullptr) g_crashRescue();
  }
  // Then the signal takes its default course at once, and so would any
  // crash signal that waited.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int crash : kCrashSignals) sigaction(crash, &fallback, nullptr);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signal);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);
  raise(signal);
}

bool MakeWakePipe() {
  if (pipe(g_wake) != 0) {
    g_wake[0] = g_wake[1] = -1;
    return false;
  }
  for (int fd : g_wake) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the draining loop
    // stops once the pipe is empty.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

}  // namespace

void InstallSignalHandlers(SignalRoutine restoreTerminal) {
  g_restoreTerminal = restoreTerminal;
  if (g_installed) return;
  g_installed = true;
  g_pending = 0;
  MakeWakePipe();

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t own{};
    own.ss_sp = g_crashStack;
    own.ss_size = sizeof g_crashStack;
    g_stackSet = sigaltstack(&own, &g_previousStack) == 0;
  }

  for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    for (int other : kTerminationSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(kTerminationSignals[i], &action, &g_previousTermination[i]);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (int other : kTerminationSignals) sigaddset(&action.sa_mask, other);
    // A second crash signal (sent from outside along with the first) waits:
    // it would end the program before the terminal is given back.
    for (int other : kCrashSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_ONSTACK);
    sigaction(kCrashSignals[i], &action, &g_previousCrash[i]);
  }
}

void RemoveSignalHandlers() {
  if (!g_installed) return;
  g_installed = false;
  // Handlers go first, since they use the stack and pipe given up below.
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &g_previousCrash[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    sigaction(kTerminationSignals[i], &g_previousTermination[i], nullptr);
  }
  if (g_stackSet) {
    sigaltstack(&g_previousStack, nullptr);
    g_stackSet = false;
  }
  for (int& fd : g_wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  g_restoreTerminal = nullptr;
  g_pending = 0;
}

int PendingTermination() {
  return g_pending;
}

int TerminationWakeFd() {
  return g_wake[0];
}

void DrainTerminationWake() {
  if (g_wake[0] < 0) return;
  char bytes[64];
  while (read(g_wake[0], bytes, sizeof bytes) > 0) {
  }
}

// Independent of installing: RemoveSignalHandlers leaves this routine set.
void SetCrashRescue(SignalRoutine rescue) {
  g_crashRescue = rescue;
}

}  // namespace pellomar
