// Search, search and replace and repeat last, driven by keys through the
// whole editor: F9 searches, Alt-F9 repeats, and Alt-R (which the shipped key
// table leaves free) is bound to search and replace for these cases.
#include <array>
#include <string>
#include <vector>

#include "support/KeyNotation.h"
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TestKeyTables.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

// The shipped key table with Alt-R for search and replace.
std::vector<uint8_t> SearchKeyTable() {
  // The pair 0, 19 is how the PC keyboard reports Alt-R: a zero byte, then scan code 19. The entry
  // ties that key to command 35, so Replace below works only in an editor started with this table;
  // both the table cases and SearchSetup put it in keyboardArea.
  return KeyTableWithFirst({{{0, 19}, 35}});
}

// The messages are compared as whole prompt rows, so the two leading blanks belong to them. Where
// a case expects this one, the text is unchanged; the cursor too stays put, except that a search
// with L has already moved to the block: LNotFoundOutsideTheBlock ends at the block begin.
const std::string kNotFound = "  Not found - Press <Esc> to continue";
// Expected when option L is given and no block is marked, also after F3 has deleted the marked
// one. It is a separate outcome from not found: the text may well contain the word, as in
// LWithoutABlock.
const std::string kNoBlock = "  No block is defined - Press <Esc> to continue";
// For expressions such as ^\b$ that can match nothing but empty text. An expression such as x* is
// no such case, since it could also take characters: on "ab" it stops at an empty match one
// character on instead of reporting this.
const std::string kOnlyEmpty = "  Expression matches only empty text - Press <Esc> to continue";

// A search for what with the option letters: the keys F9 and the two answers.
std::string Find(const std::string& what, const std::string& options = "") {
  // The strings go into the key notation unchanged, so what may itself hold keys such as
  // <Ctrl-P>M. An empty answer is a bare Enter, which accepts what the prompt offers: Find("cat",
  // "b") + Find("") therefore searches backward twice and stops on the second of three words.
  return "<F9>" + what + "<Enter>" + options + "<Enter>";
}

// A replace of what by with, the options and the answers to " Replace?".
std::string Replace(const std::string& what, const std::string& with, const std::string& options,
                    const std::string& answers = "") {
  // The answers follow without Enter because each question takes a single key: "nyy" declines the
  // first occurrence and accepts the next two, turning aaa into axyzxyz when a becomes xyz. With
  // option N no question comes, so answers must stay empty or its keys would reach the editor as
  // ordinary commands.
  return "<Alt-R>" + what + "<Enter>" + with + "<Enter>" + options + "<Enter>" + answers;
}

// Lines of x, then one holding the plain beginning of ZQXJ[A-Z]+ where the
// expression does not match, more lines, and the match: lines an expression
// search passes over in stretches, for its plain beginning.
std::string PrefixLines(const std::string& last) {
  // The 100 lines of x take 200 characters and the line after them 12 with its line feed. The 50
  // lines of y add 100, so last begins at offset 312.
  std::string text;
  for (int i = 0; i < 100; ++i) text += "x\n";
  // This line separates the two cases that use it. With case respected, ZQXJ1 fails on the digit
  // and zqxja on its small letters, so the search must go on to the last line. With U, zqxja does
  // match and ends at offset 200 + 6 + 5 = 211, which is where RPassesLinesOverIgnoringCase
  // inserts the cursor mark.
  text += "ZQXJ1 zqxja\n";
  for (int i = 0; i < 50; ++i) text += "y\n";
  return text + last;
}

// A forward search leaves the cursor just after the match, a backward one on its first character,
// and a repeat starts from there. So from the end of "cat cat cat", searching backward and
// repeating reaches the second word, while forward from the top it ends after the second. Option G
// or L replaces that starting point on every search, which is why a repeat with G finds the same
// occurrence again.
std::vector<ScenarioCase> Cases() {
  // The longest search text the prompt takes. Typing it with yyy appended offers 70 characters,
  // and the case passes only if the last three are dropped. The replacement prompt stops at 65,
  // hence x67.substr(2) as the expected text there.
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
      {"BackwardFromBeyondTheLineEndSearchesTheWholeLine", "cat\nthe cat          {|}",
       Find("cat", "b"), "cat\nthe {|}cat"},
      {"RepeatGoesOnToTheNext", "{|}cat cat cat", Find("cat") + "<Alt-F9>", "cat cat{|} cat"},
      {"RepeatBackwardGoesOnToTheOneBefore", "cat cat cat{|}", Find("cat", "b") + "<Alt-F9>",
       "cat {|}cat cat"},
      {"NotFound", "{|}dog", Find("cat"), "{|}dog", kNotFound},
      {"NotFoundBoxEndsWithEsc", "{|}dog", Find("cat") + "<Wait><Esc>", "{|}dog", ""},
      {"NotFoundDropsTheKeysTypedAhead", "{|}dog", Find("cat") + "xy<Wait><Esc><Wait>z", "z{|}dog",
       ""},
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
      {"OptionsHoldAtMostSeven", "{|}x cat\ncat", Find("cat", "uuuuuugb"), "x cat{|}\ncat"},
      {"EscAtTheTextSearchesNothing", "{|}cat", "<F9>cat<Esc>", "{|}cat", ""},
      {"EscAtTheOptionsSearchesNothing", "{|}cat", "<F9>cat<Enter><Esc>", "{|}cat", ""},
      {"EscKeepsTheOldText", "{|}cat cat", Find("cat") + "<F9>dog<Esc><Alt-F9>", "cat cat{|}"},
      {"RepeatAfterOptionsAbortedUsesTheNewText", "{|}cat dog cat",
       Find("cat") + "<F9>dog<Enter><Esc><Alt-F9>", "cat dog{|} cat"},
      {"OptionsIgnoreOtherCharacters", "x cat\ncat{|}", Find("cat", "q1g?"), "x cat{|}\ncat"},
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
      // A match in the line end (the two blanks after the last line, or a
      // line's carriage return and line feed) is replaced once per line.
      {"ReplaceBlanksByNothing", "{|}a b\nc d", Replace(" ", "", "gn"), "ab\ncd"},
      {"ReplaceBlanksByNothingAsking", "{|}a b", Replace(" ", "", "g", "yy"), "ab"},
      {"ReplaceBlanksOnTheLastLine", "{|}a b\nc d", Replace(" ", "_", "gn"), "a_b\nc_d_"},
      {"ReplaceLineEndsOncePerLine", "{|}ab\ncd\nef", Replace("<Ctrl-P>M<Ctrl-P>J", "Z", "gn"),
       "abZ\ncdZ\nef"},
      {"ReplaceALineEndByNothing", "{|}ab\ncd", Replace("b<Ctrl-P>M<Ctrl-P>J", "", "gn"), "a\ncd"},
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
      {"ReplaceInTheBlockByNothing", "x {[}a a a{]} a", Replace("a", "", "ln"), "x {[}  {]} a"},
      {"ReplaceInTheBlockByNothingFromItsBegin", "{[}a a a{]} a", Replace("a", "", "ln"),
       "{[}  {]} a"},
      {"ReplaceInTheBlockByNothingEmptiesIt", "{[}aaa{]}a", Replace("a", "", "ln"), "a"},
      {"ReplaceInABlockMarkedWithF5AndAltF5", "a a {|}a a a",
       "<F5><Right*3><Alt-F5>" + Replace("a", "b", "ln"), "a a {[}b b{]} a"},
      {"SearchInABlockMarkedWithF5AndAltF5", "cat {|}cat cat",
       "<F5><Right*4><Alt-F5><Ctrl-Home>" + Find("cat", "l"), "cat {[}cat{|} {]}cat"},
      {"SearchInTheBlockAfterItIsDeleted",
       "cat {|}cat cat",
       "<F5><Right*4><Alt-F5><F3>" + Find("cat", "l"),
       {},
       kNoBlock},
      {"ReplaceInTheBlockWithoutABlock", "{|}a", Replace("a", "b", "l"), "{|}a", kNoBlock},
      // The block and the markers behind a replacement move with the text.
      {"ReplaceMovesTheMarkersBehind", "{|}aa bb{0} cc{1}", Replace("aa", "a", "n"),
       "a{|} bb{0} cc{1}"},
      {"ReplaceLongerMovesTheBlock", "{|}a {[}bb{]} c", Replace("a", "xyz", "n"),
       "xyz{|} {[}bb{]} c"},
      {"ReplaceNotFound", "{|}b", Replace("a", "c", "g"), "{|}b", kNotFound},
      // The prompts.
      {"ReplacementHoldsAtMost65", "{|}a", Replace("a", x67 + "yyy", "n"), x67.substr(2) + "{|}"},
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

      // R: the search text is a regular expression, matched within one line.
      {"RFindsAClass", "{|}ab 12 cd", Find("[0-9]+", "r"), "ab 12{|} cd", ""},
      {"RNegatedClassAndDot", "{|}x-a xyz x-y", Find("x[^a-z].", "R"), "x-a{|} xyz x-y"},
      {"RCaretOnlyAtTheLineStart", "{|}xab\nab", Find("^ab", "r"), "xab\nab{|}"},
      {"RCaretNotFromInsideTheLine", "a{|}b\nab", Find("^a", "r"), "ab\na{|}b"},
      {"RDollarAtTheLineEnd", "{|}ab x\nab", Find("ab$", "r"), "ab x\nab{|}"},
      {"RNeverAcrossTheLineEnd", "{|}a\nb", Find("a\\s*b", "r"), "{|}a\nb", kNotFound},
      {"RAlternation", "{|}dog cat", Find("cat|dog", "r") + "<Alt-F9>", "dog cat{|}"},
      {"RGroupsAndQuantifiers", "{|}ab abab ababab", Find("(ab){3}", "r"), "ab abab ababab{|}"},
      {"RCaseMattersWithoutU", "{|}ABC abc", Find("a.c", "r"), "ABC abc{|}"},
      {"RUIgnoresCase", "{|}x ABC", Find("a[b]c", "ru"), "x ABC{|}"},
      {"RUDoesNotFoldAboveAscii", "{|}{0xC9} {0xE9}", Find("<0xE9>", "ur"), "{0xC9} {0xE9}{|}"},
      {"RWholeWord", "{|}cats cat", Find("ca[a-z]", "rw"), "cats cat{|}"},
      {"RWholeWordNotFound", "{|}cats", Find("ca.", "WR"), "{|}cats", kNotFound},
      {"RBackward", "ab 12 cd 34{|}", Find("[0-9]+", "rb") + "<Alt-F9>", "ab {|}12 cd 34"},
      {"RBackwardNotAMatchRunningPastTheCursor", "x1\nab 12{|}34", Find("[0-9]+", "rb"),
       "x{|}1\nab 1234"},
      {"RBackwardWholeWord", "cat cats{|}", Find("ca[a-z]", "rbw"), "{|}cat cats"},
      {"RGStartsAtTheTop", "ab1\ncd2 {|}x3", Find("[0-9]", "Rg"), "ab1{|}\ncd2 x3"},
      {"RLInTheBlockOnly", "12 {[}ab 34 cd{]} 56", Find("[0-9]+", "lr"), "12 {[}ab 34{|} cd{]} 56"},
      {"RLNotFoundOutsideTheBlock", "{|}x{[}ab{]} 12", Find("[0-9]", "rl"), "x{[}{|}ab{]} 12",
       kNotFound},
      {"RAtTheEndOfALongLine", "{|}" + std::string(990, 'x') + "abc123", Find("[a-c]+[0-9]+$", "r"),
       std::string(990, 'x') + "abc123{|}"},
      {"RPassesLinesOverForItsPlainBeginning", "{|}" + PrefixLines("ab ZQXJAB c"),
       Find("ZQXJ[A-Z]+", "r"), PrefixLines("ab ZQXJAB{|} c")},
      {"RPassesLinesOverIgnoringCase", "{|}" + PrefixLines("ab zqxjAB c"), Find("ZQXJ[A-Z]+", "ru"),
       PrefixLines("ab zqxjAB c").insert(100 * 2 + 11, "{|}")},
      {"RAnEmptyMatchNeverWhereItStarted", "{|}ab", Find("x*", "r"), "a{|}b"},
      {"RAnEmptyMatchRepeatedMovesOn", "{|}ab", Find("x*", "r") + "<Alt-F9>", "ab{|}"},
      {"ROnlyEmptyIsReported", "{|}ab", Find("^(?=a)|$", "r"), "{|}ab", kOnlyEmpty},
      {"ROnlyEmptyAnchorsAreReported", "{|}ab", Find("^\\b$", "r"), "{|}ab", kOnlyEmpty},
      {"RInvalidExpression", "a{|}b", Find("a(b", "r"), "a{|}b",
       "  Invalid expression at column 4: missing closing parenthesis"},
      {"RInvalidQuantifier", "{|}ab", Find("*a", "r"), "{|}ab",
       "  Invalid expression at column 1: quantifier does not follow a repeatable item"},
      {"RInvalidKeepsTheLastSearch", "{|}a(b a(b",
       Find("a(b") + Find("a(", "r") + "<Wait><Esc><Wait><Alt-F9>", "a(b a(b{|}", ""},
      {"RInvalidKeepsTheLastTextAndOptions",
       "{|}a(b a(b",
       Find("a(b", "b") + Find("a(", "r") + "<Wait><Esc><Wait><F9>",
       {},
       " Search for: a(b"},
      {"RTooComplexForALineIsReported", "{|}x\n" + std::string(40, 'a') + "c b",
       Find("(a+)+b", "r"), "{|}x\n" + std::string(40, 'a') + "c b",
       "  Expression too complex for a line; search stopped - Press <Esc> to continue"},
      {"RLiteralWithoutR", "{|}a.c abc", Find("a.c"), "a.c{|} abc"},
      // R in replace: \0 the match, \1 to \9 its groups, \\ a backslash.
      {"RReplaceSwapsGroups", "{|}ab12 cd34", Replace("([a-z]+)([0-9]+)", "\\2\\1", "rgn"),
       "12ab 34cd{|}"},
      {"RReplaceTheWholeMatch", "{|}a1b22", Replace("[0-9]+", "[\\0]", "gnr"), "a[1]b[22]{|}"},
      {"RReplaceBackslashes", "{|}abc", Replace("b", "\\\\\\x\\", "rn"), "a\\\\x\\{|}c"},
      {"RReplaceAGroupThatTookNoPart", "{|}ab", Replace("(a)|b", "[\\1]", "rgn"), "[a][]{|}"},
      {"RReplaceAsking", "{|}a1 b2 c3", Replace("[a-z]([0-9])", "\\1", "rg", "nyy"), "a1 2 3{|}"},
      {"RReplaceAnEmptyMatchMovesOn", "{|}abc", Replace("x*", "-", "rgn"), "-a-b-c-{|}"},
      {"RReplaceAnEmptyMatchByNothingEnds", "{|}ab\ncd", Replace("x*", "", "rgn"), "ab\ncd{|}"},
      {"RReplaceOverLines", "{|}a1\nb22\n3", Replace("^[a-z]?([0-9]+)$", "\\1x", "rgn"),
       "1x\n22x\n3x{|}"},
      {"RReplaceBackward", "a1 b22\nc333{|}", Replace("[0-9]+", "#", "rbgn"), "{|}a# b#\nc#"},
      {"RReplaceInTheBlock", "1 {[}2 3{]} 4", Replace("[0-9]", "#", "rln"), "1 {[}# #{]} 4"},
      {"RReplaceIgnoringCaseWholeWords", "{|}Ab ab aB abc", Replace("ab", "x", "rugwn"),
       "x x x{|} abc"},
      {"RReplaceTooLongIsRefused", "{|}" + std::string(990, 'a'), Replace("a+", "\\0\\0", "rn"),
       std::string(990, 'a') + "{|}", "  Line too long - Press <Esc> to continue"},
      {"RReplaceInvalidKeepsTheLastReplace", "{|}a a a",
       Replace("a", "x", "n") + Replace("(", "y", "rn") + "<Wait><Esc><Wait><Alt-F9>", "x x{|} a"},
      {"RReplaceOnlyEmptyIsReported", "{|}ab", Replace("$", "x", "rgn"), "{|}ab", kOnlyEmpty},
  };
  // The rows name no key table themselves, so it is filled in here. The loop must take each case
  // by reference: on a copy the binding would be lost, and the replace cases would press an Alt-R
  // that starts nothing.
  for (ScenarioCase& c : cases) c.setup.options.keyboardArea = SearchKeyTable();
  return cases;
}

// Each row becomes a test of its own, named through ScenarioName. Googletest accepts only letters,
// digits and underscores in such names and wants them unique within the suite, so a new row needs
// a first field that keeps to this.
INSTANTIATE_TEST_SUITE_P(Search, ScenarioTest, ::testing::ValuesIn(Cases()), ScenarioName);

// The editor of the cases above, for the checks a table does not make.
TestEditorSetup SearchSetup() {
  TestEditorSetup setup;
  setup.options.keyboardArea = SearchKeyTable();
  // This comes to 33,554,432, against the 65,536 that RunningShortOfMemoryEndsTheReplace sets over
  // it. The abort tests load texts of 20000 lines on this setup, and there a shortage of memory
  // would end the command before the abort does. The table cases leave the budget at its default.
  setup.options.heapBudget = std::size_t{32} << 20;
  return setup;
}

// The attribute of the cells first..last (screen columns) of a screen row.
std::string AttrsOf(const TestEditor& t, int row, int first, int last) {
  // Both end columns are included, so columns 3 to 5 give three numbers. The attributes are
  // written out in decimal, each followed by a blank, so that a failed comparison shows which cell
  // differs.
  std::string attrs;
  for (int c = first; c <= last; ++c) attrs += std::to_string(t.Attr(row, c)) + " ";
  return attrs;
}

// The expected side for AttrsOf: n cells of one attribute. It has to keep the same format, down to
// the blank after the last number, or equal cells would compare as different.
std::string Repeated(uint8_t attr, int n) {
  std::string attrs;
  for (int i = 0; i < n; ++i) attrs += std::to_string(attr) + " ";
  return attrs;
}

// The parameter picks the display: true for colour, false for monochrome. The two may use
// different attribute values, so the test reads them from the running editor instead of spelling
// them out.
class SearchPaint : public ::testing::TestWithParam<bool> {};

// The first text line is on screen row 3, so "x cat y" is on row 4, with cat in columns 3 to 5.
// The cells on both sides and the line above are checked too, since a paint one column too wide
// would otherwise pass.
TEST_P(SearchPaint, PaintsTheMatchInTheStatusColourUntilTheNextKey) {
  TestEditorSetup setup = SearchSetup();
  setup.colour = GetParam();
  TestEditor t(setup);
  // Read only after the editor is built, because setup.colour has to be set before that for the
  // attributes to belong to the display under test.
  const uint8_t status = t.ed.screen.video.Attributes[AttrStatus];
  const uint8_t text = t.ed.screen.video.Attributes[AttrText];
  // If the two attributes were equal, the comparisons below would hold whether or not anything was
  // painted.
  ASSERT_NE(status, text);
  t.SetText("first\n{|}x cat y");
  t.Type(Find("cat"));
  // Waiting() is true while a painted match, a question or a message holds the editor for a key.
  // The cells must be looked at in this state, as the next key takes the paint away.
  ASSERT_TRUE(t.Waiting()) << "the match stays painted until a key comes";
  ExpectRow(t, 4, "x cat y");
  EXPECT_EQ(AttrsOf(t, 4, 3, 5), Repeated(status, 3));
  EXPECT_EQ(AttrsOf(t, 4, 1, 2), Repeated(text, 2));
  EXPECT_EQ(AttrsOf(t, 4, 6, 7), Repeated(text, 2));
  EXPECT_EQ(AttrsOf(t, 3, 1, 5), Repeated(text, 5));
  // The hardware cursor stands after the match.
  EXPECT_EQ(t.ed.screen.video.cursorRow, 4);
  EXPECT_EQ(t.ed.screen.video.cursorCol, 6);
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochrome, SearchPaint, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The suffix googletest adds to the test name, so that a failure tells
                           // which display it was on.
                           return info.param ? "Colour" : "Monochrome";
                         });

// The z has two effects: it removes the paint and is then carried out as typing at the cursor,
// giving "x catz y". All eight cells of that row must be back in the text attribute, the three of
// the match included.
TEST(SearchScreen, TheKeyThatEndsThePaintIsTheNextCommand) {
  TestEditor t(SearchSetup());
  const uint8_t text = t.ed.screen.video.Attributes[AttrText];
  t.SetText("{|}x cat y");
  t.Type(Find("cat") + "z");
  ASSERT_FALSE(t.Waiting());
  ExpectText(t, "x catz{|} y");
  EXPECT_EQ(AttrsOf(t, 3, 1, 8), Repeated(text, 8));
}

// The match lies past column 80, so the window has to scroll sideways before it can be painted.
// The test does not fix how far; it reads firstCol and works out the screen columns from it.
TEST(SearchScreen, PaintsAMatchBeyondTheScreenAfterScrollingSideways) {
  TestEditor t(SearchSetup());
  const uint8_t status = t.ed.screen.video.Attributes[AttrStatus];
  t.SetText("{|}" + std::string(96, 'x') + " cat");  // cat in columns 98 to 100
  t.Type(Find("cat"));
  ASSERT_TRUE(t.Waiting());
  const EditWindow* w = t.Window();
  ASSERT_GT(w->firstCol, 1);
  // Turns text column 98 into a screen column, both counted from 1. If the window began at column
  // 31, for example, cat would start in screen column 98 - 31 + 1 = 68.
  const int first = 98 - w->firstCol + 1;
  ASSERT_GE(first, 2);
  // With the match ending in column 79 at the latest, the cursor behind it, at first + 3, still
  // falls within 80 columns.
  ASSERT_LE(first + 2, 79) << "a column to spare after the match";
  EXPECT_EQ(t.Row(3).substr(static_cast<std::size_t>(first - 1), 3), "cat");
  EXPECT_EQ(AttrsOf(t, 3, first, first + 2), Repeated(status, 3));
  EXPECT_EQ(t.ed.screen.video.cursorCol, first + 3);
}

// The single answer n declines the occurrence in columns 1 and 2, and the search goes on to the
// one in columns 4 and 5, where the second question is left open. The cursor already stands after
// the occurrence being asked about, although nothing has been replaced.
TEST(SearchScreen, PaintsTheOccurrenceWhileAskingToReplace) {
  TestEditor t(SearchSetup());
  const uint8_t status = t.ed.screen.video.Attributes[AttrStatus];
  const uint8_t text = t.ed.screen.video.Attributes[AttrText];
  t.SetText("{|}ab ab");
  t.Type(Replace("ab", "x", "g", "n"));
  ASSERT_TRUE(t.Waiting());
  ExpectRow(t, 2, " Replace?  <Y/N/A/Q>:");
  EXPECT_EQ(AttrsOf(t, 3, 1, 3), Repeated(text, 3)) << "the declined one is no longer painted";
  EXPECT_EQ(AttrsOf(t, 3, 4, 5), Repeated(status, 2));
  ExpectText(t, "ab ab{|}");
}

// The second window opens as the current one, so SetText and the search act on it. Option G goes
// to the top of that text only: the word in the first window would come first if windows were
// searched in turn, yet the cursor there must not move.
TEST(SearchScreen, SearchesOnlyTheTextOfTheCurrentWindow) {
  TestEditor t(SearchSetup());
  t.SetText("{|}cat");
  t.Type("<Ctrl-O><Ctrl-A>other<Enter>");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  t.SetText("{|}dog\ncat");
  t.Type(Find("cat", "g"));
  EXPECT_EQ(t.Window(), t.Window(2));
  ExpectText(t, "dog\ncat{|}");
  ExpectText(t, "{|}cat", 1);
}

// With L the search goes to the block, in whichever window shows it.
TEST(SearchScreen, WithinTheBlockGoesToTheWindowOfTheBlock) {
  TestEditor t(SearchSetup());
  t.SetText("{|}cat {[}a cat{]}");
  t.Type("<Ctrl-O><Ctrl-A>other<Enter>");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  t.SetText("{|}cat");
  t.Type(Find("cat", "l"));
  EXPECT_EQ(t.Window(), t.Window(1));
  ExpectText(t, "cat {[}a cat{|}{]}");
}

// Here the words on both sides of the block and the one in the second window must survive. The
// modified flags tell the windows apart as well: only the one holding the block is marked,
// although the command was typed in the other.
TEST(SearchScreen, ReplaceWithinTheBlockOfAnotherWindow) {
  TestEditor t(SearchSetup());
  t.SetText("{|}cat {[}a cat{]} cat");
  t.Type("<Ctrl-O><Ctrl-A>other<Enter>");
  t.SetText("{|}cat");
  t.Type(Replace("cat", "dog", "ln"));
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.Window(), t.Window(1));
  ExpectText(t, "cat {[}a dog{]} cat", 1);
  ExpectText(t, "cat", 2);
  EXPECT_TRUE(t.Window(1)->modified);
  EXPECT_FALSE(t.Window(2)->modified);
}

// Two windows on one file share its text: a replace in one shows in both.
TEST(SearchScreen, ReplaceInATextTwoWindowsShow) {
  ScratchDirectory dir;
  dir.Put("a.txt", "one cat\ntwo cat\n");
  TestEditorSetup setup = SearchSetup();
  setup.workDir = dir.path();
  setup.args = {"a.txt"};
  TestEditor t(setup);
  t.Type("<Ctrl-O><Ctrl-A>a.txt<Enter>");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  // The same textId in both windows shows that opening the file again attached the second window
  // to the text already loaded. Without this the checks below could pass or fail on two separate
  // copies.
  ASSERT_EQ(t.Window(1)->textId, t.Window(2)->textId);
  ASSERT_EQ(t.Window(), t.Window(2));
  // The cursor is first moved to the second line, so the word on the first line can be replaced
  // only if G really starts at the top. One command must then change both lines, mark both windows
  // as modified and redraw both.
  t.Type("<Down>" + Replace("cat", "mouse", "gn"));
  ASSERT_FALSE(t.Waiting());
  ExpectText(t, "one mouse\ntwo mouse\n", 1);
  ExpectText(t, "one mouse\ntwo mouse{|}\n", 2);
  EXPECT_TRUE(t.Window(1)->modified);
  EXPECT_TRUE(t.Window(2)->modified);
  const int top1 = t.Window(1)->firstTextRow, top2 = t.Window(2)->firstTextRow;
  ExpectRow(t, top1, "one mouse");
  ExpectRow(t, top1 + 1, "two mouse");
  ExpectRow(t, top2, "one mouse");
  // Closed, the window leaves the text to the other one, where the search
  // finds the new words.
  t.Type("<F10>");
  ASSERT_EQ(t.ed.text.WindowCount, 1);
  // G makes the result independent of where the remaining window had its cursor.
  t.Type(Find("mouse", "g"));
  ExpectText(t, "one mouse{|}\ntwo mouse\n");
}

// Lines of one word each, the word "cat" only in the last.
std::string LongText(int lines, const std::string& word, const std::string& last) {
  std::string text = "{|}";
  for (int i = 1; i < lines; ++i) text += word + "\n";
  return text + last;
}

// Ctrl-U aborts the command, and Esc closes the message this puts up. With both keys the editor is
// back at its commands; ShowsCommandAbortedUntilEsc feeds Ctrl-U alone to see the message itself.
const std::string kAbort = "<Ctrl-U><Esc>";

TEST(SearchAbort, StopsALongSearchAtOnce) {
  TestEditor t(SearchSetup());
  t.SetText(LongText(20000, "x", "cat"));
  t.console.FeedLater(KeyBytes(kAbort), 15);
  t.Type(Find("cat"));
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.SearchText, "cat") << "the abort came after the prompts";
  EXPECT_EQ(t.Window()->lineNumber, 1) << "the search stopped before the match";
  EXPECT_FALSE(t.Window()->modified);
  ExpectRow(t, 2, "");
  // The editor goes on as before: the same search runs to the match.
  t.Type("<Alt-F9><Right>");
  EXPECT_EQ(t.Window()->lineNumber, 20000);
}

// The same abort for the expression search. The expression begins with a class, so unlike
// ZQXJ[A-Z]+ it has no plain letters at its start, and the search must notice the keys while
// trying line after line.
TEST(SearchAbort, StopsALongExpressionSearchAtOnce) {
  TestEditor t(SearchSetup());
  t.SetText(LongText(20000, "x", "cat"));
  t.console.FeedLater(KeyBytes(kAbort), 15);
  t.Type(Find("[c]a+t", "r"));
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.Window()->lineNumber, 1) << "the search stopped before the match";
  ExpectRow(t, 2, "");
  t.Type("<Alt-F9><Right>");
  EXPECT_EQ(t.Window()->lineNumber, 20000);
}

TEST(SearchAbort, ShowsCommandAbortedUntilEsc) {
  TestEditor t(SearchSetup());
  t.SetText(LongText(20000, "x", "cat"));
  t.console.FeedLater(KeyBytes("<Ctrl-U>"), 15);
  t.Type(Find("cat"));
  ASSERT_TRUE(t.Waiting());
  ExpectRow(t, 2, "  Command aborted - Press <Esc> to continue");
  EXPECT_EQ(t.Window()->lineNumber, 1);
}

// The lines of a text after a replace of "a" by "b" on every line: how many
// lines begin with b, and whether they all come before the others.
struct Replaced {
  int count = 0;
  // Starts out true and so also holds for a text without any replacement; a test relying on it has
  // to check count as well.
  bool prefix = true;
};

Replaced CountReplaced(const TestEditor& t) {
  Replaced r;
  bool seenA = false;
  for (const TextLine* line = FirstLineOf(t.Window()->curLine); line != nullptr;
       line = line->next()) {
    // Cells of a line count from 1, so this is its first character. The texts used here have
    // exactly one character on every line, which makes one look per line enough.
    const uint8_t ch = line->text()[1];
    if (ch == 'b') {
      ++r.count;
      // A b after a line that is still unreplaced means the replace did not go strictly from top
      // to bottom. For lines b, b, a, b the result is a count of 3 with prefix false.
      if (seenA) r.prefix = false;
    } else {
      seenA = true;
    }
  }
  return r;
}

TEST(SearchAbort, StopsALongReplaceKeepingTheReplacementsMade) {
  const int lines = 20000;
  TestEditor t(SearchSetup());
  t.SetText(LongText(lines, "a", "a"));
  // The abort has to land after the first replacement and before the last of the 20000. Where
  // exactly it lands is left open, so the test only bounds the count and compares it with the
  // cursor line.
  t.console.FeedLater(KeyBytes(kAbort), 5000);
  t.Type(Replace("a", "b", "gn"));
  ASSERT_FALSE(t.Waiting());
  const Replaced r = CountReplaced(t);
  EXPECT_GT(r.count, 0);
  EXPECT_LT(r.count, lines);
  EXPECT_TRUE(r.prefix) << "the first lines replaced, none after the abort";
  EXPECT_TRUE(t.Window()->modified);
  EXPECT_EQ(t.Window()->lineNumber, r.count) << "the cursor stays on the last replacement";
  ExpectRow(t, 2, "");
  // Repeating it replaces the rest.
  t.Type("<Alt-F9>");
  EXPECT_EQ(CountReplaced(t).count, lines);
}

TEST(SearchAbort, AtTheQuestionKeepsTheReplacementsMade) {
  TestEditor t(SearchSetup());
  t.SetText("{|}a a a");
  // The delay of 1,073,741,824 is meant never to run out by itself, so the keys come at the second
  // question, after y has answered the first. The occurrence then being asked about stays as it
  // is, with the cursor behind it.
  t.console.FeedLater(KeyBytes(kAbort), 1 << 30);  // when the editor waits
  t.Type(Replace("a", "b", "g", "y"));
  ASSERT_FALSE(t.Waiting());
  ExpectText(t, "b a{|} a");
  ExpectRow(t, 2, "");
}

// A line that cannot grow further ends the replace; the replacements made
// stay.
TEST(SearchLimits, ALineTooLongEndsTheReplace) {
  TestEditor t(SearchSetup());
  t.SetText("{|}" + std::string(990, 'a') + "\nb");
  t.Type(Replace("a", "aa", "gn"));
  ASSERT_TRUE(t.Waiting());
  ExpectRow(t, 2, "  Line too long - Press <Esc> to continue");
  const TextLine* first = FirstLineOf(t.Window()->curLine);
  EXPECT_GT(LineLength(first), 990);
  EXPECT_LE(first->capacity, MaxLineCells);
  // Old and new text consist of the same letter, so any other byte in the line would come from the
  // replacement that was refused halfway. Columns run from 1 to the length inclusive.
  for (int c = 1; c <= LineLength(first); ++c) ASSERT_EQ(first->text()[c], 'a') << c;
  EXPECT_TRUE(t.Window()->modified);
}

// A longer replacement widens a line only when its cells cannot hold the
// text: a short line replaced longer and back again and again keeps a short
// buffer, and is never refused as too long.
TEST(SearchLimits, AShortLineWidenedAgainAndAgainStaysShort) {
  TestEditor t(SearchSetup());
  t.SetText("{|}ab\nend");
  // Each round takes the line from 2 characters to 3 and back. If every widening enlarged the
  // buffer by even one cell, 150 rounds would far exceed the limit of 16 checked below.
  for (int round = 0; round < 150; ++round) {
    t.Type(Replace("ab", "abc", "gn") + Replace("abc", "ab", "gn"));
    ASSERT_FALSE(t.Waiting()) << "round " << round << ": " << t.PromptRow();
  }
  const TextLine* first = FirstLineOf(t.Window()->curLine);
  EXPECT_EQ(LineLength(first), 2);
  EXPECT_LT(first->capacity, 16);
}

TEST(SearchLimits, RunningShortOfMemoryEndsTheReplace) {
  TestEditorSetup setup = SearchSetup();
  // Chosen to run out partway: the 400 lines begin with 9 characters each, 3,600 in all, but with
  // five words of 40 and four blanks each grows to 204. All of them would need 81,600 characters,
  // more than the 65,536 allowed here.
  setup.options.heapBudget = 64 << 10;
  TestEditor t(setup);
  std::string text = "{|}";
  for (int i = 0; i < 400; ++i) text += "a a a a a\n";
  t.SetText(text);
  const std::string longer(40, 'x');
  t.Type(Replace("a", longer, "gn"));
  ASSERT_TRUE(t.Waiting());
  ExpectRow(t, 2, "  Insufficient memory - Press <Esc> to continue");
  EXPECT_EQ(t.ed.text.MemoryReserve, 4000);
  // Every line before the cursor's is replaced, none after it.
  const EditWindow* w = t.Window();
  const std::string done = longer + " " + longer + " " + longer + " " + longer + " " + longer;
  int n = 1;
  // The counter n follows the walk through the lines from 1, so it can be compared with the
  // window's line number.
  for (const TextLine* line = FirstLineOf(w->curLine); line != nullptr; line = line->next(), ++n) {
    const std::string chars(reinterpret_cast<const char*>(line->text() + 1),
                            static_cast<std::size_t>(LineLength(line)));
    // The cursor's own line is left out of both checks, because memory may run short between two
    // of its five replacements. The last line is skipped too, being the empty one after the final
    // line feed.
    if (n < w->lineNumber) {
      ASSERT_EQ(chars, done) << "line " << n;
    } else if (n > w->lineNumber && line->next() != nullptr) {
      ASSERT_EQ(chars, "a a a a a") << "line " << n;
    }
  }
  // Without these bounds the loop could pass having compared no replaced line, or no untouched
  // one.
  EXPECT_GT(w->lineNumber, 1);
  EXPECT_LT(w->lineNumber, 400);
}

}  // namespace
}  // namespace pellomar
