# Shared by the release checks: the transcript each program is run with, and
# what the real program writes for it.

# One transcript per program whose output does not depend on the clock: the
# seeded programs end before their first draw, lottoplay before generating.
case_of() {
    case "$1" in
        anyof | bothof | lackof) echo end-at-count-prompt ;;
        onlyof) echo two-passes ;;
        uniquedraw) echo end-of-input-at-lower-bound ;;
        wordpairs | headcount) echo statement-example ;;
        spanfind) echo whole-run ;;
        primemarks) echo queries ;;
        lottoplay) echo quit-first ;;
        *) echo "no transcript chosen for $1" >&2; return 1 ;;
    esac
}

# The transcript's output as the real program writes it: the scripted build
# marks where a console service acted; the real one writes PAUSE_TEXT for a
# pause and nothing for the others (waits, titles, colours, the screen and the
# code page leave no text in output that is not a terminal).
real_form() {  # TRANSCRIPT.out PAUSE_TEXT
    PAUSE_TEXT="$2" perl -0777 -pe 's/\[\[pause\]\]/$ENV{PAUSE_TEXT}/g; s/\[\[[^\]]*\]\]//g' "$1"
}

# Runs one program with its transcript's input through RUNNER (empty, or an
# emulator) and compares what it writes with EXPECTED; CR LF counts as LF.
# Prints a diff and returns 1 on a difference or a failing status.
run_and_compare() {  # PROGRAM_FILE INPUT EXPECTED_FILE [RUNNER...]
    local program="$1" input="$2" expected="$3"
    shift 3
    local actual="$expected.actual" status=0
    "$@" "$program" <"$input" 2>/dev/null | tr -d '\r' >"$actual" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: $program ended with status $status"
        return 1
    fi
    if ! cmp -s "$expected" "$actual"; then
        echo "FAIL: $program with $input writes otherwise than its transcript:"
        diff -u "$expected" "$actual" | head -40
        return 1
    fi
    echo "ok: $(basename "$program") with $(basename "$(dirname "$input")")/$(basename "$input")"
}
