// Standard input as a text: read to its end before the terminal is set up,
// after which the keys come from the terminal (/dev/tty) on standard input.
#pragma once

#include <string>

namespace pellomar {

// Reads standard input to its end into bytes. False when a read failed
// before the end (bytes then hold what came before); error says why.
bool ReadAllStandardInput(std::string& bytes, std::string& error);

// Makes the controlling terminal standard input, for the keys. False (with
// error) when the process has no terminal to open.
bool TakeKeysFromTerminal(std::string& error);

}  // namespace pellomar
