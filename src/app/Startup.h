// Start-up, the main loop and shut-down.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorState.h"

namespace pellomar {

// Brings every subsystem into its initial state in order, opens the start-up
// window on an empty text named "NONAME" and turns the files of the command
// line (args: the arguments after the program's name, read as
// ParseCommandLine reads them) into keystrokes of the open-file command.
// False when the start-up window could not be made.
bool StartUp(EditorState& ed, const std::vector<std::string>& args);

// One step of the main loop: one key when a key is waiting, otherwise one
// pass of the background redisplay. False when there was nothing left to do:
// the caller may then block until a key arrives. A notice a command left is
// shown when the command is over. When the console has a termination
// pending, the step rescues the modified texts instead (files/Rescue.h),
// sets TerminationSignal and QuitRequested, and answers false.
bool MainLoopStep(EditorState& ed);

// Runs until QuitRequested, blocking on the keyboard whenever idle.
// TerminationSignal is then the signal that ended the editor, 0 for none.
void MainLoop(EditorState& ed);

void ShutDown(EditorState& ed);

}  // namespace pellomar
