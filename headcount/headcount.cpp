// headcount: how many elements of a set U lie in neither of its subsets A and
// B, from the four counts U, A, B and APB (the elements common to A and B).
#include <iostream>

#include "console.h"
#include "input.h"

namespace {

const char notANumber[] = " Greshka: wywedete cqlo chislo.\n";

}  // namespace

int main() {
    std::cout << "\n Imame wywedeni slednite stojnosti za A,B,U,APB - estestweni chisla\n";
    std::cout << "ot interwala [1..121]. U e obsh broj elementi w dadeno mnovestwo,\n";
    std::cout << "A,B sa broj elementi na podmnovestwata na U - A i B, APB e broj\n";
    std::cout << "elementi w sechenieto na A i B. Tyrsim mnovestwo D=U-(A+B-APB) - dopylnenie \n";
    std::cout << "kym mnovestwo U. Systawete programa za izchislqwane na dopylnenieto.\n";
    std::cout << "\n Primer: U=120; A=60, B=50, APB=13 Izhod D=23.\n";

    char ose;
    do {
        int U = input::number("\n Wywedete stojnost za U=", notANumber);
        int A = input::number(" Wywedete stojnost za A=", notANumber);
        int B = input::number(" Wywedete stojnost za B=", notANumber);
        int APB = input::number(" Wywedete stojnost za APB=", notANumber);
        // Any four 32-bit counts give a result within 34 bits: worked out in 64
        // bits, it is always the true one.
        long long D = U - (static_cast<long long>(A) + B - APB);
        std::cout << " Broj elementi w dopylnenieto D=" << D << std::endl;
        ose = input::answer("\n She wywevdate li drugi danni<y/n>: ");
    } while (ose == 'y');

    console::system("pause");
    return 0;
}
