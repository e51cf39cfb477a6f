// Fills CommandLaunchers, ShellLinks and the forms' hooks with the program's own targets (see
// launchers_win.cpp for what is linked).
#pragma once

void InstallProgramLaunchers();
