// The generator is the project's own rather than the C library's, so that a
// seeded run draws the same numbers on every system. It is the classic linear
// congruential generator with the range 0 to 32767 that the programs assume.
#include "console.h"

namespace console {

namespace {
unsigned long state = 1;  // as after srand(1)
}

void srand(unsigned seed) { state = seed; }

int rand() {
    state = (state * 214013UL + 2531011UL) & 0xFFFFFFFFUL;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace console
