#!/usr/bin/env bash
# The Windows build at a terminal: under Wine in a tmux pane, Wine draws the
# console on the terminal, so the pane shows what a person at a Windows console
# would read. lottoplay's menu is Cyrillic: it comes out right only when the
# program has selected its locale (the runtime turns the texts into the
# console's characters through it); without it the pane shows Latin-1 letters.
# The test reads the menu, chooses 4 (leave), ends the real "pause" with a key
# and reads the status.
# Usage: wine_console_test.sh TMUX LOTTOPLAY_EXE
set -euo pipefail

tmux_program="$1"
program="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/wine_console_test.XXXXXX")"
socket="$work/tmux.socket"
tmux() { env -u TMUX -u TMUX_PANE LANG=C.UTF-8 LC_ALL=C.UTF-8 "$tmux_program" -u -f /dev/null -S "$socket" "$@"; }
cleanup() {
    tmux kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux capture-pane -p -t wine 2>/dev/null || true; }

# Waits up to $2 seconds for a line of the pane to hold $1 (a fixed text).
wait_for() {
    local text="$1" deadline=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$deadline" ]; do
        screen | grep -qF -- "$text" && return 0
        sleep 0.2
    done
    echo "FAIL: the pane never showed \"$text\" within $2 s; it shows:" >&2
    screen >&2
    exit 1
}

# Wine may take seconds to start its server on a busy machine. Should this
# script die, the program is ended by the timeout and the pane by its sleep.
tmux new-session -d -x 100 -y 40 -s wine \
    "TERM=xterm-256color WINEDEBUG=-all timeout --foreground 150 wine '$program'; echo status=\$?; sleep 200"

# The menu's numbers are ASCII, and stand on screen whatever became of the
# letters; then every Cyrillic line must be there as written.
wait_for "4. " 90
for line in "Меню за избор:" "1. Генериране на серия от лотарийни числа." "4. Изход." "Вашият избор:"; do
    screen | grep -qF -- "$line" || {
        echo "FAIL: the menu lacks \"$line\"; the pane shows:" >&2
        screen >&2
        exit 1
    }
done

tmux send-keys -t wine 4 Enter
wait_for "Press any key" 30
tmux send-keys -t wine x
wait_for "status=" 30
if ! screen | grep -qF "status=0"; then
    echo "FAIL: lottoplay did not end with status 0:" >&2
    screen >&2
    exit 1
fi
echo "The Cyrillic menu, the choice and the pause came through the Wine console."
