// What a user installs: `make install` puts the two programs, stripped, and
// their manual pages under the prefix, `make uninstall` takes them all away
// again, and the pages render at 80 columns without a warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// Whether an ELF program still has its symbol table.
bool HasSymbols(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  const std::string symtab(".symtab");
  return std::search(bytes.begin(), bytes.end(), symtab.begin(), symtab.end()) != bytes.end();
}

TEST(Packaging, InstallsStrippedProgramsAndPagesThatUninstallRemoves) {
  TempDir dir;
  // make install and make uninstall, as the Makefile runs them.
  CommandResult r = RunCommand({"env", "DESTDIR=" + dir.path, PELLOMAR_CMAKE, "--install",
                                PELLOMAR_BUILD_DIR, "--prefix", "/usr", "--strip"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* file : {"bin/pellomar", "bin/pellomar-install", "share/man/man1/pellomar.1",
                           "share/man/man1/pellomar-install.1"}) {
    struct stat st {};
    std::string path = dir.path + "/usr/" + file;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    if (std::string(file).starts_with("bin/")) {
      EXPECT_NE(st.st_mode & 0111, 0u) << path;
      EXPECT_FALSE(HasSymbols(path)) << path << " is not stripped";
    }
  }
  EXPECT_TRUE(HasSymbols(EditorBinary()));  // the check sees a symbol table
  // The installed editor still carries its installation areas, and runs.
  r = RunCommand({dir.path + "/usr/bin/pellomar-install", "list", dir.path + "/usr/bin/pellomar"});
  EXPECT_EQ(r.status, 0) << r.err;
  r = RunCommand({dir.path + "/usr/bin/pellomar", "--version"});
  EXPECT_EQ(r.status, 0) << r.err;

  r = RunCommand({PELLOMAR_CMAKE, "-DMANIFEST=" PELLOMAR_BUILD_DIR "/install_manifest.txt",
                  "-DDESTDIR=" + dir.path, "-P", PELLOMAR_SOURCE_DIR "/cmake/Uninstall.cmake"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{});
}

// The rendered page's lines that are wider than the columns, in code points.
std::vector<std::string> WiderThan(const std::string& text, std::size_t columns) {
  std::vector<std::string> wide;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t width = 0;
    for (std::size_t i = start; i < end; ++i) width += (text[i] & 0xC0) != 0x80 ? 1 : 0;
    if (width > columns) wide.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return wide;
}

TEST(Packaging, ManualPagesRenderWithoutWarnings) {
  for (const char* page : {"pellomar.1", "pellomar-install.1"}) {
    CommandResult r = RunCommand(
        {"groff", "-t", "-man", "-ww", "-z", PELLOMAR_SOURCE_DIR "/man/" + std::string(page)});
    EXPECT_EQ(r.status, 0) << page << (r.status == 127 ? ": groff is missing" : "");
    EXPECT_EQ(r.err, "") << page;
    EXPECT_EQ(r.out, "") << page;
  }
}

// On a terminal of 80 columns (man's MANWIDTH=80 sets a line of 78), every
// line of the pages fits, tables included, and groff has nothing to warn of.
TEST(Packaging, ManualPagesFitEightyColumns) {
  for (const char* page : {"pellomar.1", "pellomar-install.1"}) {
    CommandResult r =
        RunCommand({"groff", "-t", "-man", "-Tutf8", "-P-cbou", "-rLL=78n", "-rLT=78n", "-ww",
                    PELLOMAR_SOURCE_DIR "/man/" + std::string(page)});
    EXPECT_EQ(r.status, 0) << page;
    EXPECT_EQ(r.err, "") << page;
    EXPECT_NE(r.out.find("pellomar"), std::string::npos) << page;
    EXPECT_EQ(WiderThan(r.out, 80), std::vector<std::string>{}) << page;
  }
}

}  // namespace
}  // namespace pellomar::e2e
