#!/usr/bin/env bash
# The program's main window on a real X display: starts Xvfb on a free display, runs the shell's GUI test
# that is meant for it in a wine prefix of its own whose graphics driver is X11 (the tests' prefix keeps
# the null driver, which every other test needs), and stops the server again.  Exit 77 (skipped) without
# Xvfb.
#   xvfb_window.sh <shell_gui_tests.exe> <prefix folder>
set -euo pipefail
tests="$1"
prefix="$2"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }

display=""
for n in $(seq 90 140); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then
        display="$n"
        break
    fi
done
[[ -n "$display" ]] || { echo "no free X display number"; exit 1; }
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY=":$display"
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X$display" ]] && break
    sleep 0.1
done

if [[ ! -f "$prefix/system.reg" ]]; then
    echo "making the X11 wine prefix $prefix"
    wineboot -i >/dev/null 2>&1 </dev/null || true
    wineserver -w
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # Unmanaged windows: a managed one waits ~2 s for the window manager Xvfb does not have.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1
    wineserver -w
fi
if [[ -f /usr/share/wine/fonts/marlett.ttf && ! -f "$prefix/drive_c/windows/Fonts/marlett.ttf" ]]; then
    cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/marlett.ttf"
fi
KORVEL_XVFB=1 wine "$tests" --gtest_filter='StartupTest.OnARealDisplay*' 2>&1 | tr -d '\r'
exit "${PIPESTATUS[0]}"
