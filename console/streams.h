// Standard output and standard input as the console layer watches them. A
// program whose output cannot be written, or whose input cannot be read, has
// failed: it says so on standard error and ends with status 1, instead of
// taking the failure for success or for the end of input.
#pragma once

namespace console {

// Flushes standard output and ends the program when it cannot be written.
// Called before every wait and every read, so a program never goes on waiting
// or asking for output that nobody can see.
void ensureOutput();

// Called when a read from standard input gave nothing: returns when that was
// the end of input, and ends the program when it was a read error.
void ensureInput();

// Says "PROGRAM: what: reason" on standard error and ends with status 1.
[[noreturn]] void fail(const char* what, int error);

// Given by the platform: why the last write to standard output failed (an
// errno value, 0 when unknown), and the program's own name.
int outputError();
const char* programName();

}  // namespace console
