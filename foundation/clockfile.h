// A clock read from a file, for a scenario run that walks the whole program (korvel.exe and report.dll, each
// with its own copy of the clock) through a working day from outside: every reading of the local time reads
// the file's "yyyy-mm-dd hh:mm:ss", and the monotonic clock moves on by as much as the file's time has moved
// since the first reading, so an idle time-out falls when the walked day says it does.  A file that cannot
// be read or holds no such time leaves the reading to the real clock.
#pragma once

namespace korvel {
// Puts the file clock in place of the local and monotonic clocks of this module.
void UseClockFile(const char* path);
// The same for the file KORVEL_CLOCK_FILE names, when that is set in a scripted run (ScriptedRun,
// scriptedrun.h); true when it was taken.
bool UseClockFileFromEnvironment();
// "yyyy-mm-dd hh:mm:ss" (seconds may be left out) to its parts and the seconds since 1970-01-01; false for
// any other text.
bool ParseClockText(const char* text, int parts[6], long long* seconds);
} // namespace korvel

using namespace korvel;
