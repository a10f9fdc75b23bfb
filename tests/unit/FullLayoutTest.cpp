// The full key layout: every command on a key that nothing hides, the
// shipped entries kept where they hide nothing, and the layout as the
// manual page and the README show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/CommandTable.h"
#include "installer/Layouts.h"

namespace pellomar {
namespace {

TEST(FullLayout, ReachesEveryCommandAndHidesNothing) {
  KeyTable full = FullLayout();
  std::vector<EntryReach> reach = FindUnreached(full);
  for (std::size_t i = 0; i < full.size(); ++i) {
    EXPECT_TRUE(reach[i].Reached()) << KeyListLines(full)[i];
  }
  for (const CommandEntry& command : CommandEntries()) {
    EXPECT_TRUE(std::any_of(full.begin(), full.end(), [&](const KeyTableEntry& e) {
      return e.code == CodeByte(command.code);
    })) << command.name;
  }
  EXPECT_EQ(TableWarnings(full), std::vector<std::string>{});
  EXPECT_LE(TableBytes(full), KeyEntriesSize);
}

TEST(FullLayout, KeepsTheShippedEntriesThatHideNothing) {
  KeyTable shipped = ShippedLayout();
  KeyTable full = FullLayout();
  ASSERT_GE(full.size(), shipped.size());
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    if (shipped[i].code == CodeByte(CommandCode::EndOfText)) {
      // Its keys are scroll down's; it moves to Ctrl-End.
      EXPECT_EQ(KeyNames(full[i].keys), "Ctrl-End");
    } else if (shipped[i].code == CodeByte(CommandCode::InsertLiteral)) {
      // Ctrl-Q alone would hide every Ctrl-Q sequence.
      EXPECT_EQ(KeyNames(full[i].keys), "Ctrl-P");
    } else {
      EXPECT_EQ(full[i].keys, shipped[i].keys) << i;
    }
    EXPECT_EQ(full[i].code, shipped[i].code) << i;
  }
}

TEST(FullLayout, LeavesF1AndTheAbortKeyAlone) {
  const char abortKey = '\x15';
  const std::string f1("\0\x3B", 2);
  for (const KeyTableEntry& entry : FullLayout()) {
    EXPECT_FALSE(entry.keys.starts_with(f1)) << KeyNames(entry.keys);
    // Ctrl-U (or U) after a first key would catch the abort key typed to
    // give up a sequence.
    if (entry.code == CodeByte(CommandCode::AbortKey)) continue;
    for (std::size_t k = 0; k < entry.keys.size(); ++k) {
      bool scanCode = k > 0 && entry.keys[k - 1] == 0;
      EXPECT_FALSE(entry.keys[k] == abortKey && !scanCode) << KeyNames(entry.keys);
    }
  }
}

}  // namespace
}  // namespace pellomar
