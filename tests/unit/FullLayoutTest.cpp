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

TEST(FullLayout, BindsF1ToTheKeyListAndLeavesTheAbortKeyAlone) {
  const char abortKey = '\x15';
  const std::string f1("\0\x3B", 2);
  int onF1 = 0;
  for (const KeyTableEntry& entry : FullLayout()) {
    if (entry.keys.starts_with(f1)) {
      ++onF1;
      EXPECT_EQ(entry.keys, f1);
      EXPECT_EQ(entry.code, 200);
    }
    // Ctrl-U (or U) after a first key would catch the abort key typed to
    // give up a sequence.
    if (entry.code == CodeByte(CommandCode::AbortKey)) continue;
    for (std::size_t k = 0; k < entry.keys.size(); ++k) {
      bool scanCode = k > 0 && entry.keys[k - 1] == 0;
      EXPECT_FALSE(entry.keys[k] == abortKey && !scanCode) << KeyNames(entry.keys);
    }
  }
  EXPECT_EQ(onF1, 1);
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of a code's entries that are matched, in table order.
std::string KeysOf(const KeyTable& table, uint8_t code) {
  std::vector<EntryReach> reach = FindUnreached(table);
  std::string keys;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].code != code || !reach[i].Reached()) continue;
    keys += (keys.empty() ? "" : ", ") + KeyNames(table[i].keys);
  }
  return keys.empty() ? "none" : keys;
}

// Both show one row a command: its name, its shipped keys, its keys in the
// full layout and its code.
TEST(FullLayout, TheManualPageAndTheReadmeShowIt) {
  // A cell of the page's table may be a text block (T{ ... T}), which wraps,
  // and a word in it may be kept whole (\%).
  std::string page = FileText(PELLOMAR_SOURCE_DIR "/man/pellomar.1");
  for (std::string mark : {"T{\n", "\nT}", "\\%"}) {
    for (std::size_t at; (at = page.find(mark)) != std::string::npos;) page.erase(at, mark.size());
  }
  const std::string readme = FileText(PELLOMAR_SOURCE_DIR "/README.md");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(readme.empty());
  KeyTable shipped = ShippedLayout(), full = FullLayout();
  for (const CommandEntry& command : CommandEntries()) {
    uint8_t code = CodeByte(command.code);
    std::string name(command.name), shippedKeys = KeysOf(shipped, code),
                                    fullKeys = KeysOf(full, code), number = std::to_string(code);
    std::string pageRow = "\n" + name + "\t" + shippedKeys + "\t" + fullKeys + "\t" + number + "\n";
    std::string readmeRow =
        "\n| " + name + " | " + shippedKeys + " | " + fullKeys + " | " + number + " |\n";
    EXPECT_NE(page.find(pageRow), std::string::npos) << "man/pellomar.1 lacks" << pageRow;
    EXPECT_NE(readme.find(readmeRow), std::string::npos) << "README.md lacks" << readmeRow;
  }
}

}  // namespace
}  // namespace pellomar
