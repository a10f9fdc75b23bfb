#include "input/Messages.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "input/Keyboard.h"
#include "input/Prompt.h"
#include "screen/PromptRow.h"

namespace pellomar {

namespace {

struct Message {
  int code;
  std::string_view text;
};

constexpr Message kMessages[] = {
    {2, " File not found"},
    {3, " Path not found"},
    {5, " File access denied"},
    {21, "  Typeahead buffer overflow"},
    {22, "  Window size too small"},
    {26, "  No block is defined"},
    {28, "  Invalid marker number"},
    {29, "  Marker has not been set"},
    {30, "  Marker is not in a viewable window"},
    {34, "  Cannot read from a device"},
    {35, "  Insufficient memory"},
    {36, "  Invalid integer"},
    {37, "  Command aborted"},
    {38, "  Not found"},
    {41, "  Line too long"},
    {49, "  Default extension may not contain wildcards"},
    {56, "  You only have one window open!"},
    {100, " Disk read error"},
    {101, " Disk write error"},
    {104, "  Unable to create .BAK file"},
    {120, "  Window is too small to divide"},
    {122, "  Invalid directory path"},
    {127, "  Cannot create another window now"},
    {128, "  DOS critical error - Device not ready"},
    {153, "  !Unexpected end of file"},
    {240, "  !Disk write error occurred"},
    {241, "  !File creation error or directory full"},
    {301, " New File"},
    {305, " Press <Esc> to continue"},
    {306, " File modified. Save it? (Y/N)"},
    {310, " Filename to Write to:"},
    {311, " Go to Column number:"},
    {312, " Go to Line number:"},
    {317, " New Drive or Pathname:"},
    {318, " Options (UBWL):"},
    {319, " Overwrite file? (Y/N)"},
    {320, " Pathname of file:"},
    {321, " Read file:"},
    {323, " Search for:"},
    {325, " Reading"},
    {326, " Searching"},
    {327, " Working"},
    {328, " RAM bytes free"},
    {329, " <Y/N/A/Q>:"},
    {337, " Options (UWBGLN):"},
    {338, " Replace with:"},
    {339, " Replace?"},
    {343, " Tavrino Version"},
    {355, " Use \x18\x19 to resize window, <Enter> to accept"},
    {361, " Undo limit:"},
    {377, " 3 Character Extension:"},
    {386, " File Name to Write to:"},
};

constexpr std::size_t TableSize() {
  std::size_t size = 2;  // the closing code 0
  for (const Message& m : kMessages) size += 3 + m.text.size();
  return size;
}

// The message table as it lies in the program image: per entry the code
// (little-endian), the length of the text and the text; a code 0 ends it.
constexpr std::array<uint8_t, TableSize()> BuildTable() {
  std::array<uint8_t, TableSize()> table{};
  std::size_t at = 0;
  for (const Message& m : kMessages) {
    table[at++] = static_cast<uint8_t>(m.code & 0xFF);
    table[at++] = static_cast<uint8_t>(m.code >> 8);
    table[at++] = static_cast<uint8_t>(m.text.size());
    for (char c : m.text) table[at++] = static_cast<uint8_t>(c);
  }
  return table;
}

constexpr auto kMessageTable = BuildTable();

}  // namespace

std::string MessageText(int code) {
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
  return " Message " + std::to_string(code) + " ";
}

void ReportError(Input& in, int code) {
  DiscardTypeahead(in);
  in.StuffedKeyCount = 0;
  in.ErrorShown = true;
  std::string text = MessageText(code) + "-" + MessageText(305);
  AskChoice(in, text, {27});
  DiscardTypeahead(in);
  in.screen.CursorPending = true;
  ClearPrompt(in.screen);
}

int RefusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::LineTooLong:
      return 41;
    case Refusal::NoMemory:
      return 35;
    case Refusal::WindowTooSmall:
      return 22;
    case Refusal::NoMoreWindows:
      return 127;
    case Refusal::PositionNotSet:
      return 29;
    case Refusal::PositionNotShown:
      return 30;
    case Refusal::None:
      break;
  }
  return 0;
}

bool ReportRefusal(Input& in, TextStore& store) {
  Refusal refusal = TakeRefusal(store);
  if (refusal == Refusal::None) return false;
  ReportError(in, RefusalMessage(refusal));
  return true;
}

}  // namespace pellomar
