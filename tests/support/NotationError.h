// The error a test notation reports when it cannot be read.
#pragma once

#include <stdexcept>
#include <string>

namespace pellomar {

// Thrown for a malformed key or text notation, or a text the editor cannot
// hold; GoogleTest reports it as a failure of the running test, with the
// message.
struct NotationError : std::runtime_error {
  explicit NotationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pellomar
