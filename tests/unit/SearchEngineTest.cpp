// The match engine: option letters, the delimiter set, FindText on its own,
// and the block test of the search agreeing with the text store's.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SearchFixture.h"
#include "commands/Movement.h"
#include "commands/SearchEngine.h"
#include "text/LineStorage.h"
#include "text/WordChars.h"

namespace pellomar {
namespace {

TEST(SearchOptions, EachLetterSetsItsFlagInEitherCase) {
  SearchFlags none = ParseSearchOptions("xyz 1");
  EXPECT_FALSE(none.IgnoreCase || none.SearchBackward || none.WholeWord || none.AllOccurrences ||
               none.WithinBlock);
  EXPECT_TRUE(none.ConfirmEach);
  SearchFlags all = ParseSearchOptions("ubWngL");
  EXPECT_TRUE(all.IgnoreCase && all.SearchBackward && all.WholeWord && all.AllOccurrences &&
              all.WithinBlock);
  EXPECT_FALSE(all.ConfirmEach);
}

TEST(WordDelimiters, DifferFromTheWordCharacters) {
  int delimiters = 0;
  for (int ch = 0; ch < 256; ++ch) delimiters += IsWordDelimiter(static_cast<uint8_t>(ch));
  EXPECT_EQ(delimiters, 34);
  for (uint8_t ch : {'"', '%', ';', '?', '@', '|'}) {
    EXPECT_TRUE(IsWordDelimiter(ch)) << ch;
    EXPECT_TRUE(IsWordChar(ch)) << ch;
  }
  // Neither: the grave accent, 127, 255, and control characters but tab,
  // carriage return and line feed.
  for (int ch : {96, 127, 255, 0, 1, 8, 11, 12, 14, 31}) {
    EXPECT_FALSE(IsWordDelimiter(static_cast<uint8_t>(ch))) << ch;
    EXPECT_FALSE(IsWordChar(static_cast<uint8_t>(ch))) << ch;
  }
  for (uint8_t ch : {' ', '\t', '\r', '\n'}) EXPECT_TRUE(IsWordDelimiter(ch)) << int{ch};
  // The underscore joins words for both.
  EXPECT_FALSE(IsWordDelimiter('_'));
  EXPECT_TRUE(IsWordChar('_'));
}

class FindTextTest : public SearchFixture {
 protected:
  // The line number and column of the match, or {0, 0}.
  std::pair<int, int> Find(const std::string& pattern, const std::string& options, int line,
                           int col) {
    SearchContext search(pattern, ParseSearchOptions(options));
    int c = col;
    TextLine* found = FindText(ed, search, Line(line), c);
    if (found == nullptr) return {0, 0};
    return {LineNumberOf(found), c};
  }
};

TEST_F(FindTextTest, SearchesEachLineWithItsLineEnd) {
  SetText("ab\ncd\nab");
  using P = std::pair<int, int>;
  EXPECT_EQ(Find("b\r\nc", "", 1, 1), P(0, 0)) << "a match never spans two lines";
  EXPECT_EQ(Find("b\r\n", "", 1, 1), P(1, 2));
  EXPECT_EQ(Find("b\r", "", 1, 1), P(1, 2));
  EXPECT_EQ(Find("\r\n", "", 1, 3), P(1, 3));
  EXPECT_EQ(Find("\n", "", 1, 4), P(1, 4));
  EXPECT_EQ(Find("\r\n", "", 3, 1), P(0, 0)) << "the last line ends in two blanks";
  EXPECT_EQ(Find("b  ", "", 3, 1), P(3, 2));
  EXPECT_EQ(Find("b   ", "", 3, 1), P(0, 0));
  // A start column beyond the line end skips the line.
  EXPECT_EQ(Find("ab", "", 1, 5), P(3, 1));
  // Backward: the column is the last one a match may end in.
  EXPECT_EQ(Find("ab", "B", 3, 2), P(3, 1));
  EXPECT_EQ(Find("ab", "B", 3, 1), P(1, 1));
  EXPECT_EQ(Find("\r\n", "B", 2, 0), P(1, 3));
  EXPECT_EQ(Find("cd", "B", 3, 4), P(2, 1));
}

TEST_F(FindTextTest, WholeWordRetriesAfterARejectedMatch) {
  SetText("xcat cat catx cat");
  using P = std::pair<int, int>;
  EXPECT_EQ(Find("cat", "W", 1, 1), P(1, 6));
  EXPECT_EQ(Find("cat", "W", 1, 7), P(1, 15));
  EXPECT_EQ(Find("cat", "WB", 1, 14), P(1, 6));
  EXPECT_EQ(Find("cat", "WB", 1, 5), P(0, 0));
}

TEST_F(FindTextTest, IgnoringCaseLeavesTheTextAlone) {
  SetText("Hello WORLD\nhello world");
  using P = std::pair<int, int>;
  EXPECT_EQ(Find("world", "U", 1, 1), P(1, 7));
  EXPECT_EQ(Find("WORLD", "U", 2, 1), P(2, 7));
  EXPECT_EQ(Find("world", "", 1, 1), P(2, 7));
  EXPECT_EQ(Text(), "Hello WORLD\nhello world");
}

TEST_F(FindTextTest, SearchesEveryLengthOfLineAndPattern) {
  // Every start column of every match of every piece of a line, against a
  // plain reading of the rule: the leftmost start at or after the column
  // whose match ends by the line end cells.
  const std::string chars = "abaabcab";
  SetText(chars + "\nz");
  const std::string cells = chars + "\r\n";
  for (std::size_t from = 0; from < cells.size(); ++from) {
    for (std::size_t len = 1; from + len <= cells.size(); ++len) {
      const std::string pattern = cells.substr(from, len);
      for (int col = 1; col <= static_cast<int>(cells.size()); ++col) {
        std::size_t expected = cells.find(pattern, static_cast<std::size_t>(col - 1));
        auto got = Find(pattern, "", 1, col);
        if (expected == std::string::npos) {
          EXPECT_NE(got.first, 1) << pattern << " from " << col;
        } else {
          EXPECT_EQ(got, std::make_pair(1, static_cast<int>(expected) + 1))
              << pattern << " from " << col;
        }
        // Backward: the rightmost match ending at or before col.
        std::size_t back = std::string::npos;
        if (static_cast<std::size_t>(col) >= len) {
          back = cells.rfind(pattern, static_cast<std::size_t>(col) - len);
        }
        auto gotBack = Find(pattern, "B", 1, col);
        if (back == std::string::npos) {
          EXPECT_EQ(gotBack, std::make_pair(0, 0)) << pattern << " back from " << col;
        } else {
          EXPECT_EQ(gotBack, std::make_pair(1, static_cast<int>(back) + 1))
              << pattern << " back from " << col;
        }
      }
    }
  }
}

TEST_F(FindTextTest, BlockTestAgreesWithTheTextStore) {
  SetText("abcdef\nabcdef\nabcdef\nabcdef\nabcdef");
  struct Block {
    int beginLine, beginCol, endLine, endCol;
  };
  // Blocks on one line, over lines, and one whose end comes before its begin.
  for (Block b : {Block{2, 3, 2, 6}, Block{2, 3, 4, 2}, Block{1, 1, 5, 7}, Block{4, 2, 2, 5}}) {
    SetBlock(b.beginLine, b.beginCol, b.endLine, b.endCol);
    for (bool strict : {false, true}) {
      // Walking down the text and back up, as the search does, and each
      // line on its own.
      SearchContext walking("x", SearchFlags{});
      for (int pass = 0; pass < 3; ++pass) {
        for (int i = 1; i <= 5; ++i) {
          const int n = pass == 1 ? 6 - i : i;
          SearchContext fresh("x", SearchFlags{});
          SearchContext& search = pass == 2 ? fresh : walking;
          for (int col = 0; col <= 8; ++col) {
            EXPECT_EQ(search.InBlock(ed, Line(n), col, strict),
                      PositionInBlock(ed.text, Line(n), col, strict))
                << "block " << b.beginLine << "," << b.beginCol << "-" << b.endLine << ","
                << b.endCol << " line " << n << " col " << col << " strict " << strict;
          }
        }
      }
    }
  }
}

TEST_F(FindTextTest, AbortStopsTheWalkAtOnce) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "x\n";
  SetText(text + "needle");
  ed.input.AbortArmed = true;
  console.PressLater(std::string(1, static_cast<char>(ed.input.AbortKey)) + kEsc, 2);
  using P = std::pair<int, int>;
  EXPECT_EQ(Find("needle", "", 1, 1), P(0, 0));
  EXPECT_TRUE(ed.input.AbortRequested);
}

// Long texts whose lines mostly lie one after another in the heap, as a
// file read leaves them, some grown elsewhere since and some with blank
// cells after their characters: a forward search finds the first match a
// plain look at every line finds, and counts the lines it crossed.
TEST_F(FindTextTest, FindsWhatALookAtEveryLineFindsOverLongTexts) {
  std::mt19937 random(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const std::string letters = "abAB ,x";
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0, n = pick(20, 400); i < n; ++i) {
      std::string line;
      for (int k = 0, len = pick(0, 12); k < len; ++k) line += letters[pick(0, 6)];
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      text += (i > 0 ? "\n" : "") + line;
    }
    SetText(text);
    for (int i = 1; i <= static_cast<int>(lines.size()); ++i) {
      // Some lines grow: a bigger buffer elsewhere, blanks after the text,
      // and new characters (the old buffer keeps the old ones, unread).
      if (pick(0, 9) != 0) continue;
      TextLine* grown = Line(i);
      ASSERT_TRUE(GrowLine(ed.text, grown, pick(14, 40)));
      std::string& line = lines[static_cast<std::size_t>(i - 1)];
      for (char& c : line) c = letters[static_cast<std::size_t>(pick(0, 5))];
      if (!line.empty() && line.back() == ' ') line.back() = 'x';
      std::memcpy(grown->text() + 1, line.data(), line.size());
    }
    for (int trial = 0; trial < 20; ++trial) {
      std::string pattern;
      for (int k = 0, len = pick(1, 4); k < len; ++k) pattern += letters[pick(0, 6)];
      const std::string options = std::string(pick(0, 1) ? "u" : "") + (pick(0, 3) ? "" : "w");
      const int from = pick(1, static_cast<int>(lines.size()));
      // The model: every line from the start line on, each with its line end
      // (carriage return and line feed, or two blanks after the last line).
      std::pair<int, int> expected{0, 0};
      SearchFlags flags = ParseSearchOptions(options);
      auto fold = [&](char c) { return flags.IgnoreCase && c >= 'a' && c <= 'z' ? c - 32 : c; };
      for (int l = from; l <= static_cast<int>(lines.size()) && expected.first == 0; ++l) {
        const std::string cells =
            lines[static_cast<std::size_t>(l - 1)] +
            (l < static_cast<int>(lines.size()) ? std::string("\r\n") : std::string("  "));
        const int n = static_cast<int>(cells.size());
        const int p = static_cast<int>(pattern.size());
        for (int k = 1; k + p - 1 <= n; ++k) {
          bool same = true;
          for (int i = 0; i < p && same; ++i) {
            same = fold(cells[static_cast<std::size_t>(k - 1 + i)]) ==
                   fold(pattern[static_cast<std::size_t>(i)]);
          }
          if (same && flags.WholeWord &&
              !((k == 1 || IsWordDelimiter(static_cast<uint8_t>(cells[k - 2]))) &&
                (k + p > n || IsWordDelimiter(static_cast<uint8_t>(cells[k + p - 1]))))) {
            // Not on its own: the search goes on from the next column, and
            // gives the line up when no match fits from there.
            if (k + 1 + p > n) break;
            continue;
          }
          if (same) {
            expected = {l, k};
            break;
          }
        }
      }
      SearchContext search(pattern, flags);
      int col = 1;
      TextLine* found = FindText(ed, search, Line(from), col);
      const std::pair<int, int> got = found == nullptr
                                          ? std::pair<int, int>{0, 0}
                                          : std::pair<int, int>{LineNumberOf(found), col};
      ASSERT_EQ(got, expected) << "'" << pattern << "' with '" << options << "' from line " << from
                               << " in round " << round;
      if (found != nullptr) {
        EXPECT_EQ(search.LinesCrossed(), got.first - from);
      }
    }
  }
}

}  // namespace
}  // namespace pellomar
