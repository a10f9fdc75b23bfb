// Regular expressions (Perl-compatible, through PCRE2) behind one small
// interface: an expression compiled once for a search, then matched within
// one line at a time, its groups read back after a match. The library's
// own words for a faulty expression come back as text with the place it
// failed, for the editor's message.
//
// A subject is a line's characters only: ^ and $ stand at its start and its
// end, and nothing reaches into the line end. In the byte mode (a PC text)
// every byte is a character and only a to z and A to Z fold; the UTF-8 mode
// works on characters, folds every letter and lets invalid bytes match no
// character class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pellomar {

class Regex {
 public:
  struct Options {
    bool ignoreCase = false;  // letters match either case
    bool utf8 = false;        // the subject is UTF-8 text (else bytes)
  };

  // Where a match, or one of its groups, lies in the subject: byte offsets
  // from begin up to (not including) end. A group that took no part in the
  // match is unset.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool set = false;
  };

  enum class Result { Match, NoMatch, Limit };

  // The groups a replacement may name: \0 (the whole match) to \9.
  static constexpr int kGroups = 10;

  Regex();
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Compiles the expression (its JIT code too, where the machine has one).
  // False when it is invalid: ErrorText() and ErrorOffset() tell why and
  // where (a byte offset into the expression).
  bool Compile(std::string_view expression, const Options& options);
  bool Compiled() const { return library_ != nullptr; }
  const std::string& ErrorText() const { return error_; }
  std::size_t ErrorOffset() const { return errorOffset_; }

  // The expression can match nothing but the empty string (it is made only
  // of anchors, assertions, empty groups and alternatives of those).
  bool OnlyEmpty() const { return onlyEmpty_; }
  // Text every match begins with, as typed (folded alike when ignoring
  // case): a place where it does not stand is no place for a match. Empty
  // when the expression begins with anything but plain characters.
  const std::string& LiteralPrefix() const { return prefix_; }

  // The leftmost match in subject[0, length) that begins at or after from
  // (a byte offset); notEmptyAtFrom refuses an empty match at from itself.
  // Limit when the match ran past the match, depth or stack limits, so that
  // no expression takes long on a line.
  Result Find(const uint8_t* subject, std::size_t length, std::size_t from, bool notEmptyAtFrom);
  // After a Match: group 0 is the match, 1 to 9 its groups.
  Span Group(int group) const;

 private:
  struct Library;                     // the compiled expression and its match data
  std::unique_ptr<Library> library_;  // none until compiled
  std::string error_;
  std::size_t errorOffset_ = 0;
  bool onlyEmpty_ = false;
  std::string prefix_;
};

}  // namespace pellomar
