// The coded message texts and the error box.
#pragma once

#include <cstdint>
#include <string>

#include "input/Input.h"

namespace pellomar {

// The codes of the message texts. A file operation's result code is the code
// of its message.
enum class MessageCode : uint16_t {
  None = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  FileAccessDenied = 5,
  TypeaheadOverflow = 21,
  WindowSizeTooSmall = 22,
  NoBlockDefined = 26,
  InvalidMarkerNumber = 28,
  MarkerNotSet = 29,
  MarkerNotViewable = 30,
  CannotReadDevice = 34,
  InsufficientMemory = 35,
  InvalidInteger = 36,
  CommandAborted = 37,
  NotFound = 38,
  LineTooLong = 41,
  ExtensionWildcards = 49,
  OnlyOneWindow = 56,
  DiskReadError = 100,
  DiskWriteError = 101,
  CannotCreateBackup = 104,
  WindowTooSmallToDivide = 120,
  InvalidDirectory = 122,
  CannotCreateWindow = 127,
  DeviceNotReady = 128,
  UnexpectedEndOfFile = 153,
  DiskWriteErrorOccurred = 240,
  FileCreationError = 241,
  NewFile = 301,
  PressEsc = 305,
  SaveModifiedQuestion = 306,
  WriteBlockPrompt = 310,
  GoToColumnPrompt = 311,
  GoToLinePrompt = 312,
  DirectoryPrompt = 317,
  SearchOptionsPrompt = 318,
  OverwriteQuestion = 319,
  OpenPrompt = 320,
  ReadFilePrompt = 321,
  SearchForPrompt = 323,
  Reading = 325,
  Searching = 326,
  Working = 327,
  BytesFree = 328,
  ReplaceAnswers = 329,
  ReplaceOptionsPrompt = 337,
  ReplaceWithPrompt = 338,
  ReplaceQuestion = 339,
  VersionNotice = 343,
  ResizeHelp = 355,
  UndoLimitPrompt = 361,
  ExtensionPrompt = 377,
  WriteToPrompt = 386,
  // The editor's own, beyond those of the table above.
  RescuedTextIn = 400,
  RescuedTextsIn = 401,
  NotWholeFile = 402,
  SaveNotWholeQuestion = 403,
  ChangedOnDiskQuestion = 404,
  TerminalTooSmall = 420,
  FilesNotOpened = 421,
  FileNameTooLong = 422,
  FileNameNotShown = 423,
  FileNameControl = 424,
  ReadOnlyFile = 430,
  SaveCutShortIn = 431,
  ClipboardCopied = 440,
  ClipboardNotCopied = 441,
  RescuedListedBy = 442,
  KeyListTitle = 443,
  InvalidExpression = 450,
  ExpressionOnlyEmpty = 451,
  ExpressionTooComplex = 452,
  Utf8TextNotice = 460,
  PcTextNotice = 461,
  NoPcCharacter = 462,
  CharactersReplaced = 463,
  NothingToUndo = 470,
  NothingToRedo = 471,
  ChangeNotUndoable = 472,
  LineTooLongForPc = 480,
};

// The message's text followed by one blank; " Message N" for a code that has
// no text.
std::string MessageText(MessageCode code);
// The error box: the message, "-" and " Press <Esc> to continue" on the prompt
// line, then a wait for Esc. Drops the keys typed ahead, before and after.
void ReportError(Input& in, MessageCode code);
// The same with a detail after the message's text (and its blank): the
// library's reason for a faulty regular expression, for one. The hint to
// press Esc is left out when the detail leaves it no room on the line.
void ReportError(Input& in, MessageCode code, const std::string& detail);

// The notice that UTF-8 text became the PC characters pc (PcTextFromUtf8)
// with "?" for some of its characters: how many; empty when none did.
std::string CharactersReplacedNotice(const std::string& utf8, const std::string& pc);
// The same for so many characters that became "?".
std::string CharactersReplacedNotice(int64_t replaced);

// The message of a refusal of the text store.
MessageCode RefusalMessage(Refusal refusal);
// The error box for the store's last refusal, which is taken; false (and no
// box) when there is none.
bool ReportRefusal(Input& in, TextStore& store);

}  // namespace pellomar
