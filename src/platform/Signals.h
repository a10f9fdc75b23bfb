// The signals that end the editor.
//
// A termination signal (hang-up, TERM, INT, QUIT, USR1, USR2 and ALRM) does
// not end the program where it stands, which may be inside an allocation or
// a half-done edit: its handler only records it and wakes the console's wait
// for a key through a pipe. The editor then ends its command as after the
// abort key, rescues its modified texts between two commands, gives the
// terminal back and exits with 128 + the signal. Only the first such signal
// counts; later ones (a hang-up is often sent twice) are not recorded again.
//
// A crash signal (SEGV, BUS, FPE, ILL and ABRT) cannot wait: its handler,
// on a stack of its own, gives the terminal back, runs the crash rescue
// (which may only make async-signal-safe calls) and raises the signal again,
// which then takes its default course. The other crash signals wait while
// it runs, so that two at once still give the terminal back.
#pragma once

namespace pellomar {

// A routine a signal handler runs: async-signal-safe.
using SignalRoutine = void (*)();

// Installs the handlers; restoreTerminal gives the terminal back on a crash
// (null: nothing to give back). Until RemoveSignalHandlers, no termination
// is pending.
void InstallSignalHandlers(SignalRoutine restoreTerminal);
// Puts back the handlers found by InstallSignalHandlers.
void RemoveSignalHandlers();

// The first termination signal received since the handlers were installed,
// 0 while there is none.
int PendingTermination();
// The end of the pipe that a termination signal writes a byte to, for a
// wait to watch (-1 when the handlers are not installed), and emptying it.
int TerminationWakeFd();
void DrainTerminationWake();

// The crash rescue, run by the crash handler once the terminal is given
// back (null for none).
void SetCrashRescue(SignalRoutine rescue);

}  // namespace pellomar
