/*
 * Copies the presented frame, pointing it at the console's own cells, not the caller's.
 */
#include "platform/MemoryConsole.h"

namespace pellomar {

void MemoryConsole::Present(const Frame& frame) {
  ++presents_;
  shown_.assign(frame.cells, frame.cells + static_cast<std::size_t>(frame.rows * frame.columns));
  frame_ = frame;
  frame_.cells = shown_.data();
}

}  // namespace pellomar
