// The clipboard of the system: a provider chosen once from the environment,
// the program of the display server (wl-copy on Wayland, else xclip or xsel
// on X) fed the text on its standard input, and always also the terminal's
// OSC 52 sequence, passed through tmux or screen when the editor runs inside
// one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"

namespace pellomar {

// What the choice looks at: the environment variables it depends on.
struct ClipboardEnvironment {
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string display;         // DISPLAY
  std::string tmux;            // TMUX
  std::string sty;             // STY (screen)
  std::string path;            // PATH
  // The process's own environment.
  static ClipboardEnvironment OfProcess();
};

// The program a copy goes through, as its argument vector with the program's
// full name first: wl-copy when WAYLAND_DISPLAY is set and it is on PATH,
// else xclip or xsel when DISPLAY is set; empty for none.
std::vector<std::string> ClipboardProgram(const ClipboardEnvironment& env);

// What the terminal sequence passes through on its way to the terminal.
enum class TerminalWrap { None, Tmux, Screen };
TerminalWrap WrapFor(const ClipboardEnvironment& env);

// The base64 of the bytes (RFC 4648, with padding).
std::string Base64(std::string_view bytes);
// The OSC 52 sequence that sets the clipboard to the bytes, wrapped for
// tmux (one DCS passthrough, its escapes doubled) or screen (DCS pieces
// short enough for its buffer).
std::string Osc52Sequence(std::string_view bytes, TerminalWrap wrap);

class SystemClipboard : public Clipboard {
 public:
  // The terminal sequence goes to terminalFd: by default standard output,
  // the terminal the editor draws on.
  explicit SystemClipboard(const ClipboardEnvironment& env, int terminalFd = 1);
  ClipboardCopy Copy(std::string_view utf8) override;

 private:
  std::vector<std::string> program_;
  TerminalWrap wrap_;
  int terminalFd_;
};

}  // namespace pellomar
