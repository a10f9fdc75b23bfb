// The program entry point: the command line's options, then the editor on
// the terminal. The exit status is 0, 1 when the editor could not start or
// ended because a file of the command line could not be opened, 2 for a
// misused command line.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PersonalConfig.h"
#include "app/Startup.h"
#include "commands/WindowCommands.h"
#include "editor/EditorState.h"
#include "files/Rescue.h"
#include "files/RescueIndex.h"
#include "platform/FileServices.h"
#include "platform/StandardInput.h"
#include "platform/SystemClipboard.h"
#include "platform/TerminalConsole.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const pellomar::CommandLine line = pellomar::ParseCommandLine(args);
  if (!line.error.empty()) {
    std::fprintf(stderr, "pellomar: %s\n%s", line.error.c_str(), pellomar::UsageText());
    return 2;
  }
  if (line.version) {
    std::puts(pellomar::VersionNotice().c_str());
    return 0;
  }
  if (line.help) {
    std::fputs(pellomar::UsageText(), stdout);
    return 0;
  }
  if (line.rescued) {
    std::setlocale(LC_ALL, "");
    pellomar::PosixFileServices files;
    const std::string directory = pellomar::DefaultRescueDirectory(files);
    if (directory.empty()) {
      std::fputs("pellomar: no home directory, so no rescue directory\n", stderr);
      return 1;
    }
    std::fputs(pellomar::RescuedTextsReport(pellomar::ListRescuedTexts(files, directory), directory)
                   .c_str(),
               stdout);
    return 0;
  }

  std::setlocale(LC_ALL, "");
  std::string error;
  // "-": standard input is read to its end first; the keys then come from
  // the terminal.
  std::string standardInput;
  bool standardInputCut = false;
  if (line.standardInput) {
    std::string readError;
    standardInputCut = !pellomar::ReadAllStandardInput(standardInput, readError);
    if (!pellomar::TakeKeysFromTerminal(error)) {
      std::fprintf(stderr, "pellomar: %s\n", error.c_str());
      return 1;
    }
  }
  std::unique_ptr<pellomar::TerminalConsole> terminal = pellomar::TerminalConsole::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "pellomar: %s\n", error.c_str());
    return 1;
  }
  int status = 0, signal = 0, rescued = 0, unrescued = 0;
  bool refused = false;
  std::string rescueDirectory;
  try {
    pellomar::PosixFileServices files;
    pellomar::EditorOptions options;
    options.rescueDirectory = pellomar::DefaultRescueDirectory(files);
    if (!line.noConfig) {
      pellomar::LayPersonalFiles(files, pellomar::PersonalConfigDirectory(files), options);
    }
    rescueDirectory = options.rescueDirectory;
    pellomar::EditorState ed(*terminal, &files, options);
    pellomar::SystemClipboard clipboard(pellomar::ClipboardEnvironment::OfProcess());
    ed.clipboard = &clipboard;
    ed.StandardInputText.swap(standardInput);
    ed.StandardInputCut = standardInputCut;
    pellomar::CrashRescue crashRescue(ed);
    if (!pellomar::StartUp(ed, args)) {
      terminal->Close();
      std::fputs("pellomar: not enough memory to start\n", stderr);
      return 1;
    }
    pellomar::MainLoop(ed);
    pellomar::ShutDown(ed);
    status = ed.ExitStatus;
    signal = ed.TerminationSignal;
    rescued = ed.RescuedTexts;
    unrescued = ed.UnrescuedTexts;
    refused = ed.RescueDirectoryRefused;
  } catch (const std::exception& e) {
    terminal->Close();
    std::fprintf(stderr, "pellomar: %s\n", e.what());
    return 1;
  }
  terminal->Close();
  if (signal == 0) return status;
  // Ended by a signal: what became of the modified texts, where the
  // terminal (if there still is one) shows it.
  if (rescued > 0) {
    std::fprintf(stderr, "pellomar: %d modified text%s rescued in %s\n", rescued,
                 rescued == 1 ? "" : "s", rescueDirectory.c_str());
  }
  if (refused) {
    std::fprintf(stderr, "pellomar: %s is no directory of the user's own\n",
                 rescueDirectory.c_str());
  }
  if (unrescued > 0) {
    std::fprintf(stderr, "pellomar: %d modified text%s could not be rescued\n", unrescued,
                 unrescued == 1 ? "" : "s");
  }
  return 128 + signal;
}
