// uniquedraw: 50 distinct random numbers from an interval whose two bounds the
// user types, in either order.
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "console.h"
#include "input.h"

namespace {

const int broi = 255;  // room in the result table
const int kolko = 50;  // how many numbers are drawn

// The bounds must lie at least this far apart, so that the interval holds more
// values than are drawn.
const long long leastDistance = 100;

// rand gives 0..32767: this many values per call.
const long long randSpan = 32768;

const char notANumber[] = " Greshka: wywedete cqlo chislo.\n";

// One random value of 0..width-1. An interval the generator covers in one call
// takes exactly one call; a wider one chains calls until every value of it can
// come out.
long long draw(long long width) {
    long long r = console::rand();
    for (long long span = randSpan; span < width; span *= randSpan)
        r = r * randSpan + console::rand();
    return r % width;
}

// Fills mas with kolko distinct numbers of Min..Max, in the order drawn, and
// returns how many it stored: none when the interval is too narrow.
int mnov(int Min, int Max, int* mas) {
    int i = 0;
    long long distance = static_cast<long long>(Max) - Min;
    if (distance < leastDistance) {
        std::cout << "Wywedete nowi granici za interwala.\n";
        return 0;
    }
    while (i < kolko) {
        int chis = static_cast<int>(Min + draw(distance + 1));
        int k = 0;
        for (int j = 0; j < i; j++)
            if (mas[j] == chis) k++;
        if (k == 0) {
            mas[i] = chis;
            i++;
        }
    }
    return i;
}

}  // namespace

int main() {
    int mas[broi];
    std::time_t t;

    std::cout << "Da se systawi programa, chrez koqto se wywevdat N broq razlichni\n";
    std::cout << "sluchajni estestweni chisla prinadlevashi na daden chislow interwal.\n";
    int n = input::number("Wywedete dolna granica za interwala [10..255]: ", notANumber);
    int k = input::number("Wywedete gorna granica za interwala [1000..2550]: ", notANumber);
    console::srand(static_cast<unsigned>(console::time(&t)));

    // Sum and difference of two 32-bit values need 33 bits; the halves fit again.
    long long sum = static_cast<long long>(n) + k;
    long long diff = std::llabs(static_cast<long long>(k) - n);
    int Min = static_cast<int>((sum - diff) / 2);
    int Max = static_cast<int>((sum + diff) / 2);

    std::cout << "She generiram " << kolko << " sluchajni chisla ot interwala[" << Min << ".."
              << Max << "]:\n";
    int d = mnov(Min, Max, mas);
    if (d != 0) {
        std::cout << "Mnovestwoto sydyrva slednite " << kolko << " razlichni chisla ot interwala ["
                  << Min << ".." << Max << "]:\n";
        for (int i = 0; i < kolko; i++) {
            std::cout << mas[i] << "; ";
            if ((i + 1) % 10 == 0) std::cout << std::endl;
        }
        std::cout << std::endl;
    }
    console::system("pause");
    return 0;
}
