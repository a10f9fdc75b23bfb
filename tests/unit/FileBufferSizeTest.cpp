// What depends on the size of the file work buffer. This file is compiled
// once for each size the file tests run with (CMakeLists.txt), so that the
// size seen here is the one the reader and the writer were built with.
#include <gtest/gtest.h>

#include <string>

#include "FileFixture.h"
#include "files/WorkBuffer.h"

namespace pellomar::test {
namespace {

class BufferSizeTest : public FileEditorTest {};

TEST_F(BufferSizeTest, BigFilesAreReadInChunks) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += std::string(40, 'c') + "\r\n";  // 84000 bytes
  dir.Put("f.txt", bytes);
  t.Start({"f.txt"});
  EXPECT_EQ(Text().size(), 2001u);
  EXPECT_GE(static_cast<std::size_t>(files.Calls(FaultyFiles::Op::Read)),
            (bytes.size() + FileChunkSize - 1) / FileChunkSize);
}

}  // namespace
}  // namespace pellomar::test
