#include "setalgebra.h"

#include <iostream>

#include "console.h"
#include "input.h"

namespace setalgebra {

namespace {

const char countPrompt[] = "\n Wywedete broi elementi w mnovestwo A [10..15]: ";
const char repeatPrompt[] = "\n She wywevdate li drugi danni <y/n>: ";
const char notANumber[] = " Greshka: wywedete cqlo chislo.\n";
const char countTooLarge[] = " Greshka: broqt trqbwa da e do 25.\n";

// A table holds at most Max distinct values, so a larger count could never be
// drawn; and set B is drawn with one less, which must still be a number.
const int lowestCount = -2147483647;

}  // namespace

void inici(int* mas0, int* mas1, int* mas2) {
    for (int v = 1; v <= Max; v++) {
        mas0[v] = 0;
        mas1[v] = 0;
        mas2[v] = 0;
    }
}

void gener(int* mas3, int br) {
    int i = 0;
    do {
        int candidate = console::rand() % Max + 1;
        if (mas3[candidate] == 0) {
            mas3[candidate]++;
            i++;
            std::cout << candidate << "; ";
        }
    } while (i < br);
    std::cout << std::endl;
}

void nabor(const char* before, int br, const char* after, int* mas3) {
    std::cout << before << br << after;
    gener(mas3, br);
}

int dialog(const char* const intro[], int introCount, bool seeded,
           void (*obrabotka)(int* mas0, int* mas1, int* mas2, int br)) {
    int mas0[Max + 1];
    int mas1[Max + 1];
    int mas2[Max + 1];

    for (int i = 0; i < introCount; i++) std::cout << intro[i];
    if (seeded) console::srand(static_cast<unsigned>(console::time(nullptr)));

    char ose;
    do {
        int br = input::number(countPrompt, notANumber, lowestCount, Max, countTooLarge);
        obrabotka(mas0, mas1, mas2, br);
        ose = input::answer(repeatPrompt);
    } while (ose == 'y');

    console::system("pause");
    return 0;
}

}  // namespace setalgebra
