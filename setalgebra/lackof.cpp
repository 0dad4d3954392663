// lackof: a random subset A of M, the values 1 to 25, and its complement in M.
#include <iostream>
#include <iterator>

#include "setalgebra.h"

using setalgebra::Max;

namespace {

const char* const intro[] = {
    "\n Imame mnovestwo M sydyrvasho wsichki estestweni chisla",
    " ot interwala [1..25]\n",
    " Da se systawi programa, chrez koqto se wywevdat razlichni \n",
    "estestweni chisla ot interwala [1..25] w drugo mnovestwo A.\n",
    " Chislata w mnovestwoto A se generirat kato sluchajni.\n",
    " Programata da izwede generiranite chisla w mnovestwoto A,\n",
    "kakto i movestewoto, predstwlqwasho dopylnenie na A do mnovestwoto M.\n",
};

// Here mas0 is the universe M, full; A and the complement start empty.
void inici(int* mas0, int* mas1, int* mas2) {
    for (int v = 1; v <= Max; v++) {
        mas0[v] = 1;
        mas1[v] = 0;
        mas2[v] = 0;
    }
}

// The complement of A in M: every value whose flag in M differs from its flag
// in A, that is every value A lacks, in ascending order, put into mas2.
int mnoves(int* mas0, int* mas1, int* mas2) {
    int kolko = 0;
    for (int v = 1; v <= Max; v++) {
        if (mas0[v] != mas1[v]) {
            kolko++;
            std::cout << v << "; ";
            mas2[v]++;
        }
    }
    return kolko;
}

void obrabotka(int* mas0, int* mas1, int* mas2, int br) {
    inici(mas0, mas1, mas2);
    setalgebra::nabor(" Generiram ", br, " broq razlichni sluchajni chisla za mnovestwo A:\n",
                      mas1);
    std::cout << " Pri operaciq dopylnenie elementite sa:\n";
    int kolko = mnoves(mas0, mas1, mas2);
    std::cout << "\n   Obsho: " << kolko << " elementa\n";
}

}  // namespace

int main() { return setalgebra::dialog(intro, std::size(intro), true, obrabotka); }
