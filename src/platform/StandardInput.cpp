/*
 * Drains descriptor 0, then puts /dev/tty in its place; after that swap the piped text can no
 * longer be read there.
 */
#include "platform/StandardInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellomar {

bool ReadAllStandardInput(std::string& bytes, std::string& error) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      // A signal came before any byte did, so nothing is lost by reading again.
      if (errno == EINTR) continue;
      error = std::string("standard input: ") + std::strerror(errno);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool TakeKeysFromTerminal(std::string& error) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("/dev/tty: ") + std::strerror(errno);
    return false;
  }
  // A copy made by dup2 does not carry the close-on-exec flag of fd.
  const bool taken = dup2(fd, STDIN_FILENO) == STDIN_FILENO;
  // The message is built before close, which may change errno.
  if (!taken) error = std::string("/dev/tty: ") + std::strerror(errno);
  close(fd);
  return taken;
}

}  // namespace pellomar
