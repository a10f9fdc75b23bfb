// Real files opened and saved unchanged come back byte for byte, but for the
// rules of the text format: lines over 998 characters are cut, and in a CR LF
// text trailing blanks go, the last line gets its line end, and the text ends
// at its first 1Ah and gets one 1Ah at its end. An LF text keeps its trailing
// blanks and ends as its file did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileFixture.h"
#include "files/TextReader.h"
#include "files/TextWriter.h"
#include "support/SavedBytes.h"

namespace pellomar::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Up to count regular files of at most maxSize bytes under root.
std::vector<fs::path> Sample(const fs::path& root, std::size_t count, std::uintmax_t maxSize) {
  std::vector<fs::path> found;
  std::error_code error;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator() && found.size() < count;
       it.increment(error)) {
    std::error_code e;
    if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
    if (it->file_size(e) > maxSize || e) continue;
    found.push_back(it->path());
  }
  return found;
}

class RoundTrip : public FileEditorTest {
 protected:
  // Opens the bytes from the command line and saves them unchanged.
  std::string OpenAndSave(const std::string& bytes, bool& lfText) {
    dir.Put("in.txt", bytes);
    std::remove((dir / "out.txt").c_str());
    TestEditor t(Setup());
    t.Start({"in.txt"});
    EditorState& editor = t.ed;
    EXPECT_EQ(editor.text.WindowCount, 1);
    EXPECT_FALSE(editor.text.CurrentWindow->modified);
    lfText = editor.text.CurrentWindow->lfLineEnds;
    WriteText(editor, dir / "out.txt", true);
    EXPECT_FALSE(editor.input.ErrorShown);
    return dir.Get("out.txt");
  }
};

TEST_F(RoundTrip, TheOracleAgreesWithTheFormatCases) {
  EXPECT_EQ(Saved("abc\r\ndef"), "abc\r\ndef\r\n\x1a");
  EXPECT_EQ(Saved("abc\r\n"), "abc\r\n\x1a");
  EXPECT_EQ(Saved(""), "\x1a");
  EXPECT_EQ(Saved("a  \nb\n"), "a  \nb\n");
  EXPECT_EQ(Saved("a\nb"), "a\nb");
  EXPECT_EQ(Saved(std::string(999, 'x') + "\n"), std::string(998, 'x') + "\nx\n");
}

// Texts of every kind a file may hold, the same on every machine: lines of
// any length up to past the cut, blanks and tabs at their ends, bytes of
// every value (a lone CR or LF, 1Ah and NUL among them), with and without a
// line end after the last line.
std::vector<std::string> MadeFiles(int count) {
  std::mt19937 rng(21);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) {
    const std::string end = i % 2 == 0 ? "\r\n" : "\n";
    std::string bytes;
    const int lines = pick(0, 40);
    for (int line = 0; line < lines; ++line) {
      const int length = pick(0, 10) == 0 ? pick(990, 1200) : pick(0, 80);
      for (int at = 0; at < length; ++at) {
        const int kind = pick(0, 99);
        if (kind < 70) {
          bytes += static_cast<char>(pick('a', 'z'));
        } else if (kind < 85) {
          bytes += ' ';
        } else if (kind < 88) {
          bytes += '\t';
        } else {
          bytes += static_cast<char>(pick(0, 255));
        }
      }
      if (line + 1 < lines || pick(0, 1) == 0) bytes += end;
    }
    files.push_back(bytes);
  }
  return files;
}

// The made texts, and the files under /usr/share where the machine has them
// (real files of many kinds; a machine without them still has the others).
TEST_F(RoundTrip, MadeFilesAndFilesUnderUsrShare) {
  std::vector<std::string> contents = MadeFiles(16);
  for (const fs::path& path : Sample("/usr/share", 250, 256 * 1024)) {
    contents.push_back(ReadAll(path));
  }
  int crlf = 0, lf = 0;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string& bytes = contents[i];
    // Each file as it is, and as the other kind of text.
    std::string other;
    bool hasCrLf = bytes.find("\r\n") != std::string::npos;
    for (char c : bytes) {
      if (c == '\n' && !hasCrLf) other += '\r';
      other += c;
    }
    for (const std::string& variant : {bytes, other}) {
      SCOPED_TRACE("file " + std::to_string(i));
      bool lfText = false;
      std::string saved = OpenAndSave(variant, lfText);
      ASSERT_EQ(saved, Saved(variant));
      (lfText ? lf : crlf) += 1;
    }
  }
  EXPECT_GT(crlf, 0);
  EXPECT_GT(lf, 0);
}

}  // namespace
}  // namespace pellomar::test
