// A copy of the editor made by the installation tool, for the end-to-end
// tests that run the editor with other keys or settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/Tmux.h"

namespace pellomar::e2e {

// The editor (or the program from) changed by the tool's command (its name
// and the arguments after the program), written to dir/name; its path.
inline std::string ToolCopy(const std::string& dir, const std::vector<std::string>& command,
                            const std::string& name = "pellomar-changed",
                            const std::string& from = "") {
  std::vector<std::string> args = command;
  args.insert(args.begin() + 1, from.empty() ? EditorBinary() : from);
  args.insert(args.end(), {"-o", dir + "/" + name});
  CommandResult r = RunInstaller(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return dir + "/" + name;
}

}  // namespace pellomar::e2e
