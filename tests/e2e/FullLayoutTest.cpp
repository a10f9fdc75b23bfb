// build/pellomar-full in a real terminal: every entry of the full key layout
// reaches its command. One row an entry: the keys as pellomar-install lists
// them, what the screen (or a file) shows once the command ran, and the keys
// that set the scene before. The rows of a group run in one editor, in
// order; each row's scene is made by its own keys.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// Cells [first, last] of a row in the block colour, the cells beside them
// not; first 0: no cell of the row's first ten is.
struct BlockCells {
  int row = 0, first = 0, last = 0;
};

// Key notation for the scenes: tmux key names, 'text' typed as it stands,
// NAME*N for N times the key, and Clear, which empties the text by deleting
// it as a block.
struct Details {
  const char* opener = "";  // keys after the scene that open a prompt for the entry's keys
  const char* answer = "";  // keys after the entry's: what the command asks for
  // What shows then: text from (row, col) on, lines after the first on the
  // rows below (col 0: the text anywhere in the row).
  int row = 0, col = 1;
  const char* text = nullptr;
  int cursorCol = 0, cursorRow = 0;  // 0: not checked
  BlockCells block = {};
  const char* file = nullptr;  // in the editor's folder, and its contents
  const char* contents = nullptr;
  const char* after = "";  // keys that close what the command left open
};

struct Row {
  const char* group;
  const char* keys;  // as pellomar-install lists the entry
  int code;
  const char* before;  // the scene
  Details is;
};

constexpr const char* kMove = "move";        // over move.txt, never changed
constexpr const char* kEdit = "edit";        // editing, search, blocks, on an empty text
constexpr const char* kWindows = "windows";  // windows, files, settings, over a.txt

const std::string kEndMark = "\x1A";  // after the lines of a file

// clang-format off
const Row kRows[] = {
    // Cursor movement over the 60 lines "line NN alpha beta" of move.txt.
    {kMove, "Left", 0, "C-Home Down End", {.cursorCol = 18, .cursorRow = 4}},
    {kMove, "Ctrl-S", 0, "C-Home Down End", {.cursorCol = 18, .cursorRow = 4}},
    {kMove, "Right", 1, "C-Home Down", {.cursorCol = 2, .cursorRow = 4}},
    {kMove, "Ctrl-D", 1, "C-Home Down", {.cursorCol = 2, .cursorRow = 4}},
    {kMove, "Ctrl-Left", 2, "C-Home Down End", {.cursorCol = 15, .cursorRow = 4}},
    {kMove, "Ctrl-A", 2, "C-Home Down End", {.cursorCol = 15, .cursorRow = 4}},
    {kMove, "Ctrl-Right", 3, "C-Home Down", {.cursorCol = 6, .cursorRow = 4}},
    {kMove, "Ctrl-F", 3, "C-Home Down", {.cursorCol = 6, .cursorRow = 4}},
    {kMove, "Up", 4, "C-Home Down Down", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "Ctrl-E", 4, "C-Home Down Down", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "Down", 5, "C-Home", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "Ctrl-X", 5, "C-Home", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "Ctrl-PgDn", 7, "C-Home Down", {.row = 3, .text = "line 02", .cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-Z", 7, "C-Home Down", {.row = 3, .text = "line 02", .cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-PgUp", 6, "C-Home Down Down C-PgDn C-PgDn", {.row = 3, .text = "line 02", .cursorCol = 1, .cursorRow = 4}},
    {kMove, "Ctrl-W", 6, "C-Home Down Down C-PgDn C-PgDn", {.row = 3, .text = "line 02", .cursorCol = 1, .cursorRow = 4}},
    {kMove, "PgDn", 8, "C-Home", {.row = 23, .col = 64, .text = "Line 20 "}},
    {kMove, "Ctrl-C", 8, "C-Home", {.row = 23, .col = 64, .text = "Line 20 "}},
    {kMove, "PgUp", 9, "C-Home PgDn PgDn", {.row = 23, .col = 64, .text = "Line 20 "}},
    {kMove, "Ctrl-R", 9, "C-Home PgDn PgDn", {.row = 23, .col = 64, .text = "Line 20 "}},
    {kMove, "Ctrl-Home", 10, "C-Home PgDn Down", {.row = 3, .text = "line 01", .cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-Q R", 10, "C-Home PgDn Down", {.row = 3, .text = "line 01", .cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-End", 11, "C-Home", {.row = 23, .col = 64, .text = "Line 61 ", .cursorCol = 1, .cursorRow = 22}},
    {kMove, "Ctrl-Q C", 11, "C-Home", {.row = 23, .col = 64, .text = "Line 61 ", .cursorCol = 1, .cursorRow = 22}},
    {kMove, "Home", 12, "C-Home Down End", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "Ctrl-Q S", 12, "C-Home Down End", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "End", 13, "C-Home Down", {.cursorCol = 19, .cursorRow = 4}},
    {kMove, "Ctrl-Q D", 13, "C-Home Down", {.cursorCol = 19, .cursorRow = 4}},
    {kMove, "Ctrl-Q E", 14, "C-Home Down*3", {.cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-Q X", 15, "C-Home", {.row = 23, .col = 64, .text = "Line 20 ", .cursorCol = 1, .cursorRow = 22}},
    {kMove, "Ctrl-Q I", 18, "C-Home", {.answer = "'30' Enter", .row = 3, .text = "line 30", .cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-Q G", 19, "C-Home", {.answer = "'12' Enter", .cursorCol = 12, .cursorRow = 3}},
    {kMove, "Ctrl-Q P", 21, "C-Home Down End", {.cursorCol = 1, .cursorRow = 4}},
    // Marker n set on line n + 1 shows its digit there; then the jumps.
    {kMove, "Ctrl-K 0", 62, "C-Home", {.row = 3, .text = "0ine 01"}},
    {kMove, "Ctrl-K 1", 63, "C-Home Down", {.row = 4, .text = "1ine 02"}},
    {kMove, "Ctrl-K 2", 64, "C-Home Down*2", {.row = 5, .text = "2ine 03"}},
    {kMove, "Ctrl-K 3", 65, "C-Home Down*3", {.row = 6, .text = "3ine 04"}},
    {kMove, "Ctrl-K 4", 66, "C-Home Down*4", {.row = 7, .text = "4ine 05"}},
    {kMove, "Ctrl-K 5", 67, "C-Home Down*5", {.row = 8, .text = "5ine 06"}},
    {kMove, "Ctrl-K 6", 68, "C-Home Down*6", {.row = 9, .text = "6ine 07"}},
    {kMove, "Ctrl-K 7", 69, "C-Home Down*7", {.row = 10, .text = "7ine 08"}},
    {kMove, "Ctrl-K 8", 70, "C-Home Down*8", {.row = 11, .text = "8ine 09"}},
    {kMove, "Ctrl-K 9", 71, "C-Home Down*9", {.row = 12, .text = "9ine 10"}},
    {kMove, "Ctrl-Q 0", 72, "C-Home End", {.cursorCol = 1, .cursorRow = 3}},
    {kMove, "Ctrl-Q 1", 73, "C-Home End", {.cursorCol = 1, .cursorRow = 4}},
    {kMove, "Ctrl-Q 2", 74, "C-Home End", {.cursorCol = 1, .cursorRow = 5}},
    {kMove, "Ctrl-Q 3", 75, "C-Home End", {.cursorCol = 1, .cursorRow = 6}},
    {kMove, "Ctrl-Q 4", 76, "C-Home End", {.cursorCol = 1, .cursorRow = 7}},
    {kMove, "Ctrl-Q 5", 77, "C-Home End", {.cursorCol = 1, .cursorRow = 8}},
    {kMove, "Ctrl-Q 6", 78, "C-Home End", {.cursorCol = 1, .cursorRow = 9}},
    {kMove, "Ctrl-Q 7", 79, "C-Home End", {.cursorCol = 1, .cursorRow = 10}},
    {kMove, "Ctrl-Q 8", 80, "C-Home End", {.cursorCol = 1, .cursorRow = 11}},
    {kMove, "Ctrl-Q 9", 81, "C-Home End", {.cursorCol = 1, .cursorRow = 12}},
    {kMove, "Ctrl-O M", 61, "C-Home", {.row = 3, .text = "line 01\nline 02"}},

    // Editing, each row on a text of its own.
    {kEdit, "Tab", 24, "Clear 'ab cd' Enter", {.cursorCol = 4, .cursorRow = 4}},
    {kEdit, "Ctrl-P", 25, "Clear", {.answer = "C-y", .row = 3, .text = "Y"}},
    {kEdit, "Enter", 26, "Clear 'abcd' Left Left", {.row = 3, .text = "ab  \ncd"}},
    {kEdit, "Ctrl-N", 27, "Clear 'abcd' Left Left", {.row = 3, .text = "ab  \ncd", .cursorCol = 3, .cursorRow = 3}},
    {kEdit, "Del", 28, "Clear 'abcd' Home", {.row = 3, .text = "bcd "}},
    {kEdit, "Ctrl-G", 28, "Clear 'abcd' Home", {.row = 3, .text = "bcd "}},
    {kEdit, "Backspace", 29, "Clear 'abcd'", {.row = 3, .text = "abc "}},
    {kEdit, "Ctrl-Backspace", 29, "Clear 'abcd'", {.row = 3, .text = "abc "}},
    {kEdit, "Ctrl-T", 30, "Clear 'ab cd' Home", {.row = 3, .text = "cd   "}},
    {kEdit, "Ctrl-Q Y", 31, "Clear 'abcd' Left Left", {.row = 3, .text = "ab  "}},
    {kEdit, "Ctrl-Y", 32, "Clear 'ab' Enter 'cd' Up", {.row = 3, .text = "cd  \n    "}},
    {kEdit, "Alt-U", 22, "Clear 'ab' Enter 'cd' Up C-y", {.row = 3, .text = "ab  \ncd  "}},
    {kEdit, "Alt-Z", 202, "Clear 'ab' Enter 'cd'", {.row = 3, .text = "ab  \n    "}},
    {kEdit, "Alt-Y", 203, "Clear 'ab' Enter 'cd' M-z", {.row = 3, .text = "ab  \ncd  "}},
    {kEdit, "Ctrl-Q L", 23, "Clear 'ab' Enter 'cd' Up End 'xy'", {.row = 3, .text = "ab  \ncd  "}},
    {kEdit, "Ins", 106, "Clear 'abcd' Home", {.answer = "'X'", .row = 3, .text = "Xbcd ", .after = "IC"}},
    {kEdit, "Ctrl-V", 106, "Clear 'abcd' Home", {.answer = "'X'", .row = 3, .text = "Xbcd ", .after = "C-v"}},
    {kEdit, "Ctrl-O I", 107, "Clear '  ab'", {.answer = "Enter", .cursorCol = 1, .cursorRow = 4, .after = "C-o i"}},
    // Search and replace.
    {kEdit, "F9", 34, "Clear 'one cat two cat' Home", {.answer = "'cat' Enter Enter", .cursorCol = 8, .cursorRow = 3}},
    {kEdit, "Ctrl-Q F", 34, "Clear 'one cat two cat' Home", {.answer = "'cat' Enter Enter", .cursorCol = 8, .cursorRow = 3}},
    {kEdit, "Alt-F9", 37, "Clear 'one cat two cat' Home F9 'cat' Enter Enter", {.cursorCol = 16, .cursorRow = 3}},
    {kEdit, "Ctrl-L", 37, "Clear 'one cat two cat' Home F9 'cat' Enter Enter", {.cursorCol = 16, .cursorRow = 3}},
    {kEdit, "Ctrl-Q A", 35, "Clear 'one cat two cat' Home", {.answer = "'cat' Enter 'dog' Enter 'gn' Enter", .row = 3, .text = "one dog two dog"}},
    // The block: "bcd" of "abcdef" once both ends are marked.
    {kEdit, "F5", 52, "Clear 'abcdef' Home Right*4 M-F5 Home Right", {.block = {3, 2, 4}}},
    {kEdit, "Ctrl-K B", 52, "Clear 'abcdef' Home Right*4 M-F5 Home Right", {.block = {3, 2, 4}}},
    {kEdit, "Alt-F5", 53, "Clear 'abcdef' Home Right F5 Right*3", {.block = {3, 2, 4}}},
    {kEdit, "Ctrl-K K", 53, "Clear 'abcdef' Home Right F5 Right*3", {.block = {3, 2, 4}}},
    {kEdit, "Ctrl-Q B", 54, "Clear 'abcdef' Home Right F5 Right*3 M-F5 End", {.cursorCol = 2, .cursorRow = 3}},
    {kEdit, "Ctrl-Q K", 55, "Clear 'abcdef' Home Right F5 Right*3 M-F5 End", {.cursorCol = 5, .cursorRow = 3}},
    {kEdit, "F2", 56, "Clear 'abcdef' Home Right F5 Right*3 M-F5 End", {.row = 3, .text = "abcdefbcd "}},
    {kEdit, "Ctrl-K C", 56, "Clear 'abcdef' Home Right F5 Right*3 M-F5 End", {.row = 3, .text = "abcdefbcd "}},
    {kEdit, "Ctrl-K V", 57, "Clear 'abcdef' Home Right F5 Right*3 M-F5 End", {.row = 3, .text = "aefbcd "}},
    {kEdit, "F3", 58, "Clear 'abcdef' Home Right F5 Right*3 M-F5", {.row = 3, .text = "aef "}},
    {kEdit, "Ctrl-K Y", 58, "Clear 'abcdef' Home Right F5 Right*3 M-F5", {.row = 3, .text = "aef "}},
    {kEdit, "Ctrl-K H", 59, "Clear 'abcdef' Home Right F5 Right*3 M-F5", {.block = {3, 0, 0}, .after = "C-k h"}},
    {kEdit, "Ctrl-K T", 60, "Clear 'ab cde fg' Home Right*4", {.block = {3, 4, 6}}},
    {kEdit, "Ctrl-K W", 44, "Clear 'abcdef' Home Right F5 Right*3 M-F5", {.answer = "'block.txt' Enter", .file = "block.txt", .contents = "bcd"}},
    {kEdit, "Ctrl-K J", 204, "Clear 'abcdef' Home Right F5 Right*3 M-F5", {.row = 2, .text = " Copied to the clipboard: 1 line, 3 bytes, by "}},

    // Windows: a.txt alone, then b.txt below it.
    {kWindows, "Ctrl-O A", 46, "", {.answer = "'b.txt' Enter", .row = 14, .text = "beta", .cursorCol = 1, .cursorRow = 14}},
    {kWindows, "Ctrl-O N", 49, "", {.cursorCol = 1, .cursorRow = 3}},
    {kWindows, "Ctrl-O P", 153, "", {.cursorCol = 1, .cursorRow = 14}},
    {kWindows, "Ctrl-O R", 47, "", {.answer = "Up Enter", .row = 12, .col = 0, .text = "/a.txt "}},
    // Files, in the window on b.txt.
    {kWindows, "F6", 43, "'1'", {.file = "b.txt", .contents = "1beta\r\n\x1A"}},
    {kWindows, "Ctrl-K S", 43, "Home '2'", {.file = "b.txt", .contents = "21beta\r\n\x1A"}},
    {kWindows, "Ctrl-F6", 151, "Home '3'", {.answer = "'c.txt' Enter", .file = "c.txt", .contents = "321beta\r\n\x1A"}},
    {kWindows, "Alt-F6", 45, "Home '4'", {.row = 23, .col = 0, .text = "/a.txt ", .file = "c.txt", .contents = "4321beta\r\n\x1A"}},
    // b.txt opens where it was saved last (Ctrl-K S): Home first.
    {kWindows, "Ctrl-K D", 45, "C-o a 'b.txt' Enter Home '5'", {.row = 23, .col = 0, .text = "/a.txt ", .file = "b.txt", .contents = "521beta\r\n\x1A"}},
    {kWindows, "F10", 41, "C-o a 'b.txt' Enter", {.row = 23, .col = 0, .text = "/a.txt "}},
    {kWindows, "Ctrl-K Q", 41, "C-o a 'b.txt' Enter", {.row = 23, .col = 0, .text = "/a.txt "}},
    {kWindows, "F7", 42, "C-Home", {.answer = "'b.txt' Enter", .row = 3, .text = "521beta\nalpha"}},
    {kWindows, "Ctrl-K R", 42, "C-Home", {.answer = "'c.txt' Enter", .row = 3, .text = "4321beta\n521beta\nalpha"}},
    // Settings and notices: each asked again shows what it was given.
    {kWindows, "Ctrl-O L", 133, "", {.answer = "'5' Enter C-o l", .row = 2, .text = " Undo limit:  5 ", .after = "Escape"}},
    {kWindows, "Ctrl-O E", 135, "", {.answer = "'txt' Enter C-o e", .row = 2, .text = " 3 Character Extension:  txt ", .after = "Escape"}},
    {kWindows, "Ctrl-K L", 127, "", {.answer = "'sub' Enter C-k l", .row = 2, .col = 0, .text = "/sub ", .after = "Escape"}},
    {kWindows, "Ctrl-O V", 104, "", {.row = 2, .text = " Tavrino Version 4.00A- Press <Esc> to continue", .after = "Escape"}},
    {kWindows, "Ctrl-O F", 105, "", {.row = 2, .col = 0, .text = " RAM bytes free - Press <Esc> to continue", .after = "Escape"}},
    {kWindows, "Ctrl-U", 192, "", {.opener = "C-q i '7'", .row = 2, .text = "  Command aborted - Press <Esc> to continue", .after = "Escape"}},
    // a.txt is a UTF-8 text on the UTF-8 locale; the switch makes it a PC text, and back.
    {kWindows, "Ctrl-O C", 201, "", {.row = 2, .text = " PC text ", .after = "C-o c"}},
    // The key list fills the window area over a.txt, until F10 closes it.
    {kWindows, "F1", 200, "", {.row = 3, .text = "Keys of this program's key table\n\nLeft                    0     cursor left", .cursorCol = 1, .cursorRow = 3, .after = "F10"}},
};
// clang-format on

constexpr const char* kGroups[] = {kMove, kEdit, kWindows};

// The tmux name of a key as pellomar-install names it.
std::string TmuxKey(const std::string& name) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"Ins", "IC"},     {"Del", "DC"},           {"PgUp", "PPage"},
      {"PgDn", "NPage"}, {"Backspace", "BSpace"}, {"Ctrl-Backspace", "C-h"},
      {"Esc", "Escape"}, {"Space", "Space"}};
  for (const auto& [ours, theirs] : kNames) {
    if (name == ours) return theirs;
  }
  for (const auto& [prefix, tmux] : {std::pair{"Ctrl-", "C-"}, {"Alt-", "M-"}, {"Shift-", "S-"}}) {
    std::string p = prefix;
    if (name.size() > p.size() && name.starts_with(p)) {
      std::string rest = TmuxKey(name.substr(p.size()));
      if (rest.size() == 1) rest[0] = static_cast<char>(std::tolower(rest[0]));
      return tmux + rest;
    }
  }
  return name;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text[at] == '\'' ? text.find('\'', at + 1) + 1 : text.find(' ', at);
    if (end == std::string::npos || end == 0) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Sends keys in the notation of the scenes.
void Send(TmuxSession& s, const std::string& notation) {
  std::vector<std::string> keys;
  auto flush = [&] {
    if (!keys.empty()) s.SendKeys(keys);
    keys.clear();
  };
  for (const std::string& word : Words(notation)) {
    if (word.front() == '\'') {
      flush();
      s.SendText(word.substr(1, word.size() - 2));
    } else if (word == "Clear") {
      flush();
      Send(s, "C-Home F5 C-End M-F5 F3");
    } else if (std::size_t star = word.find('*'); star != std::string::npos) {
      for (int i = std::stoi(word.substr(star + 1)); i > 0; --i)
        keys.push_back(word.substr(0, star));
    } else {
      keys.push_back(word);
      if (word == "Escape") {
        // A key right behind Esc would make it an Alt key.
        flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
      }
    }
  }
  flush();
}

// Waits until the editor has taken every key sent so far: a lone Ctrl-K
// shows on the prompt line only once no key waits behind it. Ctrl-U then
// ends the sequence.
bool Settle(TmuxSession& s) {
  s.SendKeys({"C-k"});
  bool shown = s.WaitForRowText(2, 1, "^K ");
  s.SendKeys({"C-u"});
  return shown;
}

// Whether the screen shows what the row expects; what is missing in why.
bool Shows(TmuxSession& s, const Row& r, const std::vector<std::string>& screen, std::string& why) {
  if (r.is.text != nullptr) {
    std::string text = r.is.text;
    int row = r.is.row;
    for (std::size_t from = 0; from <= text.size(); ++row) {
      std::size_t end = std::min(text.find('\n', from), text.size());
      std::string line = text.substr(from, end - from);
      const std::string& shown = screen[static_cast<std::size_t>(row - 1)];
      bool holds = r.is.col == 0 ? shown.find(line) != std::string::npos
                                 : shown.compare(static_cast<std::size_t>(r.is.col - 1),
                                                 line.size(), line) == 0;
      if (!holds) {
        why = "row " + std::to_string(row) + " does not show \"" + line + "\"";
        return false;
      }
      from = end + 1;
    }
  }
  if (r.is.cursorCol != 0 && s.Cursor() != std::make_pair(r.is.cursorCol, r.is.cursorRow)) {
    auto [c, w] = s.Cursor();
    why = "the cursor is at column " + std::to_string(c) + ", row " + std::to_string(w);
    return false;
  }
  if (r.is.block.row != 0) {
    const CellColour block{7, 0};
    std::vector<CellColour> cells = s.RowColours(r.is.block.row);
    cells.resize(10);
    for (int c = 1; c <= 10; ++c) {
      bool inside = c >= r.is.block.first && c <= r.is.block.last;
      if ((cells[static_cast<std::size_t>(c - 1)] == block) != inside) {
        why =
            "column " + std::to_string(c) + " is " + (inside ? "not " : "") + "in the block colour";
        return false;
      }
    }
  }
  if (r.is.file != nullptr && Contents(s.WorkDir() + "/" + r.is.file) != r.is.contents) {
    why = std::string(r.is.file) + " holds \"";
    for (unsigned char c : Contents(s.WorkDir() + "/" + r.is.file)) {
      why += c >= 32 && c < 127 ? std::string(1, char(c)) : "\\x" + std::to_string(c);
    }
    why += "\"";
    return false;
  }
  return true;
}

class FullLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(FullLayout, EveryEntryOfTheGroupReachesItsCommand) {
  const std::string group = GetParam();
  TempDir dir;
  std::string moves;
  for (int i = 1; i <= 60; ++i)
    moves += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + " alpha beta\r\n";
  Put(dir.path + "/move.txt", moves + kEndMark);
  Put(dir.path + "/a.txt", "alpha\r\n");
  Put(dir.path + "/b.txt", "beta\r\n");
  RunCommand({"mkdir", dir.path + "/sub"});
  std::vector<std::string> args;
  if (group == kMove) args = {"move.txt"};
  if (group == kWindows) args = {"a.txt"};
  SessionOptions options = SessionOptions().Binary(FullEditorBinary());
  options.workDir = dir.path;
  TmuxSession s(args, options);
  ASSERT_TRUE(s.WaitForRowText(23, 1, "  ")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(23, 64, "Line 1 ")) << s.Dump();

  for (const Row& r : kRows) {
    if (r.group != group) continue;
    SCOPED_TRACE(std::string(r.keys) + " (" + std::to_string(r.code) + ")");
    Send(s, r.before);
    ASSERT_TRUE(Settle(s)) << "the scene is not taken\n" << s.Dump();
    Send(s, r.is.opener);
    std::vector<std::string> keys;
    for (const std::string& name : Words(r.keys)) keys.push_back(TmuxKey(name));
    s.SendKeys(keys);
    Send(s, r.is.answer);
    std::string why;
    bool shown = s.WaitUntil([&](const auto& screen) { return Shows(s, r, screen, why); });
    ASSERT_TRUE(shown) << why << "\n" << s.Dump();
    Send(s, r.is.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, FullLayout, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param); });

// The rows above are the full layout: one for each entry that
// pellomar-install lists, and none that it hides.
TEST(FullLayoutRows, AreTheEntriesTheToolLists) {
  CommandResult r = RunInstaller({"list", FullEditorBinary()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::pair<std::string, int>> listed, rows;
  std::size_t at = 0;
  while (at < r.out.size()) {
    std::size_t end = r.out.find('\n', at);
    std::string line = r.out.substr(at, end - at);
    at = end + 1;
    std::size_t tab = line.find('\t');
    std::size_t tab2 = line.find('\t', tab + 1);
    EXPECT_EQ(line.find("(hidden"), std::string::npos) << line;
    listed.insert({line.substr(0, tab), std::stoi(line.substr(tab + 1, tab2 - tab - 1))});
  }
  for (const Row& row : kRows) {
    EXPECT_TRUE(rows.insert({row.keys, row.code}).second) << row.keys << " has two rows";
  }
  EXPECT_EQ(rows, listed);
}

}  // namespace
}  // namespace pellomar::e2e

namespace pellomar::e2e {
namespace {

// On a tall terminal the key list takes every row of the window area, and
// closing it shows the windows as they were.
TEST(FullLayoutKeyList, FillsATallTerminalAndGivesTheWindowsBack) {
  TempDir dir;
  Put(dir.path + "/a.txt", "alpha\r\n");
  SessionOptions options = SessionOptions().Binary(FullEditorBinary()).Size(80, 50);
  options.workDir = dir.path;
  TmuxSession s({"a.txt"}, options);
  ASSERT_TRUE(s.WaitForRowText(3, 1, "alpha ")) << s.Dump();
  s.SendKeys({"F1"});
  ASSERT_TRUE(s.WaitForRowText(48, 1, "  Key list - Esc closes it ")) << s.Dump();
  EXPECT_EQ(s.Row(5).substr(0, 40), "Left                    0     cursor lef");
  EXPECT_NE(s.Row(47), std::string(80, ' ')) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "alpha ")) << s.Dump();
  EXPECT_NE(s.Row(48).find("a.txt"), std::string::npos) << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
