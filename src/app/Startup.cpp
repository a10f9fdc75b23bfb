#include "app/Startup.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "app/CommandTable.h"
#include "app/Dispatch.h"
#include "app/KeyTable.h"
#include "app/ScreenSize.h"
#include "files/Rescue.h"
#include "files/UnfinishedSave.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "screen/Background.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "screen/Video.h"
#include "text/LineStorage.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

bool OpenStartUpWindow(EditorState& ed) {
  ClearPrompt(ed.screen);
  DrawTitleLine(ed.screen);
  DrawLabelLines(ed.screen);
  EditWindow* w =
      OpenWindow(ed.text, ed.text.WindowAreaTop, ed.text.WindowAreaHeight, 1, 1, "NONAME");
  if (w == nullptr) return false;
  ed.text.CurrentWindow = w;
  ed.text.FirstWindow = w;
  w->next = w;
  w->prev = w;
  ed.text.PreviousPosition = TextPosition{w->topLine, 1};
  ed.text.WindowCount = 0;  // the start-up window holds no file yet
  return true;
}

// Each file of the command line is opened by the open-file command, as if
// its keys were typed: the command then takes the file's name from
// StartFiles, as typed into its prompt (a name of any length, with any
// byte, reaches it whole). At most three files open; a name with a wildcard
// opens one empty text instead.
void ConvertCommandLine(EditorState& ed, const std::vector<StartFile>& files) {
  std::string open = KeysForCommand(ed, CodeByte(CommandCode::Open), false);
  if (files.empty()) {
    StuffKeys(ed.input, open + "\r");
    return;
  }
  if (open.empty()) return;
  const std::size_t count = std::min<std::size_t>(files.size(), 3);
  for (std::size_t i = 0; i < count; ++i) {
    if (files[i].name.find_first_of("?*") != std::string::npos) {
      StuffKeys(ed.input, open + "\r");
      return;
    }
  }
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) {
    ed.StartFiles.push_back(files[i]);
    keys += open;
  }
  ed.UnopenedFilesNotice = files.size() > count;
  StuffKeys(ed.input, keys);
}

// Once the command line's files are open, a notice says that some were not.
void ShowStartNotice(EditorState& ed) {
  if (!ed.UnopenedFilesNotice || ed.input.StuffedKeyCount != 0 || !ed.StartFiles.empty()) return;
  ed.UnopenedFilesNotice = false;
  if (ed.QuitRequested) return;
  PromptMessage(ed.screen, MessageText(MessageCode::FilesNotOpened));
}

// The abort key taken between two commands (while stuffed keys are pending)
// has dropped the keys still to come. A sequence begun with those keys goes
// too, and nothing of the abort is left for the next command.
void EndAbortBetweenCommands(EditorState& ed) {
  if (!ed.input.AbortRequested) return;
  ed.StartFiles.clear();
  ResetKeySequence(ed);  // also shows the prompt line blank after the box
  EndCommandFlags(ed);
}

// A signal asked the editor to end: between two commands, the modified
// texts are rescued and the loop ends. True when it ended so.
bool EndOnTermination(EditorState& ed) {
  const int signal = ed.console.TerminationRequested();
  if (signal == 0) return false;
  RescueModifiedTexts(ed);
  ed.TerminationSignal = signal;
  ed.QuitRequested = true;
  return true;
}

bool PromptLineFree(const Screen& screen) {
  for (uint8_t c : screen.PromptText) {
    if (c != ' ') return false;
  }
  return true;
}

// The notice a command left, once it is over; the notice of the start-up,
// then that of an earlier rescue, the first time the editor is idle with
// nothing on the prompt line.
void ShowNotices(EditorState& ed, bool idle) {
  if (!ed.Notice.empty()) {
    PromptMessage(ed.screen, ed.Notice);
    ed.Notice.clear();
  } else if (idle && !ed.StartNotice.empty() && PromptLineFree(ed.screen)) {
    PromptMessage(ed.screen, ed.StartNotice);
    ed.StartNotice.clear();
  } else if (idle && !ed.RescueNoticeTaken && PromptLineFree(ed.screen)) {
    // Saves that did not end first, one at each look, then the rescues.
    std::string notice = TakeUnfinishedSaveNotice(ed);
    if (notice.empty()) {
      ed.RescueNoticeTaken = true;
      notice = TakeRescueNotice(ed);
    }
    if (!notice.empty()) PromptMessage(ed.screen, notice);
  }
}

}  // namespace

bool StartUp(EditorState& ed, const std::vector<std::string>& args) {
  VideoStartUp(ed.screen, ed.screenSettings);
  ed.text.NextTextId = 0;
  KeyTableStartUp(ed);
  KeyboardStartUp(ed.input);
  LineStorageStartUp(ed.text);
  if (ed.text.SavedLine == nullptr) return false;
  ed.SearchText.clear();
  ed.ReplaceText.clear();
  ed.SearchOptions.clear();
  // New texts are UTF-8 texts where the terminal's characters are.
  ed.text.NewTextCharSet = ed.console.Utf8Locale() ? CharSet::Utf8 : CharSet::Pc;
  if (!OpenStartUpWindow(ed)) return false;
  ConvertCommandLine(ed, ParseCommandLine(args).files);
  return true;
}

bool MainLoopStep(EditorState& ed) {
  if (EndOnTermination(ed)) return false;
  if (!FollowTerminalSize(ed)) {
    // The screen is too small to work on: no key is a command until it is
    // large enough again.
    DropConsoleInput(ed.input);
    return false;
  }
  ShowStartNotice(ed);
  bool keyWaiting = PollKeyboard(ed.input);
  EndAbortBetweenCommands(ed);
  if (keyWaiting) {
    ed.CommandUnderway = 1;
    HandleKey(ed);
    ed.CommandUnderway = 0;
    ShowNotices(ed, false);
    return true;
  }
  if (PasteWaiting(ed.input)) {
    const bool typed = ed.console.PasteIsTyped();
    const std::string bytes = ed.console.TakePaste();
    ed.CommandUnderway = 1;
    if (typed) {
      HandleTypedCharacter(ed, bytes);
    } else {
      DispatchPaste(ed, bytes);
    }
    ed.CommandUnderway = 0;
    ShowNotices(ed, false);
    return true;
  }
  ShowNotices(ed, true);
  bool finished = BackgroundStep(ed.screen);
  PresentScreen(ed.screen);
  return !finished;
}

void MainLoop(EditorState& ed) {
  ed.QuitRequested = false;
  while (!ed.QuitRequested) {
    if (!MainLoopStep(ed) && !ed.QuitRequested) ed.console.WaitForKey();  // the screen is shown
  }
  // A signal that came as the user ended the editor still gives its status;
  // the texts were dealt with as the user chose.
  if (ed.TerminationSignal == 0) ed.TerminationSignal = ed.console.TerminationRequested();
}

void ShutDown(EditorState& ed) {
  VideoShutDown(ed.screen);
}

}  // namespace pellomar
