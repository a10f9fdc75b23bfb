// The in-memory console: pastes among the keys, and waits that end for them.
#include "platform/MemoryConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace pellomar {
namespace {

TEST(MemoryConsolePaste, KeepsItsPlaceAmongTheKeys) {
  MemoryConsole console;
  console.Feed("ab");
  console.FeedPaste("p\r\nq");
  console.Feed("c");
  std::string read;
  while (console.KeyPressed()) read += static_cast<char>(console.ReadKey());
  EXPECT_EQ(read, "ab");
  ASSERT_TRUE(console.PasteWaiting());
  EXPECT_EQ(console.TakePaste(), "p\r\nq");
  EXPECT_FALSE(console.PasteWaiting());
  ASSERT_TRUE(console.KeyPressed());
  EXPECT_EQ(console.ReadKey(), 'c');
}

TEST(MemoryConsolePaste, WaitsEndForAPaste) {
  MemoryConsole console;
  console.FeedPasteWhenWaiting("text");
  console.FeedWhenWaiting("k");
  console.WaitForKey();
  EXPECT_FALSE(console.KeyPressed());
  ASSERT_TRUE(console.PasteWaiting());
  console.WaitForKey();  // the paste is still there: no further group comes
  console.WaitForKeyFor(100);
  EXPECT_EQ(console.Millis(), 0u);
  EXPECT_EQ(console.TakePaste(), "text");
  console.WaitForKey();
  ASSERT_TRUE(console.KeyPressed());
  EXPECT_EQ(console.ReadKey(), 'k');
  EXPECT_THROW(console.WaitForKey(), InputExhausted);
}

}  // namespace
}  // namespace pellomar
