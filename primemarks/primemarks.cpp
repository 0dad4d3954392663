// primemarks: the Sieve of Eratosthenes on a set of 1024 bits, the list of the
// primes it leaves, and answers to whether a typed value is prime.
#include <bitset>
#include <cmath>
#include <iomanip>
#include <iostream>

#include "console.h"
#include "input.h"

namespace {

// The size of the bit set, and so the end of the sieve and of the list.
const int bitCount = 1024;

// The list stands this many primes to a line, each in a field this wide.
const int perLine = 18;
const int fieldWidth = 5;

const char banner[] =
    "\n\t Program with using a bitset to demonstrate the Sieve of Eratosthenes.\n";
const char listHeading[] = "The prime numbers in the range 1 to 1023 are:\n";
const char prompt[] = "\nEnter a value from 1 to 1023 (-1 to end): ";
const char notANumber[] = "Please enter a whole number.\n";
// 0 is accepted although the prompt starts at 1: its bit is as well defined as
// any other. Values the set has no bit for are asked for again.
const char outOfRange[] = "The value must be from 0 to 1023, or -1 to end.\n";
const int endValue = -1;

}  // namespace

int main() {
    std::cout << banner;
    console::system("mode 200");

    // Every value starts as a candidate; 0 and 1 are not primes.
    std::bitset<bitCount> marks;
    marks.flip();
    marks.reset(0);
    marks.reset(1);

    // Every composite below bitCount has a prime factor of at most its square
    // root, 32; the bound 33 keeps 31 among the candidates.
    int bound = static_cast<int>(std::sqrt(static_cast<double>(marks.size())) + 1.0);
    for (int i = 2; i < bound; i++) {
        if (!marks.test(i)) continue;
        for (int multiple = 2 * i; multiple < bitCount; multiple += i) marks.reset(multiple);
    }

    std::cout << listHeading;
    int count = 0;
    for (int k = 1; k < bitCount; k++) {
        if (!marks.test(k)) continue;
        std::cout << std::setw(fieldWidth) << k;
        count++;
        if (count % perLine == 0) std::cout << '\n';
    }
    std::cout << std::endl;

    int value = input::number(prompt, notANumber, endValue, bitCount - 1, outOfRange);
    while (value != endValue) {
        if (marks[value])
            std::cout << value << " is a prime number\n";
        else
            std::cout << value << " is not a prime number\n";
        value = input::number(prompt, notANumber, endValue, bitCount - 1, outOfRange);
    }
    std::cout << std::endl;
    console::system("pause");
    return 0;
}
