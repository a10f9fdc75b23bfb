// The command line: the options and the files to open, each perhaps with
// the line (and column) it is to open at.
//
//   pellomar [--help | --version | --rescued] [--no-config] [--pc | --utf8]
//            [[+LINE[:COLUMN]] FILE]... [--] [FILE]...
//
// --pc and --utf8 make the texts of the files named after them PC or UTF-8
// texts, whatever their bytes (the last of them counts).
//
// "--" ends the options: every argument after it is a file name, also one
// beginning with "-" or "+". Before it, "-" alone stands for standard input
// (once at most). Any other argument beginning with "-" is a misuse, and so
// is a "+" argument that is not +LINE or +LINE:COLUMN, or one that no file
// follows.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorState.h"

namespace pellomar {

struct CommandLine {
  bool help = false;           // --help came first
  bool version = false;        // --version came first
  bool rescued = false;        // --rescued came first: list the rescued texts
  bool noConfig = false;       // --no-config: the personal key and settings files are not read
  std::string error;           // the misuse, for the usage message; "" when none
  bool standardInput = false;  // "-" is one of the files
  std::vector<StartFile> files;
};

// Reads the arguments in order; the first of --help, --version, --rescued
// and a misuse ends the reading.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, --help's answer and the tail of a misuse's message.
const char* UsageText();

}  // namespace pellomar
