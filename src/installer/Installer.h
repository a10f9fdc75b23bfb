// The installation tool's commands: a key table and settings of an editor
// program read or rewritten, as `pellomar-install ARGS...` runs them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/FileServices.h"

namespace pellomar {

// Runs one command (the arguments after the program name). What it prints
// goes to out, errors and warnings to err; a key file "-" is read from in.
// The exit status: 0 done, 1 refused or failed (nothing written), 2 wrong
// arguments.
int RunInstaller(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err, FileServices& files);

}  // namespace pellomar
