// anyof: two random subsets A and B of the values 1 to 25, and their union.
#include <iostream>
#include <iterator>

#include "setalgebra.h"

using setalgebra::Max;

namespace {

const char* const intro[] = {
    "\n Da se systawi programa, chrez koqto se wywevdat razlichni \n",
    "estestweni chisla ot interwala [1..25] w dwe otdelni mnovestwa.\n",
    " Chislata w dwete mnovestwa se generirat kato sluchajni.\n",
    " Programata da izwede generiranite chisla wyw wsqko ot mnovestwata,\n",
    "i movestewoto, predstwlqwasho tqhnoto obedinenie.\n",
};

// The union: every value found in A or in B, listed in ascending order.
int mnoves(int* mas0, int* mas1, int* mas2) {
    int kolko = 0;
    for (int v = 1; v <= Max; v++) {
        if (mas1[v] != 0 || mas2[v] != 0) {
            kolko++;
            std::cout << v << "; ";
            mas0[v]++;
        }
    }
    std::cout << std::endl;
    return kolko;
}

void obrabotka(int* mas0, int* mas1, int* mas2, int br) {
    setalgebra::inici(mas0, mas1, mas2);
    setalgebra::nabor(" Generiram ", br, " broq razlichni sluchajni chisla za mnovestwo A:\n",
                      mas1);
    setalgebra::nabor(" Generiram ", br - 1, " broq razlichni sluchajni chisla za mnovestwo B:\n",
                      mas2);
    std::cout << " Pri operaciq obedinenie elementite sa:\n";
    int kolko = mnoves(mas0, mas1, mas2);
    std::cout << "   Obsho: " << kolko << " elementa\n";
}

}  // namespace

int main() { return setalgebra::dialog(intro, std::size(intro), true, obrabotka); }
