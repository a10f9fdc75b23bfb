#include "platform/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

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

// The bytes of the escape at p[at] ('\\'): two, or three for \c and the
// character it makes a control character of.
std::size_t EscapeLength(std::string_view p, std::size_t at) {
  return at + 2 < p.size() && p[at + 1] == 'c' ? 3 : 2;
}

// The offset after the character class that opens at p[at] ('['): a ']'
// right after the opening (or after its '^') is a member, and so is a POSIX
// class such as [:alpha:].
std::size_t SkipClass(std::string_view p, std::size_t at) {
  std::size_t i = at + 1;
  // Empty quotes (\E, \Q\E) count for nothing, also before a leading ']'.
  auto skipEmptyQuotes = [&] {
    for (;;) {
      if (p.substr(i).starts_with("\\E")) {
        i += 2;
      } else if (p.substr(i).starts_with("\\Q\\E")) {
        i += 4;
      } else {
        return;
      }
    }
  };
  skipEmptyQuotes();
  if (i < p.size() && p[i] == '^') ++i;
  skipEmptyQuotes();
  if (i < p.size() && p[i] == ']') ++i;
  for (; i < p.size() && p[i] != ']'; ++i) {
    if (p[i] == '\\') {
      i += EscapeLength(p, i) - 1;
    } else if (p.substr(i).starts_with("[:")) {
      // A POSIX class [:name:] or [:^name:]; any other "[:" is two
      // characters of the class.
      std::size_t j = i + 2;
      if (j < p.size() && p[j] == '^') ++j;
      while (j < p.size() && std::isalpha(static_cast<unsigned char>(p[j])) != 0) ++j;
      if (p.substr(j).starts_with(":]")) i = j + 1;
    }
  }
  return i + 1;
}

// The offset after the group that opens at p[at] ('('), escapes, quoted
// text, comments and character classes inside it taken into account; p.size() when it is not
// closed (the library has accepted the expression, so it is).
std::size_t SkipGroup(std::string_view p, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < p.size(); ++i) {
    const char ch = p[i];
    if (ch == '\\' && p.substr(i).starts_with("\\Q")) {
      // Quoted text, brackets in it taken as they are, to its \E.
      const std::size_t end = p.find("\\E", i + 2);
      if (end == std::string_view::npos) return p.size();
      i = end + 1;
    } else if (ch == '\\') {
      i += EscapeLength(p, i) - 1;
    } else if (ch == '[') {
      i = SkipClass(p, i) - 1;
    } else if (p.substr(i).starts_with("(?#")) {
      // A comment ends at its first ")", whatever it holds.
      const std::size_t end = p.find(')', i + 3);
      if (end == std::string_view::npos) return p.size();
      if (depth == 0) return end + 1;
      i = end;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return p.size();
}

// Whether the expression holds anything that takes up a character: a
// literal, a dot, a class, an escape that stands for characters, a back
// reference or a call of a group. Anchors, \b and its kin, lookarounds,
// option settings, comments, verbs, quantifiers and the group brackets and
// bars themselves take up none. Anything not plainly zero-width counts as
// taking up a character, so that an expression is refused as matching only
// the empty string only when it surely does.
bool TakesACharacter(std::string_view p) {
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
        if (rest.starts_with("(?=") || rest.starts_with("(?!") || rest.starts_with("(?<=") ||
            rest.starts_with("(?<!") || rest.starts_with("(?#")) {
          i = SkipGroup(p, i);
        } else if (rest.starts_with("(?:") || rest.starts_with("(?|") || rest.starts_with("(?>")) {
          i += 3;
        } else if (rest.starts_with("(?<") || rest.starts_with("(?P<") || rest.starts_with("(?'")) {
          // A named group: on after its name.
          const char close = rest[2] == '\'' ? '\'' : '>';
          const std::size_t end = p.find(close, i + 3);
          if (end == std::string_view::npos) return true;
          i = end + 1;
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

// Whether a bar stands outside every group: then a match need not begin
// with the text before it.
bool HasTopLevelBar(std::string_view p) {
  std::size_t i = 0;
  while (i < p.size()) {
    switch (p[i]) {
      case '|':
        return true;
      case '(':
        i = SkipGroup(p, i);
        break;
      case '[':
        i = SkipClass(p, i);
        break;
      case '\\':
        if (p.substr(i).starts_with("\\Q")) {
          // Quoted text: a bar in it is a character.
          const std::size_t end = p.find("\\E", i + 2);
          i = end == std::string_view::npos ? p.size() : end + 2;
        } else {
          i += EscapeLength(p, i);
        }
        break;
      default:
        ++i;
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
  if (HasTopLevelBar(p)) return {};
  std::string prefix;
  std::size_t i = p.starts_with("^") ? 1 : 0;
  bool quoted = false;  // inside \Q ... \E, where every character is itself
  while (i < p.size()) {
    const std::string_view here = p.substr(i);
    char ch = p[i];
    std::size_t next = i + 1;
    if (here.starts_with("\\E")) {
      quoted = false;
      i += 2;
      continue;
    }
    if (!quoted && here.starts_with("\\Q")) {
      quoted = true;
      i += 2;
      continue;
    }
    if (quoted) {
      // a character as itself
    } else if (ch == '\\') {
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
    // The next item: a quantifier after comments and the ends and starts
    // of quoted text still applies to the character.
    std::size_t after = next;
    bool afterQuoted = quoted;
    for (;;) {
      const std::string_view rest = p.substr(after);
      if (rest.starts_with("\\E")) {
        afterQuoted = false;
        after += 2;
      } else if (afterQuoted) {
        break;
      } else if (rest.starts_with("(?#")) {
        const std::size_t end = p.find(')', after + 3);
        after = end == std::string_view::npos ? p.size() : end + 1;
      } else if (rest.starts_with("\\Q")) {
        afterQuoted = true;
        after += 2;
      } else {
        break;
      }
    }
    const bool quantifier = !afterQuoted && after < p.size();
    if (quantifier && (p[after] == '?' || p[after] == '*' || p[after] == '{')) break;
    prefix += ch;
    if (quantifier && p[after] == '+') break;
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
