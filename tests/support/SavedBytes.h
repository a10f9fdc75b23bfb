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
#include <vector>

#include "files/TextReader.h"

namespace pellomar {

// The line ends of a file are told from its first 4096 bytes.
inline constexpr std::size_t kLineEndProbe = 4096;

// Whether the bytes open as an LF text.
inline bool OpensAsLfText(const std::string& bytes) {
  return IsLfText(reinterpret_cast<const uint8_t*>(bytes.data()),
                  std::min(bytes.size(), kLineEndProbe));
}

// Whether opening the bytes leaves part of them out of the text: a line cut
// at 998 characters, or bytes after the end mark of a CR LF text.
inline bool OpensCut(const std::string& bytes) {
  const bool lf = OpensAsLfText(bytes);
  const std::string end = lf ? "\n" : "\r\n";
  std::size_t stop = lf ? std::string::npos : bytes.find('\x1a');
  if (stop != std::string::npos && stop + 1 < bytes.size()) return true;
  const std::string data = bytes.substr(0, stop);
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
  std::string end = lf ? "\n" : "\r\n";
  std::string data = bytes;
  if (!lf && data.find('\x1a') != std::string::npos) data.resize(data.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (;;) {
    std::size_t next = data.find(end, at);
    std::string piece = data.substr(at, next == std::string::npos ? std::string::npos : next - at);
    do {
      lines.push_back(piece.substr(0, static_cast<std::size_t>(MaxReadLineLength)));
      piece.erase(0, std::min(piece.size(), static_cast<std::size_t>(MaxReadLineLength)));
    } while (!piece.empty());
    if (next == std::string::npos) break;
    at = next + end.size();
  }
  if (lf) {
    // An LF text comes back as it was, its long lines cut.
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? "" : "\n") + lines[i];
    return out;
  }
  // A last piece after the last line end is a line of its own, and the text
  // ends with one empty line after it.
  if (!lines.back().empty()) lines.push_back("");
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (i + 1 < lines.size()) out += end;
  }
  if (!lf) out += '\x1a';
  return out;
}

}  // namespace pellomar
