// A run started by a script, not by a clerk: only the tests and the run command's headless start give
// korvel.exe the switch below, and report.dll asks korvel.exe (its export KorvelScriptedRun).  Only such a
// run takes the test hooks its environment names (a clock file, a print metafile, the headless start's
// picture and answered boxes).  The variables alone, which any clerk's desktop may carry, turn nothing on:
// a box answered by itself, a clock read from a file and dockets "printed" into a file would each let a
// desk do what no clerk asked.
#pragma once

// Whether this module's program is a scripted run; off at start.  korvel.exe sets it from its command
// line, report.dll from korvel.exe.
extern bool ScriptedRun;

namespace korvel {
constexpr char SCRIPTED_RUN_SWITCH[] = "--scripted-run";
// Whether the command line (the program's name first, as GetCommandLine gives it) holds the switch as an
// argument of its own.
bool HasScriptedRunSwitch(const char* commandLine);
} // namespace korvel

using namespace korvel;
