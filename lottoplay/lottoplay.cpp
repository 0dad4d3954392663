// lottoplay: a menu that generates a series of six-digit lottery numbers, shows
// it sorted and finds its lucky numbers, until the user chooses to leave.
#include <clocale>
#include <iostream>

#include "console.h"
#include "input.h"
#include "operations.h"

namespace {

const char menuTitle[] = "title Програма за генериране на виртуални лотарийни числа. ";
const char menuHeading[] = "\n\t Меню за избор:";
const char* const menuLines[] = {
    "\n\t 1. Генериране на серия от лотарийни числа.",
    "\n\t 2. Сортиране на числата във възходящ ред. ",
    "\n\t 3. Преглед на щастливите числа.",
    "\n\t 4. Изход.",
};
const char choicePrompt[] = "\n\t Вашият избор: ";

const int generate = 1;
const int sort = 2;
const int lucky = 3;
const int leave = 4;

}  // namespace

int main() {
    int masiv[lottoplay::broi];
    int brch = 0;
    int choice;

    console::setlocale(LC_ALL, "Bulgarian");
    // The texts are Cyrillic; the console shows them in code page 1251.
    console::SetConsoleOutputCP(1251);
    console::system("mode 200");

    do {
        console::system("cls");
        console::system(menuTitle);
        std::cout << menuHeading << std::endl;
        for (const char* line : menuLines) std::cout << line;
        // A choice outside the menu gets the prompt again and nothing else.
        choice = input::number(choicePrompt, lottoplay::notANumber, generate, leave, "");
        if (choice == generate) lottoplay::GenChisla(masiv, brch);
        if (choice == sort) lottoplay::Sortirane(masiv, brch);
        if (choice == lucky) lottoplay::ShtChisla(masiv, brch);
    } while (choice != leave);

    std::cout << std::endl;
    console::system("pause");
    return 0;
}
