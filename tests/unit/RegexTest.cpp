// The regular expressions behind option R: which expressions are refused as
// matching only empty text, the plain text a match must begin with (what
// the search passes lines over for), the library's limits and its reasons.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/Regex.h"

namespace pellomar {
namespace {

struct ExpressionCase {
  const char* expression;
  bool onlyEmpty;
  const char* prefix;
  bool ignoreCase = false;
  bool utf8 = false;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
  *os << "/" << c.expression << "/";
}

class ExpressionCases : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionCases, OnlyEmptyAndPrefix) {
  const ExpressionCase& c = GetParam();
  Regex regex;
  ASSERT_TRUE(regex.Compile(c.expression, {c.ignoreCase, c.utf8})) << regex.ErrorText();
  EXPECT_EQ(regex.OnlyEmpty(), c.onlyEmpty) << c.expression;
  EXPECT_EQ(regex.LiteralPrefix(), c.prefix) << c.expression;
}

const ExpressionCase kExpressions[] = {
    {"ZQXJ[A-Z]+", false, "ZQXJ"},
    {"^abc$", false, "abc"},
    {"ab?c", false, "a"},
    {"ab*", false, "a"},
    {"ab+", false, "ab"},
    {"ab{2}", false, "a"},
    {"a\\.b\\d", false, "a.b"},
    {"foo(a|b)", false, "foo"},
    {"foo|bar", false, ""},
    {"[|]x", false, ""},
    {"(x)|y", false, ""},
    {"x*", false, ""},
    {"(?i)abc", false, ""},
    {"abc", false, "abc", true},
    {"ask", false, "a", true, true},
    {"ask", false, "ask", false, true},
    {"^", true, ""},
    {"$", true, ""},
    {"^$", true, ""},
    {"\\b", true, ""},
    {"(?=a)", true, ""},
    {"(?<=a)(?!b)", true, ""},
    {"()|(?:)", true, ""},
    {"(?i)^", true, ""},
    // Verbs, quotes and comments are taken to match text, as is the
    // extended syntax: they are not refused, nor passed over for a beginning.
    {"(*FAIL)|^", false, ""},
    {"\\Q\\E", false, ""},
    {"a(?#c)?", false, ""},
    {"(?x)a b", false, ""},
    {"^(?=a)b", false, ""},
    {"(?=a)\\w", false, ""},
    {"(?#a(b)c", false, ""},
    {"(?=\\Q)\\E)a", false, ""},
    {"a(?#()|b", false, ""},
    {"a\\c[|b", false, ""},
    {"a(\\c[)|b", false, ""},
    {"a[\\c]]|b", false, ""},
    {"a[\\E](]|b", false, ""},
    {"a[^\\Q\\E](]|b", false, ""},
    {"a[[:x][:]]|b", false, ""},
    {"\\\\\\K", false, ""},
    {"[:]", false, ""},
    {"a{0}", false, ""},
    {"(?#comment)x", false, ""},
    {"\\c(x|y", false, ""},
    {"a[[:alpha:]|]", false, "a"},
    {"a[[:x|]b", false, "a"},
    {"(?<name>)", true, ""},
    {"(?<name>a)", false, ""},
    {"(?P<n_1>)(?'m'^)", true, ""},
    // (?<* opens a lookbehind, not a name: the '>' after it is a literal.
    {"(?<A>)(?<*)>", false, ""},
    {"(?<*a)(?*b)", true, ""},
    // A callout's text may hold any bracket: the bar after it is at the top.
    {"\xdf(?C'(?=a)(')|^(?=)|", false, ""},
    {"a(?C'(')|b", false, ""},
};

INSTANTIATE_TEST_SUITE_P(Regex, ExpressionCases, ::testing::ValuesIn(kExpressions));

TEST(Regex, FaultyExpressionsGiveTheReasonAndTheOffset) {
  Regex regex;
  EXPECT_FALSE(regex.Compile("ab(c", {}));
  EXPECT_FALSE(regex.Compiled());
  EXPECT_EQ(regex.ErrorText(), "missing closing parenthesis");
  EXPECT_EQ(regex.ErrorOffset(), 4u);
  EXPECT_FALSE(regex.Compile("a[b", {}));
  EXPECT_EQ(regex.ErrorText(), "missing terminating ] for character class");
  EXPECT_TRUE(regex.Compile("a[b]", {}));
  EXPECT_TRUE(regex.ErrorText().empty());
  EXPECT_FALSE(regex.Compile("(*UTF)a", {})) << "a byte text stays bytes";
  EXPECT_FALSE(regex.Compile("a\\C", {false, true})) << "no match ends inside a character";
}

TEST(Regex, FindsWithinTheSubjectWithGroups) {
  Regex regex;
  ASSERT_TRUE(regex.Compile("([a-z]+)([0-9]+)?", {}));
  const std::string line = "12 ab34 cd";
  const auto* subject = reinterpret_cast<const uint8_t*>(line.data());
  ASSERT_EQ(regex.Find(subject, line.size(), 0, false), Regex::Result::Match);
  EXPECT_EQ(regex.Group(0).begin, 3u);
  EXPECT_EQ(regex.Group(0).end, 7u);
  EXPECT_EQ(regex.Group(2).begin, 5u);
  ASSERT_EQ(regex.Find(subject, line.size(), 7, false), Regex::Result::Match);
  EXPECT_EQ(regex.Group(1).begin, 8u);
  EXPECT_FALSE(regex.Group(2).set) << "the second group took no part";
  EXPECT_FALSE(regex.Group(3).set) << "there is no third group";
  EXPECT_EQ(regex.Find(subject, line.size(), 10, false), Regex::Result::NoMatch);
}

TEST(Regex, RefusesAnEmptyMatchAtTheStartOnlyWhenAsked) {
  Regex regex;
  ASSERT_TRUE(regex.Compile("x*", {}));
  const std::string line = "ax";
  const auto* subject = reinterpret_cast<const uint8_t*>(line.data());
  ASSERT_EQ(regex.Find(subject, line.size(), 0, false), Regex::Result::Match);
  EXPECT_EQ(regex.Group(0).end, 0u);
  ASSERT_EQ(regex.Find(subject, line.size(), 0, true), Regex::Result::Match);
  EXPECT_EQ(regex.Group(0).begin, 1u);
  EXPECT_EQ(regex.Group(0).end, 2u);
}

TEST(Regex, ByteModeFoldsOnlyAsciiLetters) {
  Regex regex;
  ASSERT_TRUE(regex.Compile("\xE9x", {true, false}));
  const std::string upper = "\xC9X";
  const std::string lower = "\xE9X";
  EXPECT_EQ(regex.Find(reinterpret_cast<const uint8_t*>(upper.data()), 2, 0, false),
            Regex::Result::NoMatch);
  EXPECT_EQ(regex.Find(reinterpret_cast<const uint8_t*>(lower.data()), 2, 0, false),
            Regex::Result::Match);
}

TEST(Regex, Utf8ModeWorksOnCharactersAndNeverOnInvalidBytes) {
  Regex regex;
  ASSERT_TRUE(regex.Compile("^.\\w$", {true, true}));
  const std::string good = "\xC3\xA9\xC3\x89";  // é É
  const std::string invalid = "\xC3\xA9\xFF";   // é and a byte no character begins with
  EXPECT_EQ(regex.Find(reinterpret_cast<const uint8_t*>(good.data()), good.size(), 0, false),
            Regex::Result::Match);
  EXPECT_EQ(regex.Find(reinterpret_cast<const uint8_t*>(invalid.data()), invalid.size(), 0, false),
            Regex::Result::NoMatch);
  ASSERT_TRUE(regex.Compile("\xC3\xA9", {true, true}));
  EXPECT_EQ(regex.Find(reinterpret_cast<const uint8_t*>(good.data()), good.size(), 2, false),
            Regex::Result::Match)
      << "U folds every letter in UTF-8 text";
}

// An expression that backtracks without end is stopped by the match limit.
TEST(Regex, ARunawayMatchStopsAtTheLimit) {
  Regex regex;
  ASSERT_TRUE(regex.Compile("(a+)+b", {}));
  const std::string line = std::string(40, 'a') + "c b";
  EXPECT_EQ(regex.Find(reinterpret_cast<const uint8_t*>(line.data()), line.size(), 0, false),
            Regex::Result::Limit);
}

}  // namespace
}  // namespace pellomar
