#include "files/FileCommands.h"

#include <algorithm>

#include "files/IoStatus.h"
#include "files/Places.h"
#include "files/TextReader.h"
#include "files/TextWriter.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "platform/FileServices.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr int MaxWindows = 6;
constexpr int NewFilePause = 1500;
constexpr std::size_t MaxDefaultExtension = 3;
constexpr std::size_t PromptWidth = 80;

std::string AskName(EditorState& ed, MessageCode prompt, std::string& remembered) {
  return AskFileName(ed, MessageText(prompt), ed.settings.defaultExtension, false, remembered);
}

// Whether a file could be made under name: a file is made beside it and
// removed again, so that nothing is left on disk and no file is touched.
bool CanCreate(EditorState& ed, const std::string& name) {
  FileServices& files = *ed.files;
  std::string target = files.ResolveLinks(name);
  if (IoStatus(ed) != 0) return false;
  std::string temp;
  FileHandle file = files.CreateTemporary(target, -1, temp);
  if (IoStatus(ed) != 0) return false;
  files.Close(file);
  files.Erase(temp);
  IoStatus(ed);
  return true;
}

// " NAME File modified. Save it? (Y/N) ". A name part too long for the
// prompt line is shown by its end, so that the question itself is always
// seen whole.
std::string SaveQuestionText(EditorState& ed, const std::string& fileName) {
  std::string question = MessageText(MessageCode::SaveModifiedQuestion);
  std::string part = ShownFileName(ed.screen, FileNamePart(fileName));
  std::size_t room = PromptWidth - 1 - question.size();
  if (part.size() > room) part.erase(0, part.size() - room);
  return " " + part + question;
}

void ShowNewFile(EditorState& ed) {
  ClearPrompt(ed.screen);
  AppendPrompt(ed.screen, MessageText(MessageCode::NewFile));
  ed.text.CurrentWindow->modified = false;
  ChangesSaved(ed.text, ed.text.CurrentWindow->textId);
  TakeNewTextLineEnds(ed, ed.text.CurrentWindow);
  ed.text.CurrentWindow->charSet = ed.ForcedCharSet.value_or(ed.text.NewTextCharSet);
  ed.screen.RedisplayInterruptible = false;
  RedrawAllWindows(ed.screen);
  Pause(ed.input, NewFilePause);
}

// Before a text is written over its own file: a text that is not the whole
// file, and a file that another program changed since the text was read or
// saved, are saved only when the user says so. False when the answer was
// not yes; nothing is written then.
bool MaySaveOverItsFile(EditorState& ed, const std::string& name) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->partialText && !AskYesNo(ed.input, MessageText(MessageCode::SaveNotWholeQuestion))) {
    return false;
  }
  if (name == NoFileName || ed.files == nullptr) return true;
  FileFacts now = ed.files->Facts(name);
  IoStatus(ed);
  // A file that is gone, or a device, has nothing to lose.
  if (!now.identity.exists || now.device || now.identity == w->fileIdentity) return true;
  return AskYesNo(ed.input, MessageText(MessageCode::ChangedOnDiskQuestion));
}

void NoticeNotWholeFile(EditorState& ed) {
  ed.Notice = MessageText(MessageCode::NotWholeFile);
}

// The text standard input gave, in the new window: a text of no file, new
// and modified, so that closing it asks and a save asks for a name.
void OpenStandardInput(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  w->fileName = NoFileName;
  ed.screen.RedisplayInterruptible = false;
  RedrawAllWindows(ed.screen);
  const bool whole = ReadBytesIntoText(ed, ed.StandardInputText) && !ed.StandardInputCut;
  std::string().swap(ed.StandardInputText);
  w->partialText = !whole;
  w->modified = true;
  ChangesNeverSaved(ed.text, w->textId);
  if (!whole && !ed.input.ErrorShown) NoticeNotWholeFile(ed);
}

}  // namespace

void OpenFileInWindow(EditorState& ed, const std::string& typed, bool restorePlace) {
  if (ed.input.AbortRequested) {
    ed.input.ErrorShown = true;
    return;
  }
  EditWindow* w = ed.text.CurrentWindow;
  std::string name = typed.empty() ? NoFileName : typed;
  bool named = name != NoFileName;
  if (named && IsDevice(ed, name)) {
    ReportError(ed.input, MessageCode::CannotReadDevice);
    return;
  }
  if (named) {
    for (EditWindow* other = w->next; other != nullptr && other != w; other = other->next) {
      if (other->fileName == name) {
        ShareText(ed, other);
        if (other->partialText) NoticeNotWholeFile(ed);
        ClearPrompt(ed.screen);
        ed.screen.RedrawNeeded = true;
        ed.screen.CursorPending = true;
        return;
      }
    }
  }
  uint16_t status = 1;
  bool readOnly = false;
  if (named && ed.files != nullptr) {
    // A text is opened to be written back; a file that may be read but not
    // written opens all the same, and says so.
    FileHandle file = ed.files->Open(name);
    status = IoStatus(ed);
    if (status == IoAccessDenied) {
      file = ed.files->OpenForReading(name);
      status = IoStatus(ed);
      readOnly = status == 0;
    }
    if ((status >> 8) != 0) {
      ReportError(ed.input, MessageCode::DeviceNotReady);
      return;
    }
    if (status == 0) {
      ed.files->Close(file);
      IoStatus(ed);
    }
  }
  w->fileName = name;
  if (status == 0) {
    ed.screen.RedisplayInterruptible = false;
    RedrawAllWindows(ed.screen);
    if (!ReadFileIntoText(ed, name, false) && !ed.input.ErrorShown) NoticeNotWholeFile(ed);
    if (restorePlace && !ed.input.ErrorShown) RestorePlace(ed);
    if (readOnly && ed.Notice.empty() && !ed.input.ErrorShown) {
      ed.Notice = MessageText(MessageCode::ReadOnlyFile);
    }
  } else {
    // Only a name that is not there yet is a new file; one that is there but
    // cannot be read and written is refused, and never made anew.
    bool missing = status == IoFileNotFound || status == IoPathNotFound;
    if (named && (!missing || !CanCreate(ed, name))) {
      ReportError(ed.input, MessageCode::FileAccessDenied);
      return;
    }
    ShowNewFile(ed);
  }
  ClearPrompt(ed.screen);
  ed.screen.RedrawNeeded = true;
  ed.screen.CursorPending = true;
}

void ShareText(EditorState& ed, EditWindow* source) {
  EditWindow* w = ed.text.CurrentWindow;
  if (!TextShared(ed.text, w)) FreeText(ed.text, w);
  w->textId = source->textId;
  w->fileName = source->fileName;
  w->modified = source->modified;
  w->lfLineEnds = source->lfLineEnds;
  w->charSet = source->charSet;
  w->lfFinalLineEnd = source->lfFinalLineEnd;
  w->fileIdentity = source->fileIdentity;
  w->partialText = source->partialText;
  w->topLine = source->topLine;
  w->curLine = source->topLine;
  w->lineNumber = source->lineNumber == 0 ? 0 : source->lineNumber - (source->cursorRow - 1);
  w->cursorRow = 1;
  w->cursorCol = 1;
}

bool MakeWindowForText(EditorState& ed, int& splitNumber) {
  if (ed.text.WindowCount >= MaxWindows) {
    ReportError(ed.input, MessageCode::CannotCreateWindow);
    return false;
  }
  splitNumber = 0;
  if (ed.text.WindowCount > 0) {
    splitNumber = WindowToSplit(ed.text);
    if (!SplitWindow(ed.text, splitNumber)) {
      ReportRefusal(ed.input, ed.text);
      return false;
    }
    MakeCurrent(ed.text, splitNumber + 1);
  }
  return true;
}

void OpenCommand(EditorState& ed) {
  // An open command the start-up stuffed takes the next file of the command
  // line instead of asking.
  const bool startFile = ed.input.LastKeyStuffed && !ed.StartFiles.empty();
  StartFile given;
  if (startFile) {
    given = ed.StartFiles.front();
    ed.StartFiles.pop_front();
  }
  int splitNumber = 0;
  if (!MakeWindowForText(ed, splitNumber)) {
    ed.StartFiles.clear();
    return;
  }
  if (startFile) ed.ForcedCharSet = given.charSet;
  // A position given on the command line wins over the place remembered.
  const bool positioned = startFile && given.line > 0;
  if (startFile && given.standardInput) {
    OpenStandardInput(ed);
  } else {
    std::string name = startFile ? GivenFileName(ed, given.name, ed.settings.defaultExtension,
                                                 false, ed.LastOpenName)
                                 : AskName(ed, MessageCode::OpenPrompt, ed.LastOpenName);
    OpenFileInWindow(ed, name, !positioned);
  }
  ed.ForcedCharSet.reset();
  if (ed.input.ErrorShown) {
    // The error box dropped the keys of the files after it: they are not
    // opened either.
    ed.StartFiles.clear();
    if (ed.text.WindowCount > 0) {
      MakeCurrent(ed.text, splitNumber);
      CloseWindow(ed.text, splitNumber + 1);
    } else {
      ed.QuitRequested = true;
      ed.ExitStatus = 1;
    }
  } else {
    ++ed.text.WindowCount;
    if (positioned) {
      GoToLine(ed.text, given.line);
      SetCursorColumn(ed.text, std::min(given.col, MaxLineCells));
    }
  }
}

void ReadFileCommand(EditorState& ed) {
  std::string name = AskName(ed, MessageCode::ReadFilePrompt, ed.LastReadName);
  if (!ReadFileIntoText(ed, name, true)) {
    // The count of characters that became "?" follows, when there is one.
    const std::string replaced = ed.Notice;
    NoticeNotWholeFile(ed);
    ed.Notice += replaced;
  }
}

void SaveCommand(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  int col = w->cursorCol;
  bool saved = false;
  if (w->fileName == NoFileName) {
    WriteToCommand(ed);
  } else if (MaySaveOverItsFile(ed, w->fileName)) {
    WriteText(ed, w->fileName, false);
    saved = !ed.input.ErrorShown && !ed.input.AbortRequested && !w->modified;
  }
  if (ed.text.CurrentWindow == w) {
    w->curLine = line;
    w->cursorCol = col;
    if (saved) RememberPlace(ed, w);
  }
}

void WriteToCommand(EditorState& ed) {
  std::string remembered;  // the field starts empty every time
  std::string name = AskName(ed, MessageCode::WriteToPrompt, remembered);
  if (ed.input.AbortRequested || name.empty()) return;
  if (FileExists(ed, name) && !AskYesNo(ed.input, MessageText(MessageCode::OverwriteQuestion)))
    return;
  // Another name needs no more questions; the text's own name does.
  if (name == ed.text.CurrentWindow->fileName && !MaySaveOverItsFile(ed, name)) return;
  WriteText(ed, name, false);
  if (ed.input.ErrorShown) return;
  // Every window of the text takes the new name, however long.
  RenameText(ed.text, name);
  RememberPlace(ed, ed.text.CurrentWindow);
}

void SaveAndCloseCommand(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->fileName == NoFileName) {
    WriteToCommand(ed);
    if (ed.input.AbortRequested || w->fileName == NoFileName) return;
  } else {
    if (!MaySaveOverItsFile(ed, w->fileName)) return;
    WriteText(ed, w->fileName, w->next == w);
  }
  if (ed.input.ErrorShown) return;
  CloseCurrentWindow(ed);
}

void CloseCommand(EditorState& ed) {
  if (ed.text.WindowCount >= 1 && !AskSaveModified(ed)) return;
  ShowWorking(ed.input);
  CloseCurrentWindow(ed);
}

bool AskSaveModified(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (!w->modified) return true;
  if (TextShared(ed.text, w)) {
    for (EditWindow* other = w->next; other != w; other = other->next) {
      if (other->textId == w->textId) other->modified = true;
    }
    return true;
  }
  bool yes = AskYesNo(ed.input, SaveQuestionText(ed, w->fileName));
  if (ed.input.AbortRequested) return false;
  if (yes) {
    // Declining to write over the file keeps the window: the text is not
    // saved.
    if (!MaySaveOverItsFile(ed, w->fileName)) return false;
    WriteText(ed, w->fileName, false);
    if (ed.input.ErrorShown) return false;
  }
  return true;
}

void CloseCurrentWindow(EditorState& ed) {
  RememberPlace(ed, ed.text.CurrentWindow);
  if (ed.text.WindowCount > 1) {
    PreviousWindow(ed.text);
    // The window after the new current one is the one being closed.
    bool closingFirst = ed.text.CurrentWindow->next == ed.text.FirstWindow;
    CloseWindow(ed.text, closingFirst ? 1 : WindowNumber(ed.text) + 1);
  } else {
    ed.QuitRequested = true;
  }
  if (ed.text.WindowCount > 0) --ed.text.WindowCount;
}

void WriteBlockCommand(EditorState& ed) {
  if (!BlockDisplayable(ed.text)) {
    ReportError(ed.input, MessageCode::NoBlockDefined);
    return;
  }
  std::string name = AskName(ed, MessageCode::WriteBlockPrompt, ed.LastBlockName);
  if (ed.input.AbortRequested || name.empty()) return;
  bool exists = FileExists(ed, name);
  if (ed.input.ErrorShown) return;
  if (exists && !AskYesNo(ed.input, MessageText(MessageCode::OverwriteQuestion))) return;
  WriteBlock(ed, name);
}

void ChangeDirectoryCommand(EditorState& ed) {
  if (ed.files == nullptr) return;
  std::string field = ed.files->CurrentDirectory();
  IoStatus(ed);
  std::string name =
      AskFileName(ed, MessageText(MessageCode::DirectoryPrompt), std::string(), true, field);
  ChangeDirectory(ed, name);
}

void DefaultExtensionCommand(EditorState& ed) {
  for (;;) {
    std::string s = ed.settings.defaultExtension.substr(0, 4);
    InputLine(ed.input, MessageText(MessageCode::ExtensionPrompt), 6, s);
    if (ed.input.AbortRequested) return;
    if (s.find_first_of("?*") != std::string::npos) {
      ReportError(ed.input, MessageCode::ExtensionWildcards);
      continue;
    }
    if (!s.empty() && s.front() == '.') s.erase(0, 1);
    // Names keep their case, and so does the extension added to them.
    ed.settings.defaultExtension = s.substr(0, MaxDefaultExtension);
    return;
  }
}

}  // namespace pellomar
