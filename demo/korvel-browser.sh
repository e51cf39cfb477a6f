#!/bin/sh
# The web browser of korvel's Wine prefixes.  The shell's "open" of a report page or an export goes through the
# prefix's file types to Wine's winebrowser, which runs this script with the file's address.  Debian's chromium
# will not start as root without --no-sandbox; without chromium the desktop's own opener takes the file.
#
#   korvel-browser.sh --register   sets up the prefix in WINEPREFIX: pages (.htm, .html) open through
#                                  winebrowser, whose browser is this script, CSV and text files in Notepad
#                                  (`./korvel run` and the clerk test call it)
#   KORVEL_BROWSER_LOG             when set, each address is added to this file as a line (tests read it)
#   KORVEL_BROWSER_OPTIONS         further chromium options (tests: a profile folder of their own)
#   KORVEL_BROWSER_OUTPUT          the file chromium's own messages go to (default: korvel-browser.log in the
#                                  temporary folder), so that they do not flood the console korvel runs in
if [ "${1:-}" = --register ]; then
    self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
    # A write that fails says which it was, with its exit status and what wine said (quiet when it works).
    set_key() {
        status=0
        said="$(wine reg add "$@" /f 2>&1)" || status=$?
        [ "$status" -eq 0 ] && return 0
        printf 'korvel-browser.sh: wine reg add %s ended with status %s:\n%s\n' "$1" "$status" "$said" >&2
        exit 1
    }
    # A prefix made with mshtml left out (as korvel's are) has no file types for pages, CSV or text files.
    for type in .htm:htmlfile .html:htmlfile .csv:txtfile .txt:txtfile; do
        set_key "HKCR\\${type%%:*}" /ve /d "${type#*:}"
    done
    set_key 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$self"
    exit 0
fi
if [ -n "${KORVEL_BROWSER_LOG:-}" ]; then
    printf '%s\n' "$*" >>"$KORVEL_BROWSER_LOG"
fi
if command -v chromium >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        # --test-type: without it chromium shows a bar over the page warning of --no-sandbox.
        set -- --no-sandbox --test-type "$@"
    fi
    # Its messages (hundreds of lines about the session bus on a desktop without one) go to a file.
    output="${KORVEL_BROWSER_OUTPUT:-${TMPDIR:-/tmp}/korvel-browser.log}"
    # shellcheck disable=SC2086 # the options are words on purpose
    exec chromium ${KORVEL_BROWSER_OPTIONS:-} "$@" >>"$output" 2>&1
fi
exec xdg-open "$@"
