// What saving a file that was opened and left unchanged gives, worked out by
// splitting its bytes at the line ends instead of cutting them as the reader
// does: lines over 998 characters are cut, and in a CR LF text trailing
// blanks go, the last line gets its line end, and the text ends at its first
// 1Ah and gets one 1Ah at its end. An LF text keeps its trailing blanks and
// ends as its file did.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/TextReader.h"

namespace pellomar {

// The line ends of a file are told from its first 4096 bytes.
inline constexpr std::size_t kLineEndProbe = 4096;

// Whether the bytes open as an LF text.
inline bool OpensAsLfText(const std::string& bytes) {
  return IsLfText(reinterpret_cast<const uint8_t*>(bytes.data()),
                  std::min(bytes.size(), kLineEndProbe));
}

// The data of a file that the text takes: a CR LF text ends at its first 1Ah.
inline std::string_view TextData(std::string_view bytes, bool lf) {
  return lf ? bytes : bytes.substr(0, bytes.find('\x1a'));
}

// Whether opening the bytes leaves part of them out of the text: a line cut
// at 998 characters, or bytes after the end mark of a CR LF text.
inline bool OpensCut(const std::string& bytes) {
  const bool lf = OpensAsLfText(bytes);
  const std::string_view end = lf ? "\n" : "\r\n";
  const std::string_view data = TextData(bytes, lf);
  if (data.size() + 1 < bytes.size()) return true;
  for (std::size_t at = 0;;) {
    std::size_t next = data.find(end, at);
    std::size_t length = (next == std::string::npos ? data.size() : next) - at;
    if (length > static_cast<std::size_t>(MaxReadLineLength)) return true;
    if (next == std::string::npos) return false;
    at = next + end.size();
  }
}

inline std::string Saved(const std::string& bytes) {
  const bool lf = OpensAsLfText(bytes);
  const std::string_view end = lf ? "\n" : "\r\n";
  const std::string_view data = TextData(bytes, lf);
  const std::size_t cut = static_cast<std::size_t>(MaxReadLineLength);
  std::string out;
  out.reserve(data.size() + 3);
  // Each piece between line ends gives its lines of at most 998 characters
  // (an empty piece one empty line); the lines are joined by the line end,
  // a CR LF text's without their trailing blanks.
  bool first = true;
  bool lastEmpty = true;
  for (std::size_t at = 0;;) {
    const std::size_t next = data.find(end, at);
    std::string_view piece = data.substr(at, next == std::string::npos ? data.npos : next - at);
    do {
      std::string_view line = piece.substr(0, cut);
      piece.remove_prefix(line.size());
      lastEmpty = line.empty();
      if (!lf) line = line.substr(0, line.find_last_not_of(' ') + 1);
      if (!first) out += end;
      out += line;
      first = false;
    } while (!piece.empty());
    if (next == std::string::npos) break;
    at = next + end.size();
  }
  // An LF text comes back as it was, its long lines cut. In a CR LF text a
  // last piece after the last line end is a line of its own, and the text
  // ends with one empty line after it, then 1Ah.
  if (!lf) {
    if (!lastEmpty) out += end;
    out += '\x1a';
  }
  return out;
}

}  // namespace pellomar
