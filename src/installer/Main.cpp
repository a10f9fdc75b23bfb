// pellomar-install: the installation tool's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "installer/Installer.h"
#include "platform/FileServices.h"

// Skips argv[0], the program's own name, so that args starts at the command; the result becomes
// the exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pellomar::PosixFileServices files;
  return pellomar::RunInstaller(args, std::cin, std::cout, std::cerr, files);
}
