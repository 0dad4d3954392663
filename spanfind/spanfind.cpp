// spanfind: the smallest and the largest element of a fixed set of nine values,
// found by a recursion that traces every step, and the set's diameter.
#include <iostream>

#include "console.h"

namespace {

const int broi = 9;

// The set, as the statement gives it: every value lies in [-99..99].
const int mas[broi] = {-3, 21, 37, -9, -42, -45, -71, 41, 81};

// The diameter stays readable this long before the program ends; there is no
// key to wait for.
const unsigned closingWait = 10000;

// Leaves in min_e and max_e the smallest and the largest of mas[0] to mas[n].
// Each level writes one line on its way down and one on its way back; the
// base case, mas[0] alone, writes nothing.
void minimalen(int n, int& min_e, int& max_e) {
    if (n <= 0) {
        max_e = mas[0];
        min_e = mas[0];
        return;
    }
    std::cout << " Prawa rekursiq n= " << n << std::endl;
    minimalen(n - 1, min_e, max_e);
    if (min_e > mas[n]) min_e = mas[n];
    if (max_e < mas[n]) max_e = mas[n];
    std::cout << "Obraten hod n= " << n << " min= " << min_e << " max= " << max_e << std::endl;
}

}  // namespace

int main() {
    std::cout << " Imate predwaritelno wywedeni stojnosti w mnovestwo ot 9 chisla w\n"
              << "interwala [-99..99]. Da se systawi programa, koqto izpolzwa rekursiwna\n"
              << "funkciq i izwevda minimalniq i maksimalniq element ot masiwa.\n";
    std::cout << "\n Wywedenite stojnosti sa: ";
    for (int br = 0; br < broi; br++) std::cout << mas[br] << "; ";
    std::cout << std::endl << std::endl;

    int min_e = 0;
    int max_e = 0;
    minimalen(broi - 1, min_e, max_e);
    std::cout << " Minimalen element w mnovestwoto " << min_e << std::endl;
    std::cout << " Maksimalen element w mnovestwoto " << max_e << std::endl;
    // No line break: the diameter ends the output, and the wait flushes it.
    std::cout << " Maksimalna razlika - diametyr na mnovestwoto: " << max_e - min_e;
    console::_sleep(closingWait);
    return 0;
}
