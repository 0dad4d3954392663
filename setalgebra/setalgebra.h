// What the four set programs share: sets over the values 1 to Max held as
// membership tables, the random draw of a subset, and the dialogue that frames
// every pass.
//
// A membership table has Max + 1 flags addressed directly by value: the flag of
// v is 1 when v is in the set, 0 when it is not. Index 0 stands for no value.
#pragma once

namespace setalgebra {

constexpr int Max = 25;

// Clears the flags of every value 1 to Max in the three tables.
void inici(int* mas0, int* mas1, int* mas2);

// Adds `br` distinct random values of 1..Max to the freshly cleared table
// `mas3` (exactly one when `br` is below 1) and lists them in the order drawn.
void gener(int* mas3, int br);

// Writes the announcement of a set (`before`, the count, `after`) and draws it.
void nabor(const char* before, int br, const char* after, int* mas3);

// The run every set program makes: its statement, the seeding of the generator
// (when `seeded`), then passes of `obrabotka` on the three tables for as long
// as the user answers y, and the final pause. Returns the exit status.
int dialog(const char* const intro[], int introCount, bool seeded,
           void (*obrabotka)(int* mas0, int* mas1, int* mas2, int br));

}  // namespace setalgebra
