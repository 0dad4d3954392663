#include "operations.h"

#include <iomanip>
#include <iostream>

#include "console.h"
#include "input.h"

namespace lottoplay {

namespace {

const char genTitle[] = "title Функция за генериране и извеждане на виртуални лотарийни числа. ";
const char countPrompt[] = "\n Колко лотарийни числа искате да бъдат генерирани? (до 100) : ";
const char generatedHeading[] = "\n Генерираните лотарийни числа са:  ";

const char sortTitle[] =
    "title Функция за сортиране във възходящ ред и извеждане на виртуални лотарийни числа. ";
const char copyHeading[] = "\n Презаписване в нов масив и сортиране!";
const char sortedHeading[] = "\n Сортираните във възходящ ред лотарийни числа са: \n";

const char luckyTitle[] =
    "title Функция за намиране на щастливи числа и извеждане поредните номера и броя им. ";
const char luckyHeading[] = "\n Извеждане на щастливите лотарийни числа и техния брой!";
const char noLucky[] = "\n Няма щастливи числа! ";
const char luckyCount[] = "\n Броят на щастливите числа е: ";

// Six digits of 1 to 9 each, so every number has exactly six digits.
const int cifri = 6;
const int perLine = 4;         // numbers to a line as they are generated
const int perSortedLine = 10;  // numbers to a line in the sorted view
const unsigned numberWait = 500;
const unsigned luckyWait = 1000;

}  // namespace

void GenChisla(int* masiv, int& brch) {
    int ch[cifri];

    console::system(genTitle);
    console::system("color FA");
    brch = input::number(countPrompt, notANumber, 1, broi, "");
    // Seeded from the clock on every generation, so a new series never
    // continues the sequence of the one before.
    console::srand(static_cast<unsigned>(console::time(nullptr)));

    std::cout << generatedHeading << std::endl;
    for (int i = 0; i < brch; i++) {
        for (int j = 0; j < cifri; j++) ch[j] = console::rand() % 9 + 1;
        masiv[i] = 100000 * ch[0] + 10000 * ch[1] + 1000 * ch[2] + 100 * ch[3] + 10 * ch[4] + ch[5];
        std::cout << "Число [" << std::setw(3) << i + 1 << "]= " << masiv[i] << " ";
        console::Sleep(numberWait);
        if ((i + 1) % perLine == 0) std::cout << std::endl;
    }
    std::cout << std::endl << std::endl;

    console::system("pause");
    console::system("color 0F");
}

int sortirai(int* masivs, int brch) {
    int swap_flag = 1;
    int i = 1;
    // Every pass runs over the whole range; the first pass without an exchange
    // shows the table in order, and brch passes always suffice.
    while (i <= brch && swap_flag != 0) {
        swap_flag = 0;
        for (int j = 0; j < brch - 1; j++) {
            if (masivs[j + 1] < masivs[j]) {
                int temp = masivs[j];
                masivs[j] = masivs[j + 1];
                masivs[j + 1] = temp;
                swap_flag = 1;
            }
        }
        i++;
    }
    return i - 1;
}

void Sortirane(const int* masiv, int brch) {
    int masivs[broi];

    console::system("color EC");
    console::system(sortTitle);
    std::cout << copyHeading;
    // The series keeps its generated order: the positions that the lucky
    // numbers are reported under depend on it.
    for (int i = 0; i < brch; i++) masivs[i] = masiv[i];
    sortirai(masivs, brch);

    std::cout << std::endl << sortedHeading;
    for (int i = 0; i < brch; i++) {
        std::cout << "  " << masivs[i];
        console::Sleep(numberWait);
        if ((i + 1) % perSortedLine == 0) std::cout << std::endl;
    }
    std::cout << std::endl;

    console::system("pause");
    console::system("color 0F");
}

void ShtChisla(const int* masiv, int brch) {
    console::system("color AF");
    console::system(luckyTitle);

    int brsht = 0;
    int flag = 0;
    std::cout << luckyHeading << std::endl;
    for (int i = 0; i < brch; i++) {
        int s1 = 0;
        int s2 = 0;
        int chislo = masiv[i];
        // The digits come off from the units up: the last three go to s2, the
        // first three to s1.
        for (int j = cifri - 1; j >= 0; j--) {
            int cifra = chislo % 10;
            if (j <= 2)
                s1 += cifra;
            else
                s2 += cifra;
            chislo /= 10;
        }
        if (s1 == s2) {
            flag = 1;
            brsht++;
            std::cout << "\n Числото[" << i + 1 << "]= " << masiv[i] << " е щастливо!"
                      << "\n Сумата от първите три цифри е s1 = " << s1
                      << " , а от последните три е s2 = " << s2 << std::endl;
            console::Sleep(luckyWait);
        }
    }
    if (flag == 0) std::cout << noLucky << std::endl;
    std::cout << luckyCount << brsht << std::endl << std::endl;

    console::system("pause");
    console::system("color 0F");
}

}  // namespace lottoplay
