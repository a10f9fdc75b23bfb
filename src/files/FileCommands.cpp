#include "files/FileCommands.h"

#include "input/Messages.h"
#include "input/Prompt.h"
#include "screen/Display.h"
#include "text/LineStorage.h"
#include "text/Windows.h"

namespace pellomar {

namespace {
const std::string kNoName = "NONAME";

// The window, on a new empty text, takes the name; the file itself is read
// once file reading exists, until then every named file opens as a new one.
void OpenFileInWindow(EditorState& ed, std::string name) {
  if (ed.AbortRequested) {
    ed.ErrorShown = true;
    return;
  }
  if (name.empty()) name = kNoName;
  ed.CurrentWindow->fileName = name;
  ClearPrompt(ed);
  AppendPrompt(ed, MessageText(301));
  ed.CurrentWindow->modified = false;
  ed.RedisplayInterruptible = false;
  RedrawAllWindows(ed);
  Pause(ed, 1500);
  ClearPrompt(ed);
  ed.RedrawNeeded = true;
  ed.CursorPending = true;
}
}  // namespace

std::string FileNamePart(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void CloseCurrentWindow(EditorState& ed) {
  if (ed.WindowCount > 1) {
    PreviousWindow(ed);
    // The window after the new current one is the one being closed.
    bool closingFirst = ed.CurrentWindow->next == ed.FirstWindow;
    CloseWindow(ed, closingFirst ? 1 : WindowNumber(ed) + 1);
  } else {
    ed.QuitRequested = true;
  }
  if (ed.WindowCount > 0) --ed.WindowCount;
}

bool AskSaveModified(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  if (!w->modified) return true;
  if (TextShared(ed, w)) {
    for (EditWindow* other = w->next; other != w; other = other->next) {
      if (other->textId == w->textId) other->modified = true;
    }
    return true;
  }
  bool yes = AskYesNo(ed, " " + FileNamePart(w->fileName) + MessageText(306));
  if (ed.AbortRequested) return false;
  // Saving comes with file writing; until then a yes keeps the window open
  // rather than lose the text.
  return !yes;
}

void CloseCommand(EditorState& ed) {
  if (ed.WindowCount >= 1 && !AskSaveModified(ed)) return;
  ShowWorking(ed);
  CloseCurrentWindow(ed);
}

void OpenCommand(EditorState& ed) {
  if (ed.WindowCount >= 6) {
    ReportError(ed, 127);
    return;
  }
  int splitNumber = 0;
  if (ed.WindowCount > 0) {
    splitNumber = WindowToSplit(ed);
    SplitWindow(ed, splitNumber);
    if (ed.ErrorShown) return;
    MakeCurrent(ed, splitNumber + 1);
  }
  std::string name = ed.LastOpenName;
  InputLine(ed, MessageText(320), 66, name);
  if (!ed.AbortRequested) ed.LastOpenName = name;
  OpenFileInWindow(ed, name);
  if (ed.ErrorShown) {
    if (ed.WindowCount > 0) {
      MakeCurrent(ed, splitNumber);
      CloseWindow(ed, splitNumber + 1);
    } else {
      ed.QuitRequested = true;
    }
  } else {
    ++ed.WindowCount;
  }
}

}  // namespace pellomar
