// One run of a program as the fuzz driver makes it: the input typed in through
// a file, standard output and standard error read back, and the program (with
// whatever it started) killed once it outlives its time or writes too much.
#pragma once

#include <cstddef>
#include <string>

struct Outcome {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    bool timedOut = false;
    bool outputRunaway = false;
    size_t outputBytes = 0;
    std::string output;  // kept up to the bound
    std::string errors;  // kept up to 64 KiB
};

// Runs `path` on `input`; kills it when it outlives `seconds` or writes more
// than `outputLimit` bytes. A failure of the driver's own (no pipe, no fork)
// ends the driver with status 2.
Outcome run(const std::string& path, const std::string& input, double seconds, size_t outputLimit);
