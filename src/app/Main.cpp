// The program entry point: the two informational options, then the editor on
// the terminal.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "editor/EditorState.h"
#include "platform/FileServices.h"
#include "platform/TerminalConsole.h"

namespace {

constexpr const char* kUsage =
    "Usage: pellomar [FILE]...\n"
    "Edit up to three text files, each in a window of its own; without a file,\n"
    "start on an empty text.\n"
    "\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "The keys and the settings are part of this program file; pellomar-install\n"
    "changes them. A copy with every command on a key:\n"
    "  pellomar-install preset \"$(command -v pellomar)\" full -o ~/.local/bin/pellomar\n"
    "In that copy F1 opens the key list, a window that lists every key and its\n"
    "command (code 200 of the key table).\n"
    "See pellomar(1) for the keys and pellomar-install(1) for the tool.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::puts(" Tavrino Version 4.00A");
    return 0;
  }
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }

  std::setlocale(LC_ALL, "");
  std::string error;
  std::unique_ptr<pellomar::TerminalConsole> terminal = pellomar::TerminalConsole::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "pellomar: %s\n", error.c_str());
    return 1;
  }
  try {
    pellomar::PosixFileServices files;
    pellomar::EditorState ed(*terminal, &files);
    if (!pellomar::StartUp(ed, args)) {
      terminal->Close();
      std::fputs("pellomar: not enough memory to start\n", stderr);
      return 1;
    }
    pellomar::MainLoop(ed);
    pellomar::ShutDown(ed);
  } catch (const std::exception& e) {
    terminal->Close();
    std::fprintf(stderr, "pellomar: %s\n", e.what());
    return 1;
  }
  terminal->Close();
  return 0;
}
