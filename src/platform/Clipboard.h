// The system clipboard, which the editor only writes to: a copy goes to the
// clipboard program the environment offers and to the terminal. Nothing is
// ever read back from it (a paste is the terminal's bracketed paste).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellomar {

// How a copy went.
struct ClipboardCopy {
  std::string program;       // the program chosen ("wl-copy", "xclip", "xsel"); "" for none
  bool programTook = false;  // it ran and took the text
  bool terminal = false;     // the terminal's OSC 52 sequence was written
};

// One interface to copy through.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Hands the text (UTF-8, LF line ends) to the clipboard.
  virtual ClipboardCopy Copy(std::string_view utf8) = 0;
};

// The clipboard of the tests: keeps every copy and answers with a set report.
class MemoryClipboard : public Clipboard {
 public:
  ClipboardCopy Copy(std::string_view utf8) override {
    copies.emplace_back(utf8);
    return answer;
  }
  std::vector<std::string> copies;
  ClipboardCopy answer{"", false, true};
};

}  // namespace pellomar
