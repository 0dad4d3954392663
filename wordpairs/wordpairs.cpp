// wordpairs: two sets of words typed by the user, and their Cartesian product,
// one ordered pair to a line.
#include <climits>
#include <cstring>
#include <iostream>
#include <string>

#include "console.h"
#include "input.h"

namespace {

const int broi = 20;  // word slots of each set
const int dyl = 25;   // longest word, in characters

// Words arrive as UTF-8, where one character takes up to four bytes; a slot
// holds the longest word of the longest characters, and its terminator.
const int charBytes = 4;
const int slot = dyl * charBytes + 1;

const char notANumber[] = " Greshka: wywedete cqlo chislo.\n";
const char countTooLarge[] = " Greshka: broqt trqbwa da e do 20.\n";
const char wordTooLong[] = " Greshka: dumata e po-dylga ot 25 znaka.\n";

// Characters, not bytes: every byte starts a character except the continuation
// bytes 10xxxxxx of a UTF-8 sequence.
int characters(const std::string& word) {
    int count = 0;
    for (unsigned char c : word)
        if ((c & 0xC0) != 0x80) count++;
    return count;
}

// Reads the word count of set koe (1 for A, 2 for B) and then its words into
// mnov. Returns the count as typed; a count below 1 reads no words.
int broi_el(char mnov[][slot], int koe) {
    char letter = static_cast<char>(64 + koe);
    std::string countPrompt = std::string("\n Kolko elementa she ima mnovestwo ") + letter + ": ";
    int i = input::number(countPrompt.c_str(), notANumber, INT_MIN, broi, countTooLarge);
    for (int j = 0; j < i;) {
        std::cout << " Wywedete duma za mnovestwo " << letter << ": ";
        std::string word = input::word();
        // A refused word takes no slot: its slot is asked for again, and the next
        // word typed, on the same line or a later one, fills it. The byte count
        // matters too, since malformed text can pack any number of bytes into
        // what counts as one character.
        if (characters(word) > dyl || word.size() >= sizeof mnov[j]) {
            std::cout << wordTooLong;
            continue;
        }
        std::memcpy(mnov[j], word.c_str(), word.size() + 1);
        j++;
    }
    return i;
}

// Every pair of a word of A with a word of B, A's word first.
void pechat(char mnov_A[][slot], int br_A, char mnov_B[][slot], int br_B) {
    std::cout << "\n Dekartowoto proizwedenie na mnovestwo A[" << br_A << "] s mnovestwo B[" << br_B
              << "]\n";
    std::cout << "formira slednite nowi mnovestwa: \n";
    for (int i = 0; i < br_A; i++)
        for (int j = 0; j < br_B; j++)
            std::cout << "{" << mnov_A[i] << "," << mnov_B[j] << "}" << std::endl;
}

}  // namespace

int main() {
    char mnov_A[broi][slot];
    char mnov_B[broi][slot];

    std::cout << "  Imete dwe otdelni mnovestwa, wsqko ot koito sydyrva do 20 dumi. \n";
    std::cout << "  Wsqka duma e s dylvina do 25 znaka i sydyrva bukwi i ili cifri \n";
    std::cout << "bez interwal. Trqbwa da se formira dekartowo proizwedenie\n";
    std::cout << "mevdu elementite na dwete mnovestwa.\n";
    std::cout << "  Da se systawi programa, chrez koqto se wywevdat elementite  \n";
    std::cout << "w mnovestwata i se izwevda tqhnoto dekartowo proizwedenie.\n";
    std::cout << "  Primer: {A,B}; {1,2,3} Izhod: {A,1} {A,2} {A,3} {B,1} {B,2} {B,3}\n";

    char ose;
    do {
        int br_A = broi_el(mnov_A, 1);
        int br_B = broi_el(mnov_B, 2);
        pechat(mnov_A, br_A, mnov_B, br_B);
        ose = input::answer("\n She wywevdate li drugi danii <y/n>: ");
    } while (ose == 'y');

    console::system("pause");
    return 0;
}
