// The program entry point: the two informational options, then the editor on
// the terminal.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "editor/EditorState.h"
#include "files/Rescue.h"
#include "platform/FileServices.h"
#include "platform/TerminalConsole.h"

namespace {

constexpr const char* kUsage =
    "Usage: pellomar [FILE]...\n"
    "Edit up to three text files, each in a window of its own; without a file,\n"
    "start on an empty text.\n"
    "\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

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
  int signal = 0, rescued = 0, unrescued = 0;
  std::string rescueDirectory;
  try {
    pellomar::PosixFileServices files;
    pellomar::EditorOptions options;
    options.rescueDirectory = pellomar::DefaultRescueDirectory(files);
    rescueDirectory = options.rescueDirectory;
    pellomar::EditorState ed(*terminal, &files, options);
    pellomar::CrashRescue crashRescue(ed);
    if (!pellomar::StartUp(ed, args)) {
      terminal->Close();
      std::fputs("pellomar: not enough memory to start\n", stderr);
      return 1;
    }
    pellomar::MainLoop(ed);
    pellomar::ShutDown(ed);
    signal = ed.TerminationSignal;
    rescued = ed.RescuedTexts;
    unrescued = ed.UnrescuedTexts;
  } catch (const std::exception& e) {
    terminal->Close();
    std::fprintf(stderr, "pellomar: %s\n", e.what());
    return 1;
  }
  terminal->Close();
  if (signal == 0) return 0;
  // Ended by a signal: what became of the modified texts, where the
  // terminal (if there still is one) shows it.
  if (rescued > 0) {
    std::fprintf(stderr, "pellomar: %d modified text%s rescued in %s\n", rescued,
                 rescued == 1 ? "" : "s", rescueDirectory.c_str());
  }
  if (unrescued > 0) {
    std::fprintf(stderr, "pellomar: %d modified text%s could not be rescued\n", unrescued,
                 unrescued == 1 ? "" : "s");
  }
  return 128 + signal;
}
