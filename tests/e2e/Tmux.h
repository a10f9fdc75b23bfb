// End-to-end harness: the built editor in a detached tmux session of a given
// size, driven by real keys and read back from the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellomar::e2e {

struct SessionOptions {
  int columns = 80;
  int rows = 25;
  std::string binary;   // empty: the editor built with the tests
  std::string workDir;  // empty: a fresh empty folder
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  // More of the editor's environment: "NAME=value" sets a variable, "-NAME"
  // removes it. Unless named here, XDG_STATE_HOME is a folder of the
  // session's own, so that no test sees the rescues of another.
  std::vector<std::string> env;

  SessionOptions& Size(int c, int r) {
    columns = c;
    rows = r;
    return *this;
  }
  SessionOptions& Binary(const std::string& path) {
    binary = path;
    return *this;
  }
  SessionOptions& Term(const std::string& name) {
    term = name;
    return *this;
  }
};

// The colours tmux shows for one cell: ANSI colour numbers, -1 = default.
struct CellColour {
  int foreground = -1;
  int background = -1;
  bool reverse = false;
  bool operator==(const CellColour&) const = default;
};

class TmuxSession {
 public:
  // Starts `binary args...` through a shell that records the terminal
  // settings before and after, the exit status, and then stays, so that the
  // screen left behind can be read.
  explicit TmuxSession(const std::vector<std::string>& args, SessionOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux name ("F10", "IC", "Home", "C-o", "Escape"), literal text,
  // and raw bytes.
  void SendKeys(const std::vector<std::string>& keyNames);
  void SendText(const std::string& text);
  void SendBytes(const std::vector<uint8_t>& bytes);
  // Pastes the bytes as the terminal pastes them: bracketed when the editor
  // asked for bracketed paste, line feeds left as they are.
  void Paste(const std::string& bytes);
  // The terminal takes a new size, as when its window is resized.
  void Resize(int columns, int rows);
  // The terminal goes away (tmux ends), as when its window is closed.
  void CloseTerminal();
  // From now on, every byte the editor writes to the terminal is kept;
  // Output() is what came so far.
  void RecordOutput();
  std::string Output();

  // The screen now: one string per row, padded with blanks to the width.
  std::vector<std::string> Screen();
  std::string Row(int row);  // 1-based
  // The colours of the cells of a row, from a capture with escapes.
  std::vector<CellColour> RowColours(int row);
  // The cursor, 1-based (column, row).
  std::pair<int, int> Cursor();

  // Polls the screen until the condition holds or the time is up.
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& condition,
                 int timeoutMs = 5000);
  bool WaitForText(const std::string& text, int timeoutMs = 5000);
  bool WaitForRowText(int row, int column, const std::string& text, int timeoutMs = 5000);
  // The editor's exit status, or none if it is still running at the end.
  std::optional<int> WaitForExit(int timeoutMs = 5000);

  // The process id of the editor, once it has started.
  std::optional<int> EditorPid(int timeoutMs = 5000);

  // The terminal settings (stty -g) before and after the editor ran.
  std::string SettingsBefore();
  std::string SettingsAfter();
  // Once the editor has ended: "" when its screen is gone, the shell's
  // output is back where it was and the settings are as before; else what
  // is not.
  std::string TerminalLeftAsFound();

  const std::string& WorkDir() const { return workDir_; }
  const std::string& ControlDir() const { return controlDir_; }
  // The screen as text, for failure messages.
  std::string Dump();

 private:
  std::string Tmux(const std::vector<std::string>& args);

  std::string socket_;
  std::string controlDir_;
  std::string workDir_;
  int columns_;
  int rows_;
};

// A command run without a terminal: its exit status and outputs.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& input = "");

// The binary the tests run, and a copy of it to patch.
std::string EditorBinary();
// The installation tool, and the editor it gave the full key layout.
std::string InstallerBinary();
std::string FullEditorBinary();
// The installation tool run with the arguments.
CommandResult RunInstaller(const std::vector<std::string>& args, const std::string& input = "");
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, bool executable);
// A file's bytes as a string ("" when it cannot be read), a file written from
// one, and a wait until a file holds the bytes (false when the time is up).
std::string Contents(const std::string& path);
void Put(const std::string& path, const std::string& bytes);
bool WaitForContents(const std::string& path, const std::string& bytes, int timeoutMs = 5000);
// A file's permission bits (-1 when there is no such file), and the names in
// a folder, sorted (none when it cannot be read).
int FileMode(const std::string& path);
std::vector<std::string> Names(const std::string& dir);
// Offset of the length byte of a length-prefixed marker text in the bytes,
// or -1.
long FindMarker(const std::vector<uint8_t>& bytes, const std::string& marker);
std::string MakeTempDir();

// A fresh folder, removed with everything in it at the end of the scope.
struct TempDir {
  TempDir() : path(MakeTempDir()) {}
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

}  // namespace pellomar::e2e
