#include "app/Startup.h"

#include "app/CommandTable.h"
#include "app/Dispatch.h"
#include "app/KeyTable.h"
#include "files/Rescue.h"
#include "input/Keyboard.h"
#include "input/Prompt.h"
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

// The words of the command line: each argument, as the shell passed it (a
// blank inside a quoted name is part of the name). A control byte or DEL
// separates words wherever it stands, also inside one argument: such a byte
// typed into the file name prompt would act as an editing key (Esc abandons
// the prompt, Enter ends the name early and lets the rest of it run as
// commands). Blanks around a name are dropped when the name is completed.
std::vector<std::string> CommandLineWords(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  auto keep = [&words](std::string& word) {
    std::size_t first = word.find_first_not_of(' ');
    if (first != std::string::npos) {
      words.push_back(word.substr(first, word.find_last_not_of(' ') - first + 1));
    }
    word.clear();
  };
  for (const std::string& arg : args) {
    std::string word;
    for (char c : arg) {
      const auto byte = static_cast<uint8_t>(c);
      if (byte >= 0x20 && byte != 0x7F) {
        word.push_back(c);
      } else {
        keep(word);
      }
    }
    keep(word);
  }
  return words;
}

// Each file name becomes the keys of the open-file command, the name and
// Enter, as if typed; a name with a wildcard opens one empty text instead.
void ConvertCommandLine(EditorState& ed, const std::vector<std::string>& args) {
  const std::vector<std::string> names = CommandLineWords(args);
  std::string open = KeysForCommand(ed, CodeByte(CommandCode::Open), false);
  if (names.empty()) {
    StuffKeys(ed.input, open + "\r");
    return;
  }
  if (open.empty()) return;
  std::string keys;
  for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
    const std::string& name = names[i];
    keys += open + name + "\r";
    if (name.find_first_of("?*") != std::string::npos) {
      keys = open + "\r";
      break;
    }
  }
  if (keys.size() > 255) keys.resize(255);
  StuffKeys(ed.input, keys);
}

// The abort key taken between two commands (while stuffed keys are pending)
// has dropped the keys still to come. A sequence begun with those keys goes
// too, and nothing of the abort is left for the next command.
void EndAbortBetweenCommands(EditorState& ed) {
  if (!ed.input.AbortRequested) return;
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

// The notice a command left, once it is over; the notice of an earlier
// rescue the first time the editor is idle with nothing on the prompt line.
void ShowNotices(EditorState& ed, bool idle) {
  if (!ed.Notice.empty()) {
    PromptMessage(ed.screen, ed.Notice);
    ed.Notice.clear();
  } else if (idle && !ed.RescueNoticeTaken && PromptLineFree(ed.screen)) {
    ed.RescueNoticeTaken = true;
    std::string notice = TakeRescueNotice(ed);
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
  if (!OpenStartUpWindow(ed)) return false;
  ConvertCommandLine(ed, args);
  return true;
}

bool MainLoopStep(EditorState& ed) {
  if (EndOnTermination(ed)) return false;
  bool keyWaiting = PollKeyboard(ed.input);
  EndAbortBetweenCommands(ed);
  if (keyWaiting) {
    HandleKey(ed);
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
