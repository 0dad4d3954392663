// onlyof: two random subsets A and B of the values 1 to 25, and both of their
// differences. The generator is never seeded, so every run with the same
// answers draws the same sets.
#include <iostream>
#include <iterator>

#include "setalgebra.h"

using setalgebra::Max;

namespace {

const char* const intro[] = {
    "\n Da se systawi programa, chrez koqto se wywevdat razlichni \n",
    "estestweni chisla ot interwala [1..25] w dwe otdelni mnovestwa.\n",
    "\n Chislata w dwete mnovestwa se generirat kato sluchajni.\n",
    "\n Programata da izwede generiranite chisla wyw wsqko ot mnovestwata,\n",
    "i movestewoto, predstwlqwasho tqhnata razlika.\n",
};

// One difference, chosen by `koe`: 1 for A-B, 2 for B-A, in ascending order.
// mas0 is cleared first, so it holds this difference only. Flags are 0 or 1,
// so "greater than" reads "in this set and not in the other".
int mnoves(int* mas0, int* mas1, int* mas2, int koe) {
    int kolko = 0;
    for (int v = 1; v <= Max; v++) mas0[v] = 0;
    for (int v = 1; v <= Max; v++) {
        bool found = (koe == 1 && mas1[v] > mas2[v]) || (koe == 2 && mas2[v] > mas1[v]);
        if (found) {
            kolko++;
            std::cout << v << "; ";
            mas0[v]++;
        }
    }
    return kolko;
}

void obrabotka(int* mas0, int* mas1, int* mas2, int br) {
    setalgebra::inici(mas0, mas1, mas2);
    setalgebra::nabor("Generiram ", br, " broq  razlichni sluchajni chisla za mnovestwo A:\n",
                      mas1);
    setalgebra::nabor("Generiram ", br - 1, " broq  razlichni sluchajni chisla za mnovestwo B:\n",
                      mas2);
    std::cout << "Pri operaciq razlika A-B elementite sa:\n";
    int kolko = mnoves(mas0, mas1, mas2, 1);
    std::cout << "   Obsho:" << kolko << " elementa\n";
    std::cout << "Pri operaciq razlika B-A elementite sa:\n";
    kolko = mnoves(mas0, mas1, mas2, 2);
    std::cout << "   Obsho:" << kolko << " elementa\n";
}

}  // namespace

int main() { return setalgebra::dialog(intro, std::size(intro), false, obrabotka); }
