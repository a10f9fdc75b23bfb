#include "platform/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>

namespace pellomar {

namespace {

// How far one match may go before it is given up: the library's count of
// steps, the depth of its backtracking and (for JIT code) its stack. Enough
// for any sensible expression over a line of 998 characters, little enough
// that a runaway one is stopped within a few milliseconds.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 10000;
constexpr std::size_t kJitStackBytes = 1 << 20;

bool IsAsciiAlnum(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0;
}

// The offset after a quoted run \Q...\E that opens at p[at], or p.size()
// when it runs to the end.
std::size_t SkipQuoted(std::string_view p, std::size_t at) {
  const std::size_t end = p.find("\\E", at + 2);
  return end == std::string_view::npos ? p.size() : end + 2;
}

// The offset after the character class that opens at p[at] ('['): a ']'
// right after the opening (or after its '^') is a member, and so are an
// escaped or quoted one and a POSIX class such as [:alpha:].
std::size_t SkipClass(std::string_view p, std::size_t at) {
  std::size_t i = at + 1;
  if (i < p.size() && p[i] == '^') ++i;
  if (i < p.size() && p[i] == ']') ++i;
  while (i < p.size() && p[i] != ']') {
    if (p.substr(i).starts_with("\\Q")) {
      i = SkipQuoted(p, i);
    } else if (p[i] == '\\') {
      i += p.substr(i).starts_with("\\c") ? 3 : 2;  // \cX is one character
    } else if (p.substr(i).starts_with("[:")) {
      // [:name:] or [:^name:]; any other '[' is a member like the rest.
      std::size_t j = i + 2;
      if (j < p.size() && p[j] == '^') ++j;
      const std::size_t name = j;
      while (j < p.size() && std::islower(static_cast<unsigned char>(p[j])) != 0) ++j;
      i = j > name && p.substr(j).starts_with(":]") ? j + 2 : i + 1;
    } else {
      ++i;
    }
  }
  return std::min(i + 1, p.size());
}

// The offset after the item at p[at] inside which no bracket or bar counts:
// an escape, a quoted run, a character class or a comment; else at + 1.
std::size_t SkipItem(std::string_view p, std::size_t at) {
  const std::string_view rest = p.substr(at);
  if (rest.starts_with("\\Q")) return SkipQuoted(p, at);
  // \cX is one control character, whatever X is.
  if (rest.starts_with("\\c")) return std::min(at + 3, p.size());
  if (rest.starts_with("\\")) return std::min(at + 2, p.size());
  if (rest.starts_with("[")) return SkipClass(p, at);
  if (rest.starts_with("(?#")) {
    // A comment ends at the first ')', whatever stands before it.
    const std::size_t end = p.find(')', at);
    return end == std::string_view::npos ? p.size() : end + 1;
  }
  return at + 1;
}

// The offset after the group that opens at p[at] ('('); p.size() when it is
// not closed (the library has accepted the expression, so it is).
std::size_t SkipGroup(std::string_view p, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < p.size();) {
    if (p[i] == '(' && !p.substr(i).starts_with("(?#")) {
      ++depth;
      ++i;
    } else if (p[i] == ')') {
      if (--depth == 0) return i + 1;
      ++i;
    } else {
      i = SkipItem(p, i);
    }
  }
  return p.size();
}

// Whether a bar stands outside every group: then a match need not begin
// with the text before it.
bool HasTopLevelBar(std::string_view p) {
  for (std::size_t i = 0; i < p.size();) {
    if (p[i] == '|') return true;
    i = p[i] == '(' && !p.substr(i).starts_with("(?#") ? SkipGroup(p, i) : SkipItem(p, i);
  }
  return false;
}

// Whether the scans here read the expression as the library does: not when
// it quotes (\Q...\E), holds comments, verbs or callouts ((*...) and (?C...),
// whose names and texts may hold any bracket), resets the start of the match
// (\K), or sets the extended
// syntax ((?x) and its kin), in which
// blanks and # comments are not what they seem. Such an
// expression is taken to match text, with no plain beginning.
bool PlainSyntax(std::string_view p) {
  if (p.find("\\Q") != std::string_view::npos || p.find("\\E") != std::string_view::npos ||
      p.find("(?#") != std::string_view::npos || p.find("(*") != std::string_view::npos ||
      p.find("(?C") != std::string_view::npos || p.find("\\K") != std::string_view::npos) {
    return false;
  }
  for (std::size_t at = p.find("(?"); at != std::string_view::npos; at = p.find("(?", at + 2)) {
    for (std::size_t i = at + 2; i < p.size(); ++i) {
      const char ch = p[i];
      if (ch == 'x') return false;
      if (std::isalpha(static_cast<unsigned char>(ch)) == 0 && ch != '-' && ch != '^') break;
    }
  }
  return true;
}

// Whether the expression holds anything that takes up a character: a
// literal, a dot, a class, an escape that stands for characters, a back
// reference or a call of a group. Anchors, \b and its kin, lookarounds,
// option settings, comments, verbs, quantifiers and the group brackets and
// bars themselves take up none. Anything not plainly zero-width counts as
// taking up a character, so that an expression is refused as matching only
// the empty string only when it surely does.
bool TakesACharacter(std::string_view p) {
  if (!PlainSyntax(p)) return true;
  std::size_t i = 0;
  while (i < p.size()) {
    const char ch = p[i];
    switch (ch) {
      case '\\': {
        if (i + 1 >= p.size()) return true;
        const char next = p[i + 1];
        if (next == 'Q') {
          const std::size_t end = p.find("\\E", i + 2);
          if (end != i + 2) return true;
          i = end + 2;
        } else if (std::string_view("bBAzZGKE").find(next) != std::string_view::npos) {
          i += 2;
        } else {
          return true;
        }
        break;
      }
      case '^':
      case '$':
      case '|':
      case ')':
      case '*':
      case '+':
      case '?':
        ++i;
        break;
      case '{': {
        // A quantifier {n}, {n,} or {n,m}; any other brace is a literal.
        std::size_t j = i + 1;
        while (j < p.size() && std::isdigit(static_cast<unsigned char>(p[j]))) ++j;
        if (j == i + 1) return true;
        if (j < p.size() && p[j] == ',') {
          ++j;
          while (j < p.size() && std::isdigit(static_cast<unsigned char>(p[j]))) ++j;
        }
        if (j >= p.size() || p[j] != '}') return true;
        i = j + 1;
        break;
      }
      case '(': {
        const std::string_view rest = p.substr(i);
        if (rest.starts_with("(?#")) {
          i = SkipItem(p, i);
        } else if (rest.starts_with("(?=") || rest.starts_with("(?!") || rest.starts_with("(?<=") ||
                   rest.starts_with("(?<!") || rest.starts_with("(?*") ||
                   rest.starts_with("(?<*")) {
          // A lookaround, (?* and (?<* the ones that may be backtracked into.
          i = SkipGroup(p, i);
        } else if (rest.starts_with("(?:") || rest.starts_with("(?|") || rest.starts_with("(?>")) {
          i += 3;
        } else if (rest.starts_with("(?<") || rest.starts_with("(?P<") || rest.starts_with("(?'")) {
          // A named group: on after its name, letters, digits and '_' closed
          // by '>' (or the quote). Any other form counts.
          const std::size_t name = rest.find_first_of("<'") + 1;
          const char close = rest[name - 1] == '\'' ? '\'' : '>';
          std::size_t end = name;
          while (end < rest.size() && (IsAsciiAlnum(rest[end]) || rest[end] == '_')) ++end;
          if (end == name || end >= rest.size() || rest[end] != close) return true;
          i += end + 1;
        } else if (rest.starts_with("(?")) {
          // Option letters, closed by ')' or opening a group with ':';
          // anything else (a call, a condition, a callout) counts.
          std::size_t j = i + 2;
          while (j < p.size() && (std::isalpha(static_cast<unsigned char>(p[j])) != 0 ||
                                  p[j] == '-' || p[j] == '^')) {
            ++j;
          }
          if (j == i + 2 || j >= p.size() || (p[j] != ')' && p[j] != ':')) return true;
          i = j + 1;
        } else if (rest.starts_with("(*")) {
          // A verb such as (*FAIL) or (*UTF); the forms with a ':' hold an
          // expression of their own.
          const std::size_t close = p.find_first_of(":)", i + 2);
          if (close == std::string_view::npos || p[close] == ':') return true;
          i = close + 1;
        } else {
          ++i;
        }
        break;
      }
      default:
        return true;
    }
  }
  return false;
}

// The plain characters a match begins with (after a leading ^): literals
// and escaped punctuation, up to the first character of any other kind. A
// character that a quantifier may repeat no times is left out, and so is
// one that folds beyond ASCII when ignoring case in UTF-8 text (k and s
// have Unicode partners), and every byte above ASCII then.
std::string LiteralPrefixOf(std::string_view p, const Regex::Options& options) {
  if (!PlainSyntax(p) || HasTopLevelBar(p)) return {};
  std::string prefix;
  std::size_t i = p.starts_with("^") ? 1 : 0;
  while (i < p.size()) {
    char ch = p[i];
    std::size_t next = i + 1;
    if (ch == '\\') {
      if (next >= p.size() || IsAsciiAlnum(p[next]) ||
          static_cast<unsigned char>(p[next]) >= 0x80) {
        break;
      }
      ch = p[next];
      next = i + 2;
    } else if (std::string_view("^$.|?*+()[]{}").find(ch) != std::string_view::npos) {
      break;
    }
    const auto byte = static_cast<unsigned char>(ch);
    if (options.ignoreCase && options.utf8 &&
        (byte >= 0x80 || ch == 'k' || ch == 'K' || ch == 's' || ch == 'S')) {
      break;
    }
    // In UTF-8 a quantifier takes the whole character, all its bytes.
    std::size_t end = next;
    if (options.utf8 && byte >= 0x80) {
      while (end < p.size() && (static_cast<unsigned char>(p[end]) & 0xC0) == 0x80) ++end;
    }
    if (end < p.size() && (p[end] == '?' || p[end] == '*' || p[end] == '{')) break;
    prefix += ch;
    prefix += p.substr(next, end - next);
    next = end;
    if (next < p.size() && p[next] == '+') break;
    i = next;
  }
  return prefix;
}

}  // namespace

struct Regex::Library {
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* matchContext = nullptr;
  pcre2_jit_stack* jitStack = nullptr;

  ~Library() {
    pcre2_jit_stack_free(jitStack);
    pcre2_match_context_free(matchContext);
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }
};

Regex::Regex() = default;
Regex::~Regex() = default;

bool Regex::Compile(std::string_view expression, const Options& options) {
  library_.reset();
  error_.clear();
  errorOffset_ = 0;
  onlyEmpty_ = false;
  prefix_.clear();

  uint32_t flags = 0;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  // A byte text never turns into UTF-8 by (*UTF) in the expression, and in
  // a UTF-8 text \C (one byte) cannot split a character.
  flags |= options.utf8 ? PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C
                        : PCRE2_NEVER_UTF;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                   expression.size(), flags, &errorCode, &errorOffset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR text[256];
    if (pcre2_get_error_message(errorCode, text, sizeof text) < 0) text[0] = 0;
    error_ = reinterpret_cast<const char*>(text);
    errorOffset_ = errorOffset;
    return false;
  }
  auto library = std::make_unique<Library>();
  library->code = code;
  library->matchData = pcre2_match_data_create_from_pattern(code, nullptr);
  library->matchContext = pcre2_match_context_create(nullptr);
  if (library->matchData == nullptr || library->matchContext == nullptr) {
    error_ = "no memory";
    return false;
  }
  pcre2_set_match_limit(library->matchContext, kMatchLimit);
  pcre2_set_depth_limit(library->matchContext, kDepthLimit);
  // Without JIT code (a machine the library has none for) the expression is
  // interpreted, the limits above applying all the same.
  if (pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0) {
    library->jitStack = pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr);
    if (library->jitStack != nullptr) {
      pcre2_jit_stack_assign(library->matchContext, nullptr, library->jitStack);
    }
  }
  onlyEmpty_ = !TakesACharacter(expression);
  prefix_ = LiteralPrefixOf(expression, options);
  library_ = std::move(library);
  return true;
}

Regex::Result Regex::Find(const uint8_t* subject, std::size_t length, std::size_t from,
                          bool notEmptyAtFrom) {
  if (library_ == nullptr || from > length) return Result::NoMatch;
  const int rc = pcre2_match(library_->code, subject, length, from,
                             notEmptyAtFrom ? PCRE2_NOTEMPTY_ATSTART : 0, library_->matchData,
                             library_->matchContext);
  if (rc >= 0) return Result::Match;
  if (rc == PCRE2_ERROR_NOMATCH) return Result::NoMatch;
  // The limits, and any other failure of the match: nothing found, and the
  // caller says why.
  return Result::Limit;
}

Regex::Span Regex::Group(int group) const {
  Span span;
  if (library_ == nullptr || group < 0) return span;
  const uint32_t pairs = pcre2_get_ovector_count(library_->matchData);
  if (static_cast<uint32_t>(group) >= pairs) return span;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(library_->matchData);
  const PCRE2_SIZE begin = ovector[2 * group];
  const PCRE2_SIZE end = ovector[2 * group + 1];
  if (begin == PCRE2_UNSET || end < begin) return span;
  span.begin = begin;
  span.end = end;
  span.set = true;
  return span;
}

}  // namespace pellomar
