// Search and replace against a plain model of what they do, over many random
// short texts, search texts, replacements, options and answers: the model
// walks the lines as strings, the editor as it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SearchFixture.h"
#include "commands/Search.h"
#include "commands/SearchEngine.h"

namespace pellomar {
namespace {

// Checks the search and replace commands against a simpler second implementation that works on
// plain strings. Each round draws a text, a search text, options and a cursor position, gives them
// to a copy of the model, then runs the real command on typed keys in the editor. The replace test
// compares the resulting text and the not-found message; the search test also compares the cursor.
// The draws come from one engine in the test object, so adding or moving a draw changes the rounds
// that follow.
struct Outcome {
  std::vector<std::string> lines;
  bool found = false;
  int line = 0, col = 0;  // the first match
};

// Good for one run only: Run uses up the answers, and an answer of a switches confirm off. Lines
// and columns count from 1, as in the editor.
struct Model {
  std::string find, replacement;
  bool ignoreCase = false, backward = false, wholeWord = false, confirm = true, all = false;
  std::string answers;  // y, n, a or q to each question in turn
  std::size_t answered = 0;

  // Folds ASCII letters only, upward: 'a' (97) becomes 'A' (65).
  static char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

  // Does the search text stand at k (1-based) in the line, on its own with W?
  bool MatchesAt(const std::string& line, int k) const {
    const int p = static_cast<int>(find.size());
    const int len = static_cast<int>(line.size());
    // The last column of a match is k + p - 1. For "ab" in "xab", k = 2 gives 3 and still fits,
    // while k = 3 gives 4 and does not.
    if (k < 1 || k + p - 1 > len) return false;
    for (int i = 0; i < p; ++i) {
      char a = line[static_cast<std::size_t>(k - 1 + i)], b = find[static_cast<std::size_t>(i)];
      if (ignoreCase) {
        a = Fold(a);
        b = Fold(b);
      }
      if (a != b) return false;
    }
    if (!wholeWord) return true;
    // The character before the match is at index k - 2, the one after it at k + p - 1. The tests
    // for the line's start and end come first, so neither index leaves the line.
    const bool opens = k == 1 || IsWordDelimiter(static_cast<uint8_t>(line[k - 2]));
    const bool closes = k + p - 1 == len || IsWordDelimiter(static_cast<uint8_t>(line[k + p - 1]));
    return opens && closes;
  }

  // Asks about a match: 'y', 'n', 'a' or 'q' (the answer A also stops the
  // asking).
  char Ask() {
    if (!confirm) return 'y';
    // Running out of answers counts as q, so the model stops instead of reading past the string.
    const char answer = answered < answers.size() ? answers[answered++] : 'q';
    if (answer == 'a') confirm = false;
    return answer;
  }

  // The whole text, searched from the top (or the end, backward) with G, or
  // from the cursor without it.
  int cursorLine = 1, cursorCol = 1;
  Outcome Run(std::vector<std::string> lines) {
    Outcome out;
    const int p = static_cast<int>(find.size());
    const int r = static_cast<int>(replacement.size());
    const int count = static_cast<int>(lines.size());
    bool going = true;
    if (!backward) {
      const int firstLine = all ? 0 : cursorLine - 1;
      for (int l = firstLine; l < count && going; ++l) {
        std::string& line = lines[static_cast<std::size_t>(l)];
        // The cursor column limits only the first line searched, and only without G. It may lie
        // beyond the line's end; the scan then finds nothing there and goes on to the next line at
        // column 1.
        int from = l == firstLine && !all ? cursorCol : 1;
        for (;;) {
          // k stops at a match or at the first column where the search text no longer fits. The
          // size is read again each time because a replacement changes it.
          int k = from;
          while (k + p - 1 <= static_cast<int>(line.size()) && !MatchesAt(line, k)) ++k;
          if (k + p - 1 > static_cast<int>(line.size())) break;
          if (!out.found) {
            out.line = l + 1;
            out.col = k;
          }
          out.found = true;
          const char answer = Ask();
          if (answer == 'y' || answer == 'a') {
            line.replace(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(p), replacement);
            // The search goes on behind the inserted text, so a replacement containing the search
            // text is not matched again: "a" by "aa" in "aa" gives "aaaa" and ends.
            from = k + r;
          } else {
            from = k + p;
          }
          // Without G the first match ends the run whatever the answer, n included.
          if (answer == 'q' || !all) {
            going = false;
            break;
          }
        }
      }
    } else {
      const int firstLine = all ? count - 1 : cursorLine - 1;
      for (int l = firstLine; l >= 0 && going; --l) {
        std::string& line = lines[static_cast<std::size_t>(l)];
        // The last column a match may end in.
        int upTo = static_cast<int>(line.size());
        // Backward, a match must lie wholly before the cursor. In "ab ab" with the cursor at
        // column 6, upTo is 5 and "ab" is found at column 4; with the cursor at 5 only the one at
        // column 1 remains.
        if (l == firstLine && !all) upTo = std::min(upTo, cursorCol - 1);
        for (;;) {
          int k = upTo - p + 1;
          while (k >= 1 && !MatchesAt(line, k)) --k;
          if (k < 1) break;
          if (!out.found) {
            out.line = l + 1;
            out.col = k;
          }
          out.found = true;
          const char answer = Ask();
          if (answer == 'y' || answer == 'a') {
            line.replace(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(p), replacement);
          }
          // Only the text left of the match is still to be searched, so the length of the
          // replacement does not matter here. "aa" in "aaa" matches at column 2, then upTo is 1
          // and nothing more fits.
          upTo = k - 1;
          if (answer == 'q' || !all) {
            going = false;
            break;
          }
        }
      }
    }
    // A line ends at its last non-blank.
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    out.lines = lines;
    return out;
  }
};

// Ctrl-X empties a field, so that Enter gives an empty answer and not the
// one before.
const std::string kClear = "\x18";

// The seed is fixed and googletest builds a new object for each test, so each test starts from the
// same engine state and a failing round can be repeated.
class SearchModel : public SearchFixture {
 protected:
  std::mt19937 random{20261221};
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  // Gives 0 to most characters; callers that need a search text must replace an empty result
  // themselves.
  std::string Word(const char* alphabet, int most) {
    std::string w;
    const int n = static_cast<int>(std::char_traits<char>::length(alphabet));
    for (int i = Pick(most + 1); i > 0; --i) w += alphabet[Pick(n)];
    return w;
  }
};

TEST_F(SearchModel, ReplaceGivesTheTextOfTheModel) {
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> lines;
    for (int n = 1 + Pick(3); n > 0; --n) {
      std::string line = Word("abAB ,_", 12);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
    Model model;
    model.find = Word("abA", 3);
    if (model.find.empty()) model.find = "a";
    model.replacement = Word("abx", 3);
    model.ignoreCase = Pick(3) == 0;
    model.wholeWord = Pick(3) == 0;
    model.backward = Pick(3) == 0;
    model.confirm = Pick(2) == 0;
    model.all = Pick(4) != 0;
    // Sixty answers outlast the questions: three lines of at most 12 characters hold no more than
    // 36 matches, and inserted text is not searched.
    for (int i = 0; i < 60; ++i) model.answers += "yyynnaq"[Pick(7)];
    std::string options;
    if (model.ignoreCase) options += 'u';
    if (model.wholeWord) options += 'w';
    if (model.backward) options += 'b';
    if (!model.confirm) options += 'n';
    if (model.all) options += 'g';

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    SetText(text);
    model.cursorLine = 1 + Pick(static_cast<int>(lines.size()));
    // Reaches from column 1 to four past the last character, so cursors beyond the line's end are
    // tried too.
    model.cursorCol = 1 + Pick(static_cast<int>(lines[model.cursorLine - 1].size()) + 4);
    SetCursor(model.cursorLine, model.cursorCol);
    // A copy runs, because an answer of a would clear confirm, and the next line still needs its
    // drawn value to decide whether answers are typed.
    const Outcome want = Model(model).Run(lines);
    std::string answers = model.confirm ? model.answers : "";
    const std::string shown = Run(ReplaceCommand,
                                  kClear + model.find + kEnter + kClear + model.replacement +
                                      kEnter + kClear + options + kEnter + answers,
                                  "\x1b");
    // Answers left over after a q, an a or a run without G would otherwise be read as the first
    // keys of the next round.
    DropKeys();
    std::string expected;
    for (std::size_t i = 0; i < want.lines.size(); ++i) {
      expected += (i > 0 ? "\n" : "") + want.lines[i];
    }
    const std::string what = "text \"" + text + "\" find \"" + model.find + "\" by \"" +
                             model.replacement + "\" options \"" + options + "\" answers \"" +
                             answers + "\"";
    ASSERT_EQ(Text(), expected) << what;
    // A match refused with n still counts as found, so the message may appear only when there was
    // no match at all.
    ASSERT_EQ(shown.find("  Not found") != std::string::npos, !want.found) << what;
  }
}

TEST_F(SearchModel, SearchFindsTheMatchOfTheModel) {
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> lines;
    for (int n = 1 + Pick(4); n > 0; --n) {
      std::string line = Word("abAB ,_", 12);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
    Model model;
    model.find = Word("abA", 3);
    if (model.find.empty()) model.find = "b";
    // The replacing model serves for searching too: only the place of its first match is used,
    // recorded before it changes any line, and its lines are ignored.
    model.replacement = model.find;
    model.confirm = false;
    model.ignoreCase = Pick(3) == 0;
    model.wholeWord = Pick(3) == 0;
    model.backward = Pick(3) == 0;
    model.all = Pick(4) == 0;
    std::string options;
    // Upper-case letters here and lower-case ones in the replace test cover both ways of typing
    // the options.
    if (model.ignoreCase) options += 'U';
    if (model.wholeWord) options += 'W';
    if (model.backward) options += 'B';
    if (model.all) options += 'G';
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    SetText(text);
    model.cursorLine = 1 + Pick(static_cast<int>(lines.size()));
    model.cursorCol = 1 + Pick(static_cast<int>(lines[model.cursorLine - 1].size()) + 4);
    SetCursor(model.cursorLine, model.cursorCol);
    const Outcome want = Model(model).Run(lines);
    const std::string shown =
        Run(SearchCommand, kClear + model.find + kEnter + kClear + options + kEnter, "\x1b");
    DropKeys();
    const std::string what = "text \"" + text + "\" find \"" + model.find + "\" options \"" +
                             options + "\" from " + std::to_string(model.cursorLine) + "," +
                             std::to_string(model.cursorCol);
    ASSERT_EQ(Text(), text) << what;
    ASSERT_EQ(shown.find("  Not found") != std::string::npos, !want.found) << what;
    if (want.found) {
      const int p = static_cast<int>(model.find.size());
      ASSERT_EQ(LineNumberOf(w->curLine), want.line) << what;
      ASSERT_EQ(w->lineNumber, want.line) << what;
      // Forward the cursor ends just behind the match, backward on its first character: "ab" at
      // column 2 gives column 4 or column 2.
      ASSERT_EQ(w->cursorCol, model.backward ? want.col : want.col + p) << what;
    }
  }
}

}  // namespace
}  // namespace pellomar
