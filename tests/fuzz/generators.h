// The random inputs of the fuzz driver: hostile text of many kinds, alone or
// spliced into a program's valid dialogue so that it reaches every prompt.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

using Rng = std::mt19937_64;

// What the generators know of a program.
struct Dialogue {
    // A complete, valid dialogue, one answer a line.
    std::string session;
    // Valid answers and short runs of them, to reach the deep paths.
    std::vector<std::string> answers;
};

struct Generator {
    const char* name;
    int weight;  // a megabyte costs a hundred small inputs
    std::string (*make)(Rng&, const Dialogue&);
};

// One generator, chosen by weight.
const Generator& pickGenerator(Rng& rng);

// True `percent` times in a hundred.
bool chance(Rng& rng, int percent);
