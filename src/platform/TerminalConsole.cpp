#include "platform/TerminalConsole.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
// term.h names every capability as a macro; these two clash with ours.
#undef columns
#undef lines

#include "platform/Signals.h"

namespace pellomar {

namespace {

// What a crash needs to give the terminal back. Written once at start-up,
// read by the crash handler, which may only write and set modes.
struct FatalRestore {
  volatile sig_atomic_t active = 0;
  char reset[512] = {};
  std::size_t resetLength = 0;
  struct termios modes {};
};
FatalRestore g_restore;

// Set when the terminal changed its size; the console then takes the new
// size. The signal is blocked but while the console waits for input, so that
// a resize always ends a wait.
volatile sig_atomic_t g_resized = 0;
struct sigaction g_previousWinch;

void OnResize(int) {
  g_resized = 1;
}

// Safe to enter again before it returns: the flag goes only once the
// terminal has been given back, so an entry that cut into another one gives
// it back all the same (the same bytes and modes twice do no harm).
void RestoreTerminalOnCrash() {
  if (!g_restore.active) return;
  ssize_t ignored = write(STDOUT_FILENO, g_restore.reset, g_restore.resetLength);
  (void)ignored;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_restore.modes);
  g_restore.active = 0;
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A string capability of the current terminal, "" when it has none.
std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

uint64_t ClockNs(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Terminals known to take the cursor-style sequence even where their
// terminfo entry does not say so.
bool TakesCursorStyles(const std::string& term) {
  for (const char* prefix : {"xterm", "tmux", "screen", "rxvt-unicode", "alacritty", "foot",
                             "kitty", "wezterm", "vte", "gnome", "konsole", "st-", "iterm"}) {
    if (StartsWith(term, prefix)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and standard output must be a terminal";
    return nullptr;
  }
  const char* termEnv = std::getenv("TERM");
  if (termEnv == nullptr || *termEnv == '\0') {
    error = "the terminal type is not set (TERM is empty)";
    return nullptr;
  }
  const std::string term = termEnv;
  int status = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    error = "the terminal type \"" + term + "\" is not known to the terminfo database";
    return nullptr;
  }
  // The screen is drawn cell by cell at given places: a terminal that cannot
  // move its cursor (a printing terminal, "dumb") would show a jumble.
  const bool addressable = !Capability("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0 &&
                           tigetflag(const_cast<char*>("gn")) <= 0;
  if (!addressable) {
    del_curterm(cur_term);
    error = "the terminal type \"" + term + "\" cannot place the cursor on the screen";
    return nullptr;
  }
  int rows = 0, columns = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  } else {
    rows = tigetnum(const_cast<char*>("lines"));
    columns = tigetnum(const_cast<char*>("cols"));
  }
  del_curterm(cur_term);
  if (columns < MinimumColumns || rows < MinimumRows) {
    error = "the terminal is " + std::to_string(columns) + " columns by " + std::to_string(rows) +
            " rows; the editor needs at least " + std::to_string(MinimumColumns) + " columns and " +
            std::to_string(MinimumRows) + " rows";
    return nullptr;
  }
  std::unique_ptr<TerminalConsole> console(new TerminalConsole());
  if (!console->Start(term, rows, columns, error)) return nullptr;
  return console;
}

bool TerminalConsole::Start(const std::string& term, int rows, int columns, std::string& error) {
  startNs_ = ClockNs(CLOCK_MONOTONIC);
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  const char* codeset = nl_langinfo(CODESET);
  unicode_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  // Ours before ncurses starts, so that ncurses leaves the signal to us: the
  // console follows a new size itself (and a wait on the keyboard wakes).
  struct sigaction winch {};
  winch.sa_handler = OnResize;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, &g_previousWinch);
  g_resized = 0;
  sigset_t blockWinch;
  sigemptyset(&blockWinch);
  sigaddset(&blockWinch, SIGWINCH);
  sigprocmask(SIG_BLOCK, &blockWinch, &savedMask_);
  waitMask_ = savedMask_;
  sigdelset(&waitMask_, SIGWINCH);

  screen_ = newterm(term.c_str(), stdout, stdin);
  if (screen_ == nullptr) {
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    sigaction(SIGWINCH, &g_previousWinch, nullptr);
    error = "cannot start the terminal \"" + term + "\"";
    return false;
  }
  set_term(screen_);
  open_ = true;
  rows_ = rows;
  columns_ = columns;
  if (LINES != rows || COLS != columns) resizeterm(rows, columns);

  raw();
  noecho();
  nonl();
  typeahead(-1);  // ncurses must never read the keyboard: the keys are ours
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);

  // Raw keyboard: no signals, no flow control, CR stays CR, 8-bit bytes.
  struct termios modes = saved_;
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT |
                                          PARMRK | INPCK);
  modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();

  if (has_colors()) {
    start_color();
    use_default_colors();  // beyond the frame the terminal keeps its own colours
    depth_ = COLORS >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  } else {
    depth_ = ColourDepth::None;
  }

  for (int ch = 0; ch < 256; ++ch) {
    glyphFits_[static_cast<std::size_t>(ch)] =
        unicode_ && wcwidth(static_cast<wchar_t>(PcGlyph(static_cast<uint8_t>(ch)))) == 1;
  }

  decoder_.SetUtf8Input(unicode_);
  decoder_.SetTypedCharacters(unicode_);
  const std::string backspace = Capability("kbs");
  decoder_.SetBackspaceIsDel(backspace != "\b");
  AddTerminfoKeys();

  // Cursor styles: block for insert typing, underline for overwrite.
  const std::string styleSet = Capability("Ss");
  if (!styleSet.empty()) {
    cursorBlock_ = tiparm(styleSet.c_str(), 2);
    cursorUnderline_ = tiparm(styleSet.c_str(), 4);
    // Where the styles are the usual ones, style 0 gives the terminal back
    // the cursor its user chose; a reset string names one style of its own.
    cursorReset_ = styleSet.find(" q") != std::string::npos ? "\x1b[0 q" : Capability("Se");
  } else if (TakesCursorStyles(term)) {
    cursorBlock_ = "\x1b[2 q";
    cursorUnderline_ = "\x1b[4 q";
    cursorReset_ = "\x1b[0 q";
  } else if (StartsWith(term, "linux")) {
    // The Linux console sizes its cursor instead: 6 a full block, 2 an
    // underline, 0 its default.
    cursorBlock_ = "\x1b[?6c";
    cursorUnderline_ = "\x1b[?2c";
    cursorReset_ = "\x1b[?0c";
  }

  const std::string keypadOn = Capability("smkx");
  const std::string keypadOff = Capability("rmkx");
  // Bracketed paste: a terminal that does not know the mode ignores it.
  pasteOn_ = Capability("BE");
  if (pasteOn_.empty()) pasteOn_ = "\x1b[?2004h";
  pasteOff_ = Capability("BD");
  if (pasteOff_.empty()) pasteOff_ = "\x1b[?2004l";

  // What a crash writes: plain attributes, the cursor back, the keypad,
  // cursor style and paste mode as they were, the normal screen.
  std::string reset = Capability("sgr0") + Capability("cnorm") + cursorReset_ + keypadOff +
                      pasteOff_ + Capability("rmcup");
  if (reset.size() <= sizeof(g_restore.reset)) {
    std::memcpy(g_restore.reset, reset.data(), reset.size());
    g_restore.resetLength = reset.size();
  }
  g_restore.modes = saved_;
  g_restore.active = 1;
  // No key raises a signal in raw mode, but another process may send one,
  // and the terminal going away sends a hang-up.
  InstallSignalHandlers(RestoreTerminalOnCrash);

  // Enter the editor's screen, cleared.
  erase();
  refresh();
  WriteAll(keypadOn);
  WriteAll(pasteOn_);
  return true;
}

void TerminalConsole::AddTerminfoKeys() {
  struct Named {
    const char* capability;
    uint8_t scanCode;
  };
  static constexpr Named kKeys[] = {
      {"kcuu1", scan::Up},
      {"kcud1", scan::Down},
      {"kcub1", scan::Left},
      {"kcuf1", scan::Right},
      {"khome", scan::Home},
      {"kend", scan::End},
      {"kpp", scan::PgUp},
      {"knp", scan::PgDn},
      {"kich1", scan::Ins},
      {"kdch1", scan::Del},
      {"kf11", scan::F11},
      {"kf12", scan::F12},
      {"kcbt", 15},
      {"kLFT5", scan::CtrlLeft},
      {"kRIT5", scan::CtrlRight},
      {"kHOM5", scan::CtrlHome},
      {"kEND5", scan::CtrlEnd},
      {"kNXT5", scan::CtrlPgDn},
      {"kPRV5", scan::CtrlPgUp},
      {"kUP5", scan::CtrlUp},
      {"kDN5", scan::CtrlDown},
  };
  for (const Named& key : kKeys) decoder_.AddSequence(Capability(key.capability), key.scanCode);
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "kf" + std::to_string(n);
    decoder_.AddSequence(Capability(name.c_str()), static_cast<uint8_t>(scan::F1 + n - 1));
  }
}

TerminalConsole::~TerminalConsole() {
  Close();
}

void TerminalConsole::Close() {
  if (!open_) return;
  open_ = false;
  WriteAll(cursorReset_);
  WriteAll(Capability("rmkx"));
  WriteAll(pasteOff_);
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  g_restore.active = 0;
  RemoveSignalHandlers();
  sigaction(SIGWINCH, &g_previousWinch, nullptr);
  sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  delscreen(screen_);
  screen_ = nullptr;
}

void TerminalConsole::ReadInput(int timeoutMs) {
  // The keyboard, and the pipe through which a termination signal wakes an
  // idle editor. A resize that came before the wait ends it at once.
  struct pollfd watched[2] = {};
  watched[0].fd = STDIN_FILENO;
  watched[0].events = POLLIN;
  watched[1].fd = TerminationWakeFd();
  watched[1].events = POLLIN;
  struct timespec limit {};
  limit.tv_sec = timeoutMs / 1000;
  limit.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
  int ready =
      ppoll(watched, watched[1].fd >= 0 ? 2 : 1, timeoutMs < 0 ? nullptr : &limit, &waitMask_);
  if (g_resized) FollowResize();
  if (ready > 0 && (watched[1].revents & POLLIN) != 0) DrainTerminationWake();
  const struct pollfd& input = watched[0];
  if (ready > 0 && input.revents != 0) {
    if ((input.revents & POLLIN) == 0) {
      raise(SIGHUP);  // the terminal has gone
      return;
    }
    unsigned char buffer[4096];  // a paste comes in many of these
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
      raise(SIGHUP);
      return;
    }
    const uint64_t now = Millis();
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i], now);
  }
  if (decoder_.Pending()) decoder_.Tick(Millis());
}

void TerminalConsole::LookAtKeyboard() {
  // Asked every few lines of a long walk: look at the keyboard at most once a
  // millisecond, timed by the cheap coarse clock.
  const uint64_t now = ClockNs(CLOCK_MONOTONIC_COARSE);
  if (now - lastPollNs_ < 1000000u) return;
  lastPollNs_ = now;
  ReadInput(0);
}

bool TerminalConsole::KeyPressed() {
  if (decoder_.HasKey()) return true;
  // Nothing more is read while a paste waits: the keys after it wait too.
  if (decoder_.PasteWaiting()) return false;
  LookAtKeyboard();
  return decoder_.HasKey();
}

int TerminalConsole::TerminationRequested() {
  return PendingTermination();
}

uint8_t TerminalConsole::ReadKey() {
  return decoder_.HasKey() ? decoder_.ReadKey() : 0;
}

bool TerminalConsole::PasteWaiting() {
  if (decoder_.PasteWaiting()) return true;
  if (decoder_.HasKey()) return false;
  LookAtKeyboard();
  return decoder_.PasteWaiting();
}

std::string TerminalConsole::TakePaste() {
  return decoder_.PasteWaiting() ? decoder_.TakePaste() : std::string();
}

bool TerminalConsole::PasteIsTyped() const {
  return decoder_.PasteWaiting() && decoder_.PasteIsTyped();
}

void TerminalConsole::WaitForKey() {
  WaitUntil(false, 0);
}

void TerminalConsole::WaitForKeyFor(int milliseconds) {
  WaitUntil(true, Millis() + static_cast<uint64_t>(std::max(milliseconds, 0)));
}

void TerminalConsole::WaitUntil(bool limited, uint64_t untilMs) {
  // Blocks in poll: no key and no time limit means no wake-up at all. The
  // bytes of an Esc sequence or a paste begun wake it when their quiet gap
  // is over.
  while (!decoder_.HasKey() && !decoder_.PasteWaiting() && PendingTermination() == 0) {
    if (resizeWake_) {
      resizeWake_ = false;
      return;
    }
    const uint64_t now = Millis();
    if (limited && now >= untilMs) return;
    int64_t timeout = limited ? static_cast<int64_t>(untilMs - now) : -1;
    if (decoder_.Pending()) {
      const uint64_t deadline = decoder_.Deadline();
      const int64_t gap = deadline > now ? static_cast<int64_t>(deadline - now) : 0;
      timeout = timeout < 0 ? gap : std::min(timeout, gap);
    }
    ReadInput(static_cast<int>(std::min<int64_t>(timeout, 1 << 30)));
  }
}

short TerminalConsole::PairFor(int foreground, int background) {
  short& pair = pairs_[static_cast<std::size_t>(foreground)][static_cast<std::size_t>(background)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    pair = nextPair_++;
    init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  }
  return pair;
}

void TerminalConsole::DrawCell(int row, int col, Cell cell) {
  // The second column of a wide character: drawn with its first.
  if (cell.wide == 2 && unicode_) return;
  const CellStyle style = StyleForAttribute(cell.attr, depth_);
  wchar_t text[4] = {L' ', L'\0', L'\0', L'\0'};
  if (!style.hidden && cell.text[0] != 0 && unicode_) {
    for (std::size_t k = 0; k < 3; ++k) text[k] = static_cast<wchar_t>(cell.text[k]);
  } else if (!style.hidden) {
    text[0] = glyphFits_[cell.ch] ? static_cast<wchar_t>(PcGlyph(cell.ch))
                                  : static_cast<wchar_t>(AsciiStandIn(cell.ch));
  }
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.underline) attrs |= A_UNDERLINE;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.blink) attrs |= A_BLINK;
  short pair = 0;
  if (depth_ != ColourDepth::None) pair = PairFor(style.foreground, style.background);
  cchar_t c;
  setcchar(&c, text, attrs, pair, nullptr);
  // The last cell of the screen cannot move the cursor on; it is drawn all
  // the same.
  mvadd_wch(row, col, &c);
}

void TerminalConsole::Present(const Frame& frame) {
  if (!open_) return;
  if (g_resized) FollowResize();
  const int rows = std::min(frame.rows, rows_);
  const int columns = std::min(frame.columns, columns_);
  const std::size_t count = static_cast<std::size_t>(frame.rows * frame.columns);
  const bool full = shown_.size() != count || shownColumns_ != frame.columns;
  if (full) {
    // A frame of a new size: nothing of the old one may stay beside it.
    erase();
    shown_.assign(count, Cell{});
    shownColumns_ = frame.columns;
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * frame.columns + c);
      if (!full && shown_[i] == frame.cells[i]) continue;
      shown_[i] = frame.cells[i];
      DrawCell(r, c, frame.cells[i]);
    }
  }
  cursorRow_ = frame.cursorRow;
  cursorCol_ = frame.cursorCol;
  insertCursor_ = frame.insertCursor;
  PlaceTerminalCursor();
  refresh();
  SetCursorStyle(insertCursor_);
}

void TerminalConsole::PlaceTerminalCursor() {
  const int rows = std::min(rows_, LINES);
  const int columns = std::min(columns_, COLS);
  const bool visible =
      cursorRow_ >= 1 && cursorRow_ <= rows && cursorCol_ >= 1 && cursorCol_ <= columns;
  if (visible) move(cursorRow_ - 1, cursorCol_ - 1);
  // Showing the cursor again may reset its shape (the Linux console's does):
  // the shape is then sent again.
  if (visible != cursorVisible_) cursorStyle_ = -1;
  cursorVisible_ = visible;
  curs_set(visible ? 1 : 0);
}

void TerminalConsole::FollowResize() {
  g_resized = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  // The editor follows the new size when it next waits; until it has drawn
  // a frame of that size, the terminal shows what fits of the last one.
  // What the terminal showed may be gone: every cell is drawn again.
  if (size.ws_row != LINES || size.ws_col != COLS) resizeterm(size.ws_row, size.ws_col);
  if (size.ws_row != rows_ || size.ws_col != columns_) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
    resizeWake_ = true;
  }
  clearok(curscr, TRUE);
  erase();
  if (shownColumns_ > 0) {
    const int rows = std::min(static_cast<int>(shown_.size()) / shownColumns_, rows_);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < std::min(shownColumns_, columns_); ++c) {
        DrawCell(r, c, shown_[static_cast<std::size_t>(r * shownColumns_ + c)]);
      }
    }
  }
  PlaceTerminalCursor();
  refresh();
  SetCursorStyle(insertCursor_);
}

void TerminalConsole::SetCursorStyle(bool block) {
  if (cursorBlock_.empty() || cursorStyle_ == (block ? 1 : 0)) return;
  cursorStyle_ = block ? 1 : 0;
  WriteAll(block ? cursorBlock_ : cursorUnderline_);
}

uint64_t TerminalConsole::Millis() {
  return (ClockNs(CLOCK_MONOTONIC) - startNs_) / 1000000u;
}

void TerminalConsole::Delay(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec ts;
  ts.tv_sec = milliseconds / 1000;
  ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace pellomar
