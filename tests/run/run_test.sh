#!/usr/bin/env bash
# ./run as people meet it, on a fresh copy of the sources (no build folder):
#  - several first uses at once (two terminals on a new clone): each gets a
#    complete build and its program, none breaks another's configure or link;
#  - started through a symbolic link from another folder;
#  - without ninja, make gets the number of processors, not an unbounded -j;
#  - after the checkout is copied, and after it is moved, ./run builds in the
#    new place instead of using (or failing on) the build of the old one.
# Each ./run gets a transcript's input and must write its output.
# Usage: run_test.sh SOURCE_DIR TRANSCRIPT_SHOWN
set -euo pipefail

source_dir="$(readlink -f "$1")"
shown="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/run_test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The real program writes the transcript as a real run shows its markers
# (input from a file: the pause does not wait).
transcript="$source_dir/tests/transcripts/headcount/statement-example"
"$shown" <"$transcript.out" >"$work/expected"

# Starts ./run (the path given) in folder $1 with the transcript's input;
# output and error go to $work/$2.out and $work/$2.err, status to $work/$2.status.
start() {
    local folder="$1" tag="$2" script="$3"
    shift 3
    (cd "$folder" && "$@" "$script" headcount <"$transcript.in" >"$work/$tag.out" 2>"$work/$tag.err"
        echo $? >"$work/$tag.status") || true
}

check() {
    local tag="$1" status
    status="$(cat "$work/$tag.status")"
    if [ "$status" != 0 ]; then
        fail "$tag: ./run ended with status $status"
        cat "$work/$tag.err" >&2
    elif ! cmp -s "$work/expected" "$work/$tag.out"; then
        fail "$tag: the output is not the transcript's"
        diff "$work/expected" "$work/$tag.out" | head -20 >&2
        cat "$work/$tag.err" >&2
    fi
}

cache_home() {
    sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/build/run/CMakeCache.txt" 2>/dev/null || true
}

# A fresh copy: the sources without any build output.
first="$work/first/sets"
mkdir -p "$first"
(cd "$source_dir" && tar --exclude=./build --exclude=./install --exclude=./.git -cf - .) |
    tar -C "$first" -xf -

echo "== three first uses at once"
started=$SECONDS
for n in 1 2 3; do
    start "$first" "concurrent$n" ./run &
done
wait
for n in 1 2 3; do check "concurrent$n"; done
echo "   $((SECONDS - started)) s"

echo "== through a symbolic link, from another folder"
mkdir -p "$work/home/bin" "$work/elsewhere"
ln -s "$first/run" "$work/home/bin/sets"
start "$work/elsewhere" symlink "$work/home/bin/sets"
check symlink

# The copy and the move try where ./run builds and what it hands make, which
# do not depend on how much there is to build: the first uses built every
# program already. Their checkouts keep only the transcript's program (its
# entry of programs.json, and no other program's folder), so each builds in a
# fraction of the time, still from a build folder of the old place.
keep_one_program() {  # CHECKOUT
    cmake -DCHECKOUT="$1" -DNAME=headcount -P "$work/keep-one-program.cmake"
}
cat >"$work/keep-one-program.cmake" <<'KEEP'
file(READ ${CHECKOUT}/programs.json list)
string(JSON count LENGTH "${list}")
math(EXPR last "${count} - 1")
set(kept "")
set(others "")
foreach(i RANGE ${last})
  string(JSON name GET "${list}" ${i} name)
  string(JSON sources GET "${list}" ${i} sources)
  string(JSON last_source LENGTH "${sources}")
  math(EXPR last_source "${last_source} - 1")
  foreach(j RANGE ${last_source})
    string(JSON source GET "${sources}" ${j})
    get_filename_component(folder ${source} DIRECTORY)
    if(name STREQUAL NAME)
      list(APPEND kept ${folder})
    else()
      list(APPEND others ${folder})
    endif()
  endforeach()
  if(name STREQUAL NAME)
    string(JSON entry GET "${list}" ${i})
  endif()
endforeach()
if(NOT entry)
  message(FATAL_ERROR "programs.json lists no ${NAME}")
endif()
file(WRITE ${CHECKOUT}/programs.json "[${entry}]\n")
list(REMOVE_DUPLICATES others)
list(REMOVE_ITEM others ${kept})
foreach(folder ${others})
  file(REMOVE_RECURSE ${CHECKOUT}/${folder})
endforeach()
KEEP

echo "== a copied checkout, built with make"
# A PATH like this one, without ninja, and with a make that notes its
# arguments before it does the work.
tools="$work/tools"
mkdir -p "$tools"
for tool in /usr/local/bin/* /usr/bin/* /bin/*; do
    name="${tool##*/}"
    case "$name" in ninja | make | gmake) continue ;; esac
    [ -e "$tools/$name" ] || ln -s "$tool" "$tools/$name"
done
real_make="$(command -v make)"
cat >"$tools/make" <<MAKE
#!/bin/sh
echo "\$*" >>"$work/make-calls"
exec "$real_make" "\$@"
MAKE
chmod +x "$tools/make"
ln -s make "$tools/gmake"
copy="$work/copy/sets"
mkdir -p "$work/copy"
cp -a "$first" "$copy"
keep_one_program "$copy"
started=$SECONDS
start "$copy" copied ./run env PATH="$tools"
check copied
[ "$(cache_home "$copy")" = "$copy" ] ||
    fail "the copy's build still belongs to $(cache_home "$copy")"
jobs="$(nproc)"
# cmake --build hands make its parallel level as "-j N" or "-jN"; a bare -j
# would start every compile at once.
grep -Eq -- "(^| )-j ?$jobs( |$)" "$work/make-calls" 2>/dev/null ||
    fail "make was not given -j $jobs: $(grep -- -j "$work/make-calls" 2>/dev/null | head -1)"
echo "   $((SECONDS - started)) s"

echo "== a moved checkout"
moved="$work/moved/sets"
mkdir -p "$work/moved"
mv "$first" "$moved"
keep_one_program "$moved"
started=$SECONDS
start "$moved" moved ./run
check moved
[ "$(cache_home "$moved")" = "$moved" ] ||
    fail "the moved checkout's build still belongs to $(cache_home "$moved")"
echo "   $((SECONDS - started)) s"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "All passed."
