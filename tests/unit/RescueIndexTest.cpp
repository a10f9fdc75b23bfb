// The index of the rescue files: each rescue file's original name and time,
// written by the main loop's rescue and by the crash handler's alike, and the
// list `pellomar --rescued` prints from it.
#include <gtest/gtest.h>

#include <cstring>

#include "files/RescueIndex.h"
#include "platform/FileServices.h"
#include "support/ScratchDirectory.h"

namespace pellomar {
namespace {

TEST(RescueIndex, BothWritersRecordTheTimeAndTheFullName) {
  ScratchDirectory dir;
  PosixFileServices files;
  const std::string name = "/home/u/my notes\n.txt";  // any byte of a name
  ASSERT_TRUE(WriteRescueIndex(files, dir / "a", name, 1767294000));
  EXPECT_EQ(dir.Get("a.index"), "1767294000\n" + name);

  char path[256];
  const std::string crash = dir / "b";
  std::memcpy(path, crash.c_str(), crash.size() + 1);
  ASSERT_TRUE(WriteRescueIndexOnCrash(path, sizeof path, crash.size(), name, 1767294000));
  EXPECT_STREQ(path, crash.c_str());  // the buffer holds the rescue file's name again
  EXPECT_EQ(dir.Get("b.index"), "1767294000\n" + name);
  // An index is made only where nothing is.
  EXPECT_FALSE(WriteRescueIndex(files, dir / "a", "/other", 1));
  EXPECT_EQ(dir.Get("a.index"), "1767294000\n" + name);
}

TEST(RescueIndex, ListsEachRescueFileWithWhatItsIndexSays) {
  ScratchDirectory dir;
  PosixFileServices files;
  dir.Put("b.txt.20270101-120000.7", "one\ntwo\n");
  dir.Put("b.txt.20270101-120000.7.index", "1767268800\n/work/b.txt");
  dir.Put("a.20260101-000000.9", "x");  // an index lost: still listed
  dir.Put(".unannounced", "");
  dir.Put("c.index", "not a number\n/c");
  std::vector<RescuedText> texts = ListRescuedTexts(files, dir.path());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rescueFile, dir / "a.20260101-000000.9");
  EXPECT_EQ(texts[0].originalName, "");
  EXPECT_EQ(texts[0].size, 1u);
  EXPECT_EQ(texts[1].rescueFile, dir / "b.txt.20270101-120000.7");
  EXPECT_EQ(texts[1].originalName, "/work/b.txt");
  EXPECT_EQ(texts[1].seconds, 1767268800);
  EXPECT_EQ(texts[1].size, 8u);

  const std::string report = RescuedTextsReport(texts, dir.path());
  EXPECT_TRUE(
      report.starts_with("?\t?\t1 byte\t" + (dir / "a.20260101-000000.9") + "\n/work/b.txt\t"))
      << report;
  EXPECT_TRUE(report.ends_with("\t8 bytes\t" + (dir / "b.txt.20270101-120000.7") + "\n")) << report;
  EXPECT_EQ(RescuedTextsReport({}, "/r"), "No rescued texts in /r\n");
}

}  // namespace
}  // namespace pellomar
