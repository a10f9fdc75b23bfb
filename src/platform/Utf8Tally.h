// What a stream of bytes (a file as it is read) holds of UTF-8: whole
// characters of several bytes, and bytes that start no whole character, as
// the strict decoder of Unicode.h tells them. The bytes may come in pieces of
// any size: a character cut between two pieces counts as the whole it is.
//
// Most files are valid UTF-8 and mostly ASCII, so the count checks each
// piece at once with the processor's vector instructions where it has them
// (most of a file's reading time would otherwise go here), and counts byte
// by byte only a piece that holds an invalid byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pellomar {

class Utf8Tally {
 public:
  // Takes the next count bytes of the stream.
  void Count(const uint8_t* bytes, std::size_t count);

  // Characters of two to four bytes so far.
  int64_t characters() const { return characters_; }
  // Bytes that start no whole character so far; the bytes of a character
  // not yet finished count among them.
  int64_t invalid() const { return invalid_ + carried_; }

  // Bytes of a UTF-8 text: no invalid byte, or more characters than invalid bytes.
  bool IsUtf8() const { return invalid() == 0 || characters_ > invalid(); }

 private:
  // Counts bytes that begin at a character boundary and end with no
  // character unfinished.
  void CountWhole(const uint8_t* bytes, std::size_t count);

  int64_t characters_ = 0;
  int64_t invalid_ = 0;
  uint8_t carry_[4] = {};  // the first bytes of a character the next piece ends
  int carried_ = 0;
};

}  // namespace pellomar
