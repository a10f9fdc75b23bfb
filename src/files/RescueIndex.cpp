/*
 * Writes, reads and lists the small index kept beside each rescue file. Two writers produce the
 * same bytes: one goes through the file services, the other uses a caller's buffer and signal-safe
 * calls so that a crash handler can run it. Listing goes the other way, from directory entries
 * through the index parser to records, which the report turns into lines. The functions that use
 * the file services set lastResult back to IoOk after their calls, so a failure shows only in what
 * they return or list.
 */
#include "files/RescueIndex.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace pellomar {

namespace {

constexpr std::size_t kSuffixLength = sizeof RescueIndexSuffix - 1;
constexpr std::size_t kMaxIndexBytes = 65536;

// The time line: decimal seconds and a line feed, into out (24 bytes at
// least); its length.
std::size_t TimeLine(char* out, int64_t seconds) {
  // Digits come out lowest first and are turned round below: 120 is gathered as 0, 2, 1. An
  // int64_t has at most 19, so they and the line feed fit in 24 bytes. Zero still gives one digit,
  // since ReadIndex refuses an empty time line.
  char digits[24];
  std::size_t n = 0;
  uint64_t value = seconds < 0 ? 0 : static_cast<uint64_t>(seconds);
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\n';
  return n + 1;
}

std::string LocalTimeText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  char text[32];
  const std::tm* local = std::localtime(&t);
  if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) {
    return "?";
  }
  return text;
}

// The index's time and name; false when it cannot be read or is not one.
bool ReadIndex(FileServices& files, const std::string& name, RescuedText& text) {
  FileHandle file = files.OpenForReading(name);
  if (files.lastResult != IoOk) {
    files.lastResult = IoOk;
    return false;
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const std::size_t got = files.Read(file, buffer, sizeof buffer);
    if (files.lastResult != IoOk || got == 0 || bytes.size() > kMaxIndexBytes) break;
    bytes.append(buffer, got);
  }
  // The outcome of the reads is taken before Close, which reports through the same lastResult.
  const bool read = files.lastResult == IoOk;
  files.lastResult = IoOk;
  files.Close(file);
  files.lastResult = IoOk;
  const std::size_t end = bytes.find('\n');
  if (!read || end == 0 || end == std::string::npos) return false;
  int64_t seconds = 0;
  for (std::size_t i = 0; i < end; ++i) {
    // The bound is tested before multiplying, so that seconds * 10 + 9 cannot overflow.
    if (bytes[i] < '0' || bytes[i] > '9' || seconds > INT64_MAX / 10 - 10) return false;
    seconds = seconds * 10 + (bytes[i] - '0');
  }
  // The record is filled only once the whole time line has parsed; a refused index leaves its
  // defaults.
  text.seconds = seconds;
  // Only the first line feed separates, so a file name that itself holds line feeds comes back
  // whole.
  text.originalName = bytes.substr(end + 1);
  return true;
}

}  // namespace

bool IsRescueIndexName(const std::string& entry) {
  return entry.size() > kSuffixLength &&
         entry.compare(entry.size() - kSuffixLength, kSuffixLength, RescueIndexSuffix) == 0;
}

bool WriteRescueIndex(FileServices& files, const std::string& rescueName,
                      const std::string& fileName, int64_t seconds) {
  const std::string name = rescueName + RescueIndexSuffix;
  FileHandle file = files.CreateExclusive(name, 0600);
  // Nothing is erased here: a file already by that name is not this call's.
  if (files.lastResult != IoOk) {
    files.lastResult = IoOk;
    return false;
  }
  char line[32];
  const std::size_t length = TimeLine(line, seconds);
  bool whole = files.Write(file, line, length) == length && files.lastResult == IoOk;
  whole = whole && files.Write(file, fileName.data(), fileName.size()) == fileName.size() &&
          files.lastResult == IoOk;
  files.lastResult = IoOk;
  files.Close(file);
  whole = whole && files.lastResult == IoOk;
  files.lastResult = IoOk;
  if (!whole) {
    files.Erase(name);
    files.lastResult = IoOk;
  }
  return whole;
}

bool WriteRescueIndexOnCrash(char* path, std::size_t room, std::size_t length,
                             const std::string& fileName, int64_t seconds) {
  // The suffix and its terminating zero must both fit: a length of 10 needs a room of at least 17.
  if (length + kSuffixLength >= room) return false;
  std::memcpy(path + length, RescueIndexSuffix, kSuffixLength + 1);
  bool whole = false;
  const int fd = signal_safe::CreateExclusive(path, 0600);
  if (fd >= 0) {
    char line[32];
    const std::size_t lineLength = TimeLine(line, seconds);
    whole = signal_safe::WriteAll(fd, line, lineLength) &&
            signal_safe::WriteAll(fd, fileName.data(), fileName.size());
    signal_safe::Close(fd);
    if (!whole) signal_safe::Erase(path);
  }
  // Cuts the suffix off again, giving the caller back the rescue file's name.
  path[length] = '\0';
  return whole;
}

std::vector<RescuedText> ListRescuedTexts(FileServices& files, const std::string& directory) {
  std::vector<std::string> entries = files.ListDirectory(directory);
  files.lastResult = IoOk;
  std::sort(entries.begin(), entries.end());
  std::vector<RescuedText> texts;
  for (const std::string& entry : entries) {
    if (entry.starts_with(".") || IsRescueIndexName(entry)) continue;
    RescuedText text;
    text.rescueFile = directory + "/" + entry;
    const FileFacts facts = files.Facts(text.rescueFile);
    files.lastResult = IoOk;
    if (!facts.identity.exists || facts.device) continue;
    text.size = facts.identity.size;
    // The result is not needed: without a readable index the text is still listed, and the report
    // shows "?" for name and time.
    ReadIndex(files, text.rescueFile + RescueIndexSuffix, text);
    texts.push_back(text);
  }
  return texts;
}

std::string RescuedTextsReport(const std::vector<RescuedText>& texts,
                               const std::string& directory) {
  if (texts.empty()) return "No rescued texts in " + directory + "\n";
  std::string report;
  for (const RescuedText& text : texts) {
    report += (text.originalName.empty() ? "?" : text.originalName) + "\t" +
              (text.seconds == 0 ? "?" : LocalTimeText(text.seconds)) + "\t" +
              std::to_string(text.size) + (text.size == 1 ? " byte" : " bytes") + "\t" +
              text.rescueFile + "\n";
  }
  return report;
}

}  // namespace pellomar
