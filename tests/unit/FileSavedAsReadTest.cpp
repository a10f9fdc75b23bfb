// An LF text is saved as it was read where nobody changed it: a line whose
// characters are as read keeps its trailing blanks, and the file ends with a
// line end or without one, as it did. A line typed into, split, joined or
// replaced loses its trailing blanks, as in a CR LF text; a line moved,
// copied, deleted and undeleted or restored as a whole keeps them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FileFixture.h"
#include "support/KeyTableArea.h"

namespace pellomar::test {
namespace {

// The editing commands' keys of the scenario tables, and replace on Alt-A.
std::vector<KeyBinding> Keys() {
  std::vector<KeyBinding> keys = EditingCommandKeys();
  keys.push_back({"<Alt-A>", 35});
  return keys;
}

class SavedAsRead : public FileEditorTest {
 protected:
  // Opens name holding bytes, types the keys, saves (F6) and gives the file.
  // utf8: on a UTF-8 locale, where the text is a UTF-8 text.
  std::string EditAndSave(const std::string& bytes, const std::string& keys, bool utf8 = false) {
    dir.Put("t.txt", bytes);
    TestEditorSetup setup = Setup();
    setup.utf8Locale = utf8;
    TestEditor editor(WithKeys(Keys(), setup));
    editor.Start({"t.txt"});
    if (utf8) {
      EXPECT_EQ(editor.ed.text.CurrentWindow->charSet, CharSet::Utf8);
    }
    editor.Type(keys + "<F6>");
    EXPECT_FALSE(editor.ed.text.CurrentWindow->modified) << "the save failed";
    return dir.Get("t.txt");
  }
};

struct SaveCase {
  const char* name;
  std::string bytes;  // the file as it was
  std::string keys;   // typed after opening it, before F6
  std::string saved;  // the file after the save
};

// Three lines with trailing blanks and tabs, and one without.
const std::string kText = "one  \n\ttwo\t \nthree \nfour\n";

const SaveCase kSaveCases[] = {
    {"UnchangedLinesKeepTheirBlanks", kText, "", kText},
    {"BlanksAloneAndEmptyLines", "   \n\n \t\n\n", "", "   \n\n \t\n\n"},
    {"HighBytesAndControls", "\xe9\xff  \n\x1a\x01 \n", "", "\xe9\xff  \n\x1a\x01 \n"},
    {"AnUnchangedSaveKeepsNoFinalLineEnd", "a  \nb ", "", "a  \nb "},
    {"ALineTypedIntoLosesItsBlanks", kText, "<Down>x", "one  \nx\ttwo\t\nthree \nfour\n"},
    {"ALineTypedIntoAndBackLosesThemToo", kText, "x<Backspace>", "one\n\ttwo\t \nthree \nfour\n"},
    {"MovingOverALineChangesNothing", kText, "<Down><End><Right><Right><Down><Up><Left>", kText},
    {"SplitInTheMiddle", kText, "<Right><Right><Enter>", "on\ne\n\ttwo\t \nthree \nfour\n"},
    {"SplitBeforeTheLineMovesItWhole", kText, "<Down><Enter>", "one  \n\n\ttwo\t \nthree \nfour\n"},
    {"JoinDropsTheBlanksOfTheJoinedLine", kText, "<Down><Backspace>", "one\ttwo\t\nthree \nfour\n"},
    {"DeleteLineAndUndeleteElsewhere", kText, "<Alt-Y><Down><Alt-U>",
     "\ttwo\t \none  \nthree \nfour\n"},
    {"RestoreLineBringsBackTheLineAsRead", kText, "<Down>xy<Alt-L>", kText},
    {"DeleteToEndOfLine", kText, "<Down><Right><Alt-K>", "one  \n\t\nthree \nfour\n"},
    {"BlockOfWholeLinesMoved", kText, "<F5><Down><Down><Alt-F5><Down><Down><Ctrl-K><Ctrl-V>",
     "three \nfour\none  \n\ttwo\t \n"},
    {"BlockOfWholeLinesCopied", kText, "<F5><Down><Alt-F5><Down><Down><F2>",
     "one  \n\ttwo\t \nthree \none  \nfour\n"},
    {"BlockInsideALineCopied", kText, "<Right><F5><Right><Alt-F5><Down><F2>",
     "one  \n\ttnwo\t\nthree \nfour\n"},
    {"BlockDeletedOverLines", kText, "<Right><F5><Down><Alt-F5><F3>", "otwo\t\nthree \nfour\n"},
    {"ReplaceChangesOnlyTheLinesItReplacesIn", kText, "<Alt-A>e<Enter>E<Enter>GN<Enter>",
     "onE\n\ttwo\t \nthrEE\nfour\n"},
    {"EndsWithALineEndAfterTheLastLineIsTypedInto", "a\n", "<Down>b", "a\nb\n"},
    {"EndsWithoutALineEndAfterTheLastLineIsTypedInto", "a\nb", "<Down><End>c", "a\nbc"},
    {"EndsWithoutALineEndAfterAnEmptyLastLineIsTypedInto", "a\nb", "<Down><Down>c", "a\nb\nc"},
    {"EndsWithoutALineEndAfterALineIsAdded", "a\nb", "<Down><End><Enter>c", "a\nb\nc"},
    {"EndsWithALineEndAfterTheLastLineIsDeleted", "a\nb\n", "<Down><Alt-Y>", "a\n"},
};

class SaveCases : public SavedAsRead, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCases, WriteWhatWasNotChangedAsRead) {
  const SaveCase& c = GetParam();
  EXPECT_EQ(EditAndSave(c.bytes, c.keys), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Lf, SaveCases, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A CR LF text keeps its own rules: every line without its trailing blanks,
// a line end after the last, and the end mark.
TEST_F(SavedAsRead, CrLfTextsDropTrailingBlanksAsBefore) {
  EXPECT_EQ(EditAndSave("a  \r\nb ", ""), "a\r\nb\r\n\x1a");
  EXPECT_EQ(EditAndSave("a  \r\nb \r\n", "<Down>x"), "a\r\nxb\r\n\x1a");
}

// A UTF-8 text keeps the same rules.
TEST_F(SavedAsRead, Utf8TextsToo) {
  const std::string text = "caf\xc3\xa9  \n\xe6\x97\xa5\xe6\x9c\xac   \nx";
  EXPECT_EQ(EditAndSave(text, "", true), text);
  EXPECT_EQ(EditAndSave(text, "<Down><End>x", true), "caf\xc3\xa9  \n\xe6\x97\xa5\xe6\x9c\xacx\nx");
  EXPECT_EQ(EditAndSave(text, "<Down><Del>", true), "caf\xc3\xa9  \n\xe6\x9c\xac\nx");
}

// One line of the model of a text: its characters as the editor holds them
// (up to the last non-blank) and the bytes it was read as, while unchanged.
struct ModelLine {
  std::string chars;
  bool changed;
  std::string read;
};

std::string TrimBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The lines of an LF file as the editor reads it: a line after the last line
// end, empty when the file ends with one.
std::vector<ModelLine> ModelOf(const std::string& bytes) {
  std::vector<ModelLine> lines;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = bytes.find('\n', at);
    std::string piece = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    lines.push_back({TrimBlanks(piece), false, piece});
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (!lines.back().chars.empty() || !lines.back().read.empty()) lines.push_back({"", false, ""});
  return lines;
}

std::string SavedModel(const std::vector<ModelLine>& lines, bool finalLineEnd) {
  std::string out;
  std::size_t count = lines.size();
  const ModelLine& last = lines.back();
  const bool emptyLast = last.chars.empty() && (last.changed || last.read.empty());
  if (!finalLineEnd && count > 1 && emptyLast) --count;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '\n';
    out += lines[i].changed ? lines[i].chars : lines[i].read;
  }
  if (finalLineEnd && count == lines.size() && !(emptyLast)) out += '\n';
  return out;
}

// Random LF files (trailing blanks and tabs, empty lines, bytes 80h to FFh,
// with and without a final line end) come back byte for byte when saved
// unchanged; after random edits only the lines edited differ.
TEST_F(SavedAsRead, RandomFilesComeBackAsRead) {
  std::mt19937 random(2027);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string alphabet = std::string("ab \t\t   \xe9\x80\xff\x1a", 14);
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    const int lineCount = 1 + pick(12);
    for (int i = 0; i < lineCount; ++i) {
      const int length = pick(4) == 0 ? 0 : pick(12);
      for (int k = 0; k < length; ++k) bytes += alphabet[static_cast<std::size_t>(pick(14))];
      if (i + 1 < lineCount || pick(2) == 0) bytes += '\n';
    }
    if (bytes.find('\n') == std::string::npos) bytes += '\n';  // an LF text
    const bool finalLineEnd = bytes.back() == '\n';
    SCOPED_TRACE("file " + ::testing::PrintToString(bytes));
    ASSERT_EQ(EditAndSave(bytes, ""), bytes);

    std::vector<ModelLine> lines = ModelOf(bytes);
    std::string keys;
    for (int edit = 0; edit < 4; ++edit) {
      const int k = pick(static_cast<int>(lines.size()));
      keys += "<Ctrl-Home>";
      for (int i = 0; i < k; ++i) keys += "<Down>";
      ModelLine& line = lines[static_cast<std::size_t>(k)];
      switch (pick(3)) {
        case 0:  // a character typed before the line's first
          keys += "z";
          line = {"z" + line.chars, true, ""};
          break;
        case 1:  // a line deleted (not the last)
          if (k + 1 == static_cast<int>(lines.size())) break;
          keys += "<Alt-Y>";
          lines.erase(lines.begin() + k);
          break;
        default:  // Enter before the first column: an empty line before it
          keys += "<Enter>";
          lines.insert(lines.begin() + (line.chars.empty() ? k + 1 : k), {"", true, ""});
          break;
      }
    }
    SCOPED_TRACE("keys " + keys);
    EXPECT_EQ(EditAndSave(bytes, keys), SavedModel(lines, finalLineEnd));
  }
}

}  // namespace
}  // namespace pellomar::test
