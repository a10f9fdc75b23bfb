// Search, search and replace and repeat last, driven by keys through the
// whole editor: F9 searches, Alt-F9 repeats, and Alt-R (which the shipped key
// table leaves free) is bound to search and replace for these cases.
#include <array>
#include <string>
#include <vector>

#include "core/InstallAreas.h"
#include "support/Scenario.h"

namespace pellomar {
namespace {

// The shipped key table plus Alt-R for search and replace.
std::vector<uint8_t> SearchKeyTable() {
  std::array<uint8_t, KeyboardAreaSize> area = ImageKeyboardArea();
  std::size_t at = KeyEntriesOffset;
  while (area[at] != 0) at += area[at] + 2u;
  for (uint8_t b : {2, 0, 19, 35}) area[at++] = b;  // Alt-R
  area[at] = 0;
  return {area.begin(), area.end()};
}

const std::string kNotFound = "  Not found - Press <Esc> to continue";
const std::string kNoBlock = "  No block is defined - Press <Esc> to continue";

// A search for what with the option letters: the keys F9 and the two answers.
std::string Find(const std::string& what, const std::string& options = "") {
  return "<F9>" + what + "<Enter>" + options + "<Enter>";
}

// A replace of what by with, the options and the answers to " Replace?".
std::string Replace(const std::string& what, const std::string& with, const std::string& options,
                    const std::string& answers = "") {
  return "<Alt-R>" + what + "<Enter>" + with + "<Enter>" + options + "<Enter>" + answers;
}

std::vector<ScenarioCase> Cases() {
  const std::string x67(67, 'x');
  std::vector<ScenarioCase> cases = {
      // Where a search starts and where it leaves the cursor.
      {"ForwardFindsTheOccurrenceAtTheCursor", "{|}cat cat", Find("cat"), "cat{|} cat", ""},
      {"ForwardFromInsideGoesToTheNext", "c{|}at cat", Find("cat"), "cat cat{|}"},
      {"ForwardOnTheNextLine", "xx{|}\n  cat", Find("cat"), "xx\n  cat{|}"},
      {"BackwardJustAfterFindsIt", "cat cat{|}", Find("cat", "b"), "cat {|}cat"},
      {"BackwardOnTheLastCharacterFindsTheOneBefore", "cat ca{|}t", Find("cat", "B"), "{|}cat cat"},
      {"BackwardLandsOnTheFirstCharacterOfTheText", "cat\nx{|}", Find("cat", "B"), "{|}cat\nx"},
      {"BackwardOnThePreviousLine", "a cat b\n{|}x", Find("cat", "b"), "a {|}cat b\nx"},
      {"RepeatGoesOnToTheNext", "{|}cat cat cat", Find("cat") + "<Alt-F9>", "cat cat{|} cat"},
      {"RepeatBackwardGoesOnToTheOneBefore", "cat cat cat{|}", Find("cat", "b") + "<Alt-F9>",
       "cat {|}cat cat"},
      {"NotFound", "{|}dog", Find("cat"), "{|}dog", kNotFound},
      {"NotFoundBehindTheCursor", "cat {|}dog", Find("cat"), "cat {|}dog", kNotFound},
      // U folds a to z only.
      {"CaseMattersWithoutU", "{|}abc ABC", Find("ABC"), "abc ABC{|}"},
      {"UFindsLowerCase", "{|}x abc aBc", Find("ABC", "u"), "x abc{|} aBc"},
      {"UFindsMixedCaseOnRepeat", "{|}x abc aBc", Find("ABC", "U") + "<Alt-F9>", "x abc aBc{|}"},
      {"UFoldsTheSearchTextToo", "{|}x ABC", Find("abc", "U"), "x ABC{|}"},
      {"UDoesNotFoldAboveAscii", "{|}{0xC9}x {0xE9}x", Find("<0xE9>x", "U"), "{0xC9}x {0xE9}x{|}"},
      // W: the whole-word delimiters, which are not the word characters of
      // the word motions.
      {"WholeWordNotInsideAWord", "{|}concatenate cat", Find("cat", "w"), "concatenate cat{|}"},
      {"WholeWordOnlyInsideAWord", "{|}concatenate", Find("cat", "W"), "{|}concatenate", kNotFound},
      {"WholeWordBeforeAComma", "{|}cats cat, x", Find("cat", "W"), "cats cat{|}, x"},
      {"WholeWordAtTheStartOfALine", "{|}xcat\ncat x", Find("cat", "W"), "xcat\ncat{|} x"},
      {"WholeWordAtTheEndOfALine", "{|}catx cat\ny", Find("cat", "W"), "catx cat{|}\ny"},
      {"WholeWordAtTheEndOfTheText", "{|}catx cat", Find("cat", "W"), "catx cat{|}"},
      {"WholeWordNotBeforeAnUnderscore", "{|}cat_x", Find("cat", "W"), "{|}cat_x", kNotFound},
      {"WholeWordBeforeAnAtSign", "{|}cat@x", Find("cat", "W"), "cat{|}@x"},
      {"WholeWordSemicolonDelimitsThoughAWordCharacter", "{|}x;cat;y", Find("cat", "W"),
       "x;cat{|};y"},
      {"WholeWordQuoteDelimits", "{|}\"cat\"", Find("cat", "W"), "\"cat{|}\""},
      {"WholeWordPercentDelimits", "{|}%cat%", Find("cat", "W"), "%cat{|}%"},
      {"WholeWordBarDelimits", "{|}|cat|", Find("cat", "W"), "|cat{|}|"},
      {"WholeWordTabDelimits", "{|}{0x09}cat{0x09}", Find("cat", "W"), "{0x09}cat{|}{0x09}"},
      {"WholeWordGraveAccentDoesNot", "{|}`cat`", Find("cat", "W"), "{|}`cat`", kNotFound},
      {"WholeWordDelOneDoesNot", "{|}cat{0x7F}", Find("cat", "W"), "{|}cat{0x7F}", kNotFound},
      {"WholeWordByteFFDoesNot", "{|}{0xFF}cat", Find("cat", "W"), "{|}{0xFF}cat", kNotFound},
      {"WholeWordSkipsToALaterMatchInTheLine", "{|}cats cat", Find("cat", "W"), "cats cat{|}"},
      {"WholeWordBackwardSkipsToAnEarlierMatch", "cat xcat{|}", Find("cat", "WB"), "{|}cat xcat"},
      // A search text ending with carriage return and line feed (typed as
      // Ctrl-P M, Ctrl-P J) matches a line end that has a line after it.
      {"LineEndMatchesBeforeTheNextLine", "{|}xab\nab", Find("ab<Ctrl-P>M<Ctrl-P>J"),
       "xab  {|}\nab"},
      {"LineEndNeverOnTheLastLine", "{|}ab", Find("ab<Ctrl-P>M<Ctrl-P>J"), "{|}ab", kNotFound},
      // G and L: the starting moves are made on every search.
      {"GStartsAtTheTop", "x cat\ncat {|}cat", Find("cat", "g"), "x cat{|}\ncat cat"},
      {"GTwiceFindsTheFirstBothTimes", "x cat\ncat {|}cat", Find("cat", "g") + "<Alt-F9>",
       "x cat{|}\ncat cat"},
      {"GBackwardStartsAtTheEnd", "cat{|} cat\ncat x", Find("cat", "gb"), "cat cat\n{|}cat x"},
      {"LStartsAtTheBlockBegin", "cat {[}cat cat{]} {|}cat", Find("cat", "l"),
       "cat {[}cat{|} cat{]} cat"},
      {"LAlwaysStartsAtTheBlockBegin", "cat {[}cat cat{]} {|}cat", Find("cat", "l") + "<Alt-F9>",
       "cat {[}cat{|} cat{]} cat"},
      {"LBackwardStartsAtTheBlockEnd", "{|}cat {[}cat cat{]} cat", Find("cat", "lb"),
       "cat {[}cat {|}cat{]} cat"},
      {"LNotFoundOutsideTheBlock", "{|}x{[}ab{]} cat", Find("cat", "L"), "x{[}{|}ab{]} cat",
       kNotFound},
      {"LAcrossLines", "cat\n{[}x\ny cat\n{]}cat", Find("cat", "L"), "cat\n{[}x\ny cat{|}\n{]}cat"},
      {"LWithoutABlock", "{|}cat", Find("cat", "L"), "{|}cat", kNoBlock},
      // The prompts and how long the answers may be.
      {"SearchAsksForTheText", "{|}cat", "<F9>", {}, " Search for:"},
      {"SearchAsksForTheOptions", "{|}cat", "<F9>cat<Enter>", {}, " Options (UBWL):"},
      {"SearchTextIsOffered", "{|}cat cat", Find("cat") + "<F9>", {}, " Search for: cat"},
      {"OptionsAreOffered",
       "cat cat{|}",
       Find("cat", "ub") + "<F9><Enter>",
       {},
       " Options (UBWL): ub"},
      {"EnterKeepsTheTextAndOptions", "cat cat cat{|}", Find("cat", "b") + Find(""),
       "cat {|}cat cat"},
      {"SearchTextHoldsAtMost67", "{|}" + x67 + "x", Find(x67 + "yyy"), x67 + "{|}x"},
      {"OptionsHoldAtMostSix", "{|}x cat\ncat", Find("cat", "uuuuugb"), "x cat{|}\ncat"},
      {"EscAtTheTextSearchesNothing", "{|}cat", "<F9>cat<Esc>", "{|}cat", ""},
      {"EscAtTheOptionsSearchesNothing", "{|}cat", "<F9>cat<Enter><Esc>", "{|}cat", ""},
      {"EscKeepsTheOldText", "{|}cat cat", Find("cat") + "<F9>dog<Esc><Alt-F9>", "cat cat{|}"},
      {"RepeatAtStartUpDoesNothing", "c{|}at cat", "<Alt-F9>", "c{|}at cat", ""},
      {"RepeatAsksNothing", "{|}cat cat cat", Find("cat") + "<Alt-F9>", {}, ""},

      // Search and replace: the answers.
      {"ReplaceNoYesYes", "{|}aaa", Replace("a", "xyz", "g", "nyy"), "axyzxyz{|}"},
      {"ReplaceAllAfterYes", "{|}a a a a", Replace("a", "b", "G", "ya"), "b b b b{|}"},
      {"ReplaceAllAtOnce", "a\n{|}a a\na", Replace("a", "b", "g", "A"), "b\nb b\nb{|}"},
      {"ReplaceQuitLeavesTheCurrentOne", "{|}a a a", Replace("a", "b", "G", "yq"), "b a{|} a"},
      {"ReplaceNoToEach", "{|}a a", Replace("a", "b", "G", "nn"), "a a{|}"},
      {"ReplaceAnswersAsControlKeys", "{|}a a", Replace("a", "b", "g", "<Ctrl-Y><Ctrl-N>"),
       "b a{|}"},
      {"ReplaceIgnoresOtherKeys", "{|}a a", Replace("a", "b", "", "x<Enter>Y"), "b{|} a"},
      // The options.
      {"ReplaceWithoutGOnlyTheNext", "a {|}a a", Replace("a", "b", "", "y"), "a b{|} a"},
      {"ReplaceWithoutGDeclinedSkipsIt", "a {|}a a", Replace("a", "b", "", "n"), "a a{|} a"},
      {"ReplaceWithoutConfirming", "{|}a a\na", Replace("a", "bc", "gn"), "bc bc\nbc{|}"},
      {"ReplaceWithNOnlyTheNext", "a {|}a a", Replace("a", "b", "n"), "a b{|} a"},
      {"ReplaceByNothingDeletes", "{|}a,a,\na", Replace("a", "", "GN"), ",,\n{|}"},
      {"ReplaceByNothingWithoutG", "x{|}aa", Replace("a", "", "N"), "x{|}a"},
      {"ReplaceBackward", "a a a{|}", Replace("a", "bb", "bgn"), "{|}bb bb bb"},
      {"ReplaceBackwardOverLines", "a\nb a\na{|}", Replace("a", "c", "BGN"), "{|}c\nb c\nc"},
      {"ReplaceBackwardWithoutGLeavesTheCursorOnIt", "a a{|} a", Replace("a", "xy", "b", "y"),
       "a {|}xy a"},
      {"ReplaceIgnoringCase", "{|}Cat cAT", Replace("cat", "dog", "ugn"), "dog dog{|}"},
      {"ReplaceWholeWords", "{|}cat cats cat", Replace("cat", "dog", "wgn"), "dog cats dog{|}"},
      {"ReplaceDoesNotRescanTheReplacement", "{|}a a", Replace("a", "aa", "gn"), "aa aa{|}"},
      // L: inside the block only, G implied, ended by the first position not
      // strictly inside.
      {"ReplaceInTheBlockImpliesG", "a {[}a a a{]} {|}a", Replace("a", "b", "ln"),
       "a {[}b b b{]} a"},
      {"ReplaceInTheBlockAsking", "a {[}a a a{]} {|}a", Replace("a", "b", "l", "yny"),
       "a {[}b a b{]} a"},
      {"ReplaceInTheBlockOverLines", "a\n{[}a a\na{]} a\na", Replace("a", "bb", "LN"),
       "a\n{[}bb bb\nbb{]} a\na"},
      {"ReplaceInTheBlockBackward", "a {[}a a a{]} a", Replace("a", "b", "lbn"), "a {[}b b b{]} a"},
      {"ReplaceInTheBlockWithoutABlock", "{|}a", Replace("a", "b", "l"), "{|}a", kNoBlock},
      // The block and the markers behind a replacement move with the text.
      {"ReplaceMovesTheMarkersBehind", "{|}aa bb{0} cc{1}", Replace("aa", "a", "n"),
       "a{|} bb{0} cc{1}"},
      {"ReplaceLongerMovesTheBlock", "{|}a {[}bb{]} c", Replace("a", "xyz", "n"),
       "xyz{|} {[}bb{]} c"},
      {"ReplaceNotFound", "{|}b", Replace("a", "c", "g"), "{|}b", kNotFound},
      // The prompts.
      {"ReplaceAsksForTheText", "{|}a", "<Alt-R>", {}, " Search for:"},
      {"ReplaceAsksForTheReplacement", "{|}a", "<Alt-R>a<Enter>", {}, " Replace with:"},
      {"ReplaceAsksForTheOptions", "{|}a", "<Alt-R>a<Enter>b<Enter>", {}, " Options (UWBGLN):"},
      {"ReplaceAsksBeforeEach", "{|}x a", Replace("a", "b", ""), "x a{|}", " Replace?  <Y/N/A/Q>:"},
      {"ReplaceEscAtTheReplacement", "{|}a", "<Alt-R>a<Enter>b<Esc>", "{|}a", ""},
      // Repeat last after a replace, and after an unfinished one.
      {"RepeatReplace", "{|}a a a", Replace("a", "b", "", "y") + "<Alt-F9>y", "b b{|} a"},
      {"RepeatReplaceWithoutAsking", "{|}a a\na a", Replace("a", "b", "n") + "<Down><Alt-F9>",
       "b a\na b{|}"},
      {"RepeatAfterAnAbortedReplaceDoesNothing", "{|}cat cat cat",
       Find("cat") + "<Alt-R>cat<Esc><Alt-F9>", "cat{|} cat cat", ""},
      {"RepeatAfterAReplaceAbortedAtTheOptionsRepeatsIt", "{|}a a",
       Replace("a", "b", "n") + "<Alt-R>a<Enter>c<Enter><Esc><Alt-F9>", "b c{|}"},
  };
  for (ScenarioCase& c : cases) c.setup.options.keyboardArea = SearchKeyTable();
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Search, ScenarioTest, ::testing::ValuesIn(Cases()), ScenarioName);

}  // namespace
}  // namespace pellomar
