/*
 * Turns message codes into text and shows errors in a box that waits for Esc. The texts in
 * kMessages are packed at compile time into one byte table, which MessageText searches from the
 * front. ReportError builds its line from that text, drops the keys waiting in the buffer and sets
 * ErrorShown for the command that runs; ReportRefusal leads a refusal of the text store into the
 * same box. CharactersReplacedNotice only returns a text and shows nothing.
 */
#include "input/Messages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "input/Keyboard.h"
#include "input/Prompt.h"
#include "screen/PromptRow.h"

namespace pellomar {

namespace {

// One message before packing. Its code must not be 0, since that value ends the packed table.
struct Message {
  MessageCode code;
  std::string_view text;
};

// The leading blanks belong to the text as shown; the trailing one is added by MessageText. The
// order of the entries is free, but of two with the same code only the first would be found.
constexpr Message kMessages[] = {
    {MessageCode::FileNotFound, " File not found"},
    {MessageCode::PathNotFound, " Path not found"},
    {MessageCode::FileAccessDenied, " File access denied"},
    {MessageCode::TypeaheadOverflow, "  Typeahead buffer overflow"},
    {MessageCode::WindowSizeTooSmall, "  Window size too small"},
    {MessageCode::NoBlockDefined, "  No block is defined"},
    {MessageCode::InvalidMarkerNumber, "  Invalid marker number"},
    {MessageCode::MarkerNotSet, "  Marker has not been set"},
    {MessageCode::MarkerNotViewable, "  Marker is not in a viewable window"},
    {MessageCode::CannotReadDevice, "  Cannot read from a device"},
    {MessageCode::InsufficientMemory, "  Insufficient memory"},
    {MessageCode::InvalidInteger, "  Invalid integer"},
    {MessageCode::CommandAborted, "  Command aborted"},
    {MessageCode::NotFound, "  Not found"},
    {MessageCode::LineTooLong, "  Line too long"},
    {MessageCode::ExtensionWildcards, "  Default extension may not contain wildcards"},
    {MessageCode::OnlyOneWindow, "  You only have one window open!"},
    {MessageCode::DiskReadError, " Disk read error"},
    {MessageCode::DiskWriteError, " Disk write error"},
    {MessageCode::CannotCreateBackup, "  Unable to create .BAK file"},
    {MessageCode::WindowTooSmallToDivide, "  Window is too small to divide"},
    {MessageCode::InvalidDirectory, "  Invalid directory path"},
    {MessageCode::CannotCreateWindow, "  Cannot create another window now"},
    {MessageCode::DeviceNotReady, "  DOS critical error - Device not ready"},
    {MessageCode::UnexpectedEndOfFile, "  !Unexpected end of file"},
    {MessageCode::DiskWriteErrorOccurred, "  !Disk write error occurred"},
    {MessageCode::FileCreationError, "  !File creation error or directory full"},
    {MessageCode::NewFile, " New File"},
    {MessageCode::PressEsc, " Press <Esc> to continue"},
    {MessageCode::SaveModifiedQuestion, " File modified. Save it? (Y/N)"},
    {MessageCode::WriteBlockPrompt, " Filename to Write to:"},
    {MessageCode::GoToColumnPrompt, " Go to Column number:"},
    {MessageCode::GoToLinePrompt, " Go to Line number:"},
    {MessageCode::DirectoryPrompt, " New Drive or Pathname:"},
    {MessageCode::SearchOptionsPrompt, " Options (UBWL):"},
    {MessageCode::OverwriteQuestion, " Overwrite file? (Y/N)"},
    {MessageCode::OpenPrompt, " Pathname of file:"},
    {MessageCode::ReadFilePrompt, " Read file:"},
    {MessageCode::SearchForPrompt, " Search for:"},
    {MessageCode::Reading, " Reading"},
    {MessageCode::Searching, " Searching"},
    {MessageCode::Working, " Working"},
    {MessageCode::BytesFree, " RAM bytes free"},
    {MessageCode::ReplaceAnswers, " <Y/N/A/Q>:"},
    {MessageCode::ReplaceOptionsPrompt, " Options (UWBGLN):"},
    {MessageCode::ReplaceWithPrompt, " Replace with:"},
    {MessageCode::ReplaceQuestion, " Replace?"},
    {MessageCode::VersionNotice, " Tavrino Version"},
    {MessageCode::ResizeHelp, " Use \x18\x19 to resize window, <Enter> to accept"},
    {MessageCode::UndoLimitPrompt, " Undo limit:"},
    {MessageCode::ExtensionPrompt, " 3 Character Extension:"},
    {MessageCode::WriteToPrompt, " File Name to Write to:"},
    {MessageCode::RescuedTextIn, " rescued text in"},
    {MessageCode::RescuedTextsIn, " rescued texts in"},
    {MessageCode::NotWholeFile, " Text is not the whole file"},
    {MessageCode::SaveNotWholeQuestion, " Text is not the whole file. Save anyway? (Y/N)"},
    {MessageCode::ChangedOnDiskQuestion, " File changed on disk since read. Overwrite? (Y/N)"},
    {MessageCode::TerminalTooSmall, " Please enlarge the terminal to"},
    {MessageCode::FilesNotOpened, "  Only three files can be opened; the others were not"},
    {MessageCode::FileNameTooLong, "  File name too long"},
    {MessageCode::FileNameNotShown, "  File name has a character that cannot be shown"},
    {MessageCode::FileNameControl, "  File name contains a control character"},
    {MessageCode::ReadOnlyFile, " File is read-only"},
    {MessageCode::SaveCutShortIn, " Save cut short, whole text in"},
    {MessageCode::NothingToUndo, "  Nothing to undo"},
    {MessageCode::NothingToRedo, "  Nothing to redo"},
    {MessageCode::ChangeNotUndoable, "  Change too large to be undone"},
    {MessageCode::LineTooLongForPc, " Line too long for a PC text"},
    {MessageCode::ClipboardCopied, " Copied to the clipboard:"},
    {MessageCode::ClipboardNotCopied, " Not copied to the clipboard:"},
    {MessageCode::RescuedListedBy, "; pellomar --rescued lists them"},
    {MessageCode::KeyListTitle, "Key list - Esc closes it"},
    {MessageCode::InvalidExpression, "  Invalid expression at column"},
    {MessageCode::ExpressionOnlyEmpty, "  Expression matches only empty text"},
    {MessageCode::ExpressionTooComplex, "  Expression too complex for a line; search stopped"},
    {MessageCode::Utf8TextNotice, " UTF-8 text"},
    {MessageCode::PcTextNotice, " PC text"},
    {MessageCode::NoPcCharacter, " Character not in the PC character set"},
    {MessageCode::CharactersReplaced, " characters without a PC character became ?"},
};

// Has to count exactly what BuildTable writes: two bytes of code, one of length, then the text. "
// New File" has 9 characters and so takes 12 bytes. A size too small would not compile, as the
// table is filled in a constant expression.
constexpr std::size_t TableSize() {
  std::size_t size = 2;  // the closing code 0
  for (const Message& m : kMessages) size += 3 + m.text.size();
  return size;
}

// The message table as it lies in the program image: per entry the code
// (little-endian), the length of the text and the text; a code 0 ends it.
constexpr std::array<uint8_t, TableSize()> BuildTable() {
  // The array starts out as zeros, and the loop stops two bytes before its end: those two are the
  // closing code.
  std::array<uint8_t, TableSize()> table{};
  std::size_t at = 0;
  for (const Message& m : kMessages) {
    const auto code = static_cast<uint16_t>(m.code);
    // Low byte first, as MessageText puts it together again: a code of 300 is stored as 2Ch 01h
    // and read back as 44 + 256.
    table[at++] = static_cast<uint8_t>(code & 0xFF);
    table[at++] = static_cast<uint8_t>(code >> 8);
    // The length has one byte, so a text may have at most 255 characters. One of 256 would be
    // stored with length 0, and the search would then take its characters for further entries.
    table[at++] = static_cast<uint8_t>(m.text.size());
    for (char c : m.text) table[at++] = static_cast<uint8_t>(c);
  }
  return table;
}

constexpr auto kMessageTable = BuildTable();

}  // namespace

// Steps from entry to entry by 3 plus the length of the text, so a wrong length would spoil every
// entry after it. The text comes back with one blank added, so that callers can append a name or a
// number directly: NewFile gives " New File ".
std::string MessageText(MessageCode message) {
  const auto code = static_cast<int>(message);
  std::size_t at = 0;
  while (at + 1 < kMessageTable.size()) {
    int entry = kMessageTable[at] | (kMessageTable[at + 1] << 8);
    if (entry == 0) break;
    std::size_t length = kMessageTable[at + 2];
    if (entry == code) {
      return std::string(reinterpret_cast<const char*>(&kMessageTable[at + 3]), length) + " ";
    }
    at += 3 + length;
  }
  // A code without an entry is shown by its number, so a message left out of the table can still
  // be traced: 300 would give " Message 300 ".
  return " Message " + std::to_string(code) + " ";
}

void ReportError(Input& in, MessageCode code) {
  ReportError(in, code, "");
}

// Shows the box and returns once it is answered. Keys typed ahead are dropped first, so that none
// of them answers the box unseen. StuffedKeyCount goes to 0 with them, because it counts keys in
// that same buffer; StuffKeys relies on this when a key no longer fits. ErrorShown is set here and
// not cleared again.
void ReportError(Input& in, MessageCode code, const std::string& detail) {
  DiscardTypeahead(in);
  in.StuffedKeyCount = 0;
  in.ErrorShown = true;
  std::string text = MessageText(code);
  const std::string hint = "-" + MessageText(MessageCode::PressEsc);
  if (!detail.empty()) text += detail + " ";
  // A detail that leaves no room for the hint to press Esc keeps its room:
  // the box waits for Esc all the same.
  const auto width = static_cast<std::size_t>(in.screen.video.ScreenColumns);
  // The one column allowed beyond the width is for the blank that ends the hint, so nothing
  // readable is lost. The hint has 26 characters: on 80 columns a text with its detail may have up
  // to 55. A message without a detail gets the hint at any width.
  if (detail.empty() || text.size() + hint.size() <= width + 1) text += hint;
  // 27 is the code of Esc, the one answer offered.
  AskChoice(in, text, {27});
  // Keys that came in behind the Esc are dropped too, so that they do not run as commands once the
  // box is gone.
  DiscardTypeahead(in);
  in.screen.CursorPending = true;
  ClearPrompt(in.screen);
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when a
// Refusal is added. None leaves the switch and gives MessageCode::None, for which ReportRefusal
// shows no box.
MessageCode RefusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::LineTooLong:
      return MessageCode::LineTooLong;
    case Refusal::NoMemory:
      return MessageCode::InsufficientMemory;
    case Refusal::WindowTooSmall:
      return MessageCode::WindowSizeTooSmall;
    case Refusal::NoMoreWindows:
      return MessageCode::CannotCreateWindow;
    case Refusal::PositionNotSet:
      return MessageCode::MarkerNotSet;
    case Refusal::PositionNotShown:
      return MessageCode::MarkerNotViewable;
    case Refusal::None:
      break;
  }
  return MessageCode::None;
}

// True means that the box has been shown and ErrorShown is set; false means that there was nothing
// to report.
bool ReportRefusal(Input& in, TextStore& store) {
  Refusal refusal = TakeRefusal(store);
  if (refusal == Refusal::None) return false;
  ReportError(in, RefusalMessage(refusal));
  return true;
}

// Compares the question marks after the conversion with those before it, so the ones the user
// typed do not count: 4 in pc and 1 in utf8 make 3 replaced. Counting bytes works for UTF-8, where
// no byte of a longer character equals a question mark. It holds only if both strings are the same
// text.
std::string CharactersReplacedNotice(const std::string& utf8, const std::string& pc) {
  const auto marks = [](const std::string& s) { return std::count(s.begin(), s.end(), '?'); };
  return CharactersReplacedNotice(marks(pc) - marks(utf8));
}

// Zero or a negative count gives an empty string, so a caller can tell that there is nothing to
// say. The blank after the number comes from the message itself: 3 gives " 3 characters without a
// PC character became ? ".
std::string CharactersReplacedNotice(int64_t replaced) {
  if (replaced <= 0) return std::string();
  return " " + std::to_string(replaced) + MessageText(MessageCode::CharactersReplaced);
}

}  // namespace pellomar
