// Sizes of the buffers files are read and written through.
#pragma once

#include <cstddef>

#ifndef PELLOMAR_WORK_BUFFER_SIZE
#define PELLOMAR_WORK_BUFFER_SIZE 4096
#endif

namespace pellomar {

// The work buffer of the file reader and writers. A test build makes it tiny
// so that small files cross its boundaries.
inline constexpr std::size_t WorkBufferSize = PELLOMAR_WORK_BUFFER_SIZE;

// Files are read and written in chunks of this many bytes. Where lines are
// cut and what is written never depends on it; a big chunk only saves system
// calls and keyboard polls (one of each per chunk).
inline constexpr std::size_t FileChunkSize =
    WorkBufferSize >= 4096 ? WorkBufferSize * 64 : WorkBufferSize;

// The line ends of a file are told from its first this many bytes.
inline constexpr std::size_t LineEndProbeSize = 4096;

inline constexpr unsigned char CarriageReturn = 0x0D;
inline constexpr unsigned char LineFeed = 0x0A;
inline constexpr unsigned char EndOfFileMark = 0x1A;

}  // namespace pellomar
