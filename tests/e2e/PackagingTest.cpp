// What a user installs: `make install` puts the two programs and their manual
// pages under the prefix, and the pages render without a warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

TEST(Packaging, InstallPutsTheProgramsAndTheirPagesUnderDestdirAndPrefix) {
  TempDir dir;
  CommandResult r = RunCommand({"env", "DESTDIR=" + dir.path, PELLOMAR_CMAKE, "--install",
                                PELLOMAR_BUILD_DIR, "--prefix", "/usr"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* file : {"bin/pellomar", "bin/pellomar-install", "share/man/man1/pellomar.1",
                           "share/man/man1/pellomar-install.1"}) {
    struct stat st {};
    std::string path = dir.path + "/usr/" + file;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    if (std::string(file).starts_with("bin/")) {
      EXPECT_NE(st.st_mode & 0111, 0u) << path;
    }
  }
  // The installed editor still carries its installation areas.
  r = RunCommand({dir.path + "/usr/bin/pellomar-install", "list", dir.path + "/usr/bin/pellomar"});
  EXPECT_EQ(r.status, 0) << r.err;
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

}  // namespace
}  // namespace pellomar::e2e
