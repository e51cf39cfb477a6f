#!/usr/bin/env bash
# A warm `./korvel run` on a display: the time from the command to the main window with the plant's title
# on the screen, split into the script's part (until it starts korvel.exe) and the program's (Wine's own
# cold start included; printed alone too), the best of several starts with nothing to build.  One start first makes everything
# (build, prefix, database) and is not counted.  Each program is ended once its window is there.
#
#   bench/warm_start.sh [starts]      on $DISPLAY, or on a private Xvfb when DISPLAY is not set
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
STARTS="${1:-3}"
TITLE="Korvel Feed Plant"
OUT="$ROOT/build/bench-run/warm-start"
mkdir -p "$OUT"

XVFB_PID=""
cleanup() { [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
    for ((n = 170; n < 200; n++)); do
        [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    sleep 1
fi

now() { date +%s.%N; }

# One start: prints "<script part> <program part>" in seconds, or fails after 180 s.
one_start() {
    local log="$OUT/run.log" begin script_end="" window="" pid exe
    : >"$log"
    begin="$(now)"
    "$ROOT/korvel" run >"$log" 2>&1 &
    pid=$!
    for ((i = 0; i < 9000; i++)); do
        [[ -z "$script_end" ]] && grep -q "starting korvel in" "$log" && script_end="$(now)"
        if [[ -n "$script_end" ]] && xdotool search --name "^$TITLE\$" >/dev/null 2>&1; then
            window="$(now)"
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    exe="$(pgrep -x korvel.exe -P "$pid" || true)"
    [[ -n "$exe" ]] && kill "$exe"
    wait "$pid" || true
    # A clerk's start finds no Wine running: wait (a while) until this one's server has ended.
    WINEPREFIX="$ROOT/.wine" timeout 20 wineserver -w || true
    if [[ -z "$window" ]]; then
        echo "the main window did not appear; the run's output is in $log" >&2
        return 1
    fi
    echo "$(echo "$script_end - $begin" | bc) $(echo "$window - $script_end" | bc)"
}

echo "warm ./korvel run on display $DISPLAY: the first start makes what is missing and is not counted"
one_start >/dev/null
best_script=999 best_program=999 best_total=999
for ((s = 1; s <= STARTS; s++)); do
    read -r script program < <(one_start)
    total="$(echo "$script + $program" | bc)"
    printf '  start %d: %.2f s (script %.2f s, program %.2f s)\n' "$s" "$total" "$script" "$program"
    if (($(echo "$total < $best_total" | bc))); then
        best_total=$total best_script=$script best_program=$program
    fi
done
# Wine's own cold start, the fixed cost inside the program's part: a program that ends at once.
begin="$(now)"
WINEPREFIX="$ROOT/.wine" WINEDEBUG=-all timeout 60 wine cmd.exe /c exit >/dev/null 2>&1 || true
wine_start="$(echo "$(now) - $begin" | bc)"
printf 'Wine alone (cmd.exe /c exit, cold): %.2f s\n' "$wine_start"
printf 'best of %d: %.2f s to the main window (script %.2f s, program with Wine start %.2f s); load: %s\n' \
    "$STARTS" "$best_total" "$best_script" "$best_program" "$(cut -d' ' -f1-3 /proc/loadavg)"
