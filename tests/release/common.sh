# Shared by the release checks of the packages, which all take the same
# arguments:
#   check-KIND PACKAGE_DIR VERSION TRANSCRIPT_DIR TRANSCRIPT_SHOWN PROGRAM...
# It reads them, makes a work folder that goes when the check ends, and runs
# every program of a package with its transcript (run_programs). A check ends
# with `exit $failed`; any other command that fails ends it with a FAIL line.
set -Eeuo pipefail
trap 'echo "FAIL: $0 stopped by a failing command at line $LINENO"' ERR
packages="$1" version="$2" transcripts="$3" shown="$4"
shift 4
programs=("$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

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

# What transcript_shown is told of the platform: a Windows console's pause text
# and code page (see transcript_shown); nothing for Linux.
shown_options=()

# Runs every program, FOLDER/NAME SUFFIX, through RUNNER with its transcript's
# input: it must write the transcript's output as a real run shows it.
run_programs() {  # FOLDER SUFFIX [RUNNER...]
    local folder="$1" suffix="$2" name case
    shift 2
    for name in "${programs[@]}"; do
        case="$(case_of "$name")"
        "$shown" "${shown_options[@]}" <"$transcripts/$name/$case.out" >"$work/$name.expected"
        run_and_compare "$folder/$name$suffix" "$transcripts/$name/$case.in" \
            "$work/$name.expected" "$@" || failed=1
    done
}
