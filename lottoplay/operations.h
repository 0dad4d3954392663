// The three things the lottery menu can do with its series of six-digit
// numbers: make a new series, show it sorted, and find its lucky numbers.
//
// The series is a table of `broi` numbers with a count of those that hold the
// latest generation. Only GenChisla writes it; the other two read it and never
// change the order in which the numbers were generated.
#pragma once

namespace lottoplay {

// The most numbers a series holds: the size of the table, of the sorted copy,
// and the largest count the user may ask for.
constexpr int broi = 100;

// The answer to text that is not a whole number, at every prompt of the program.
constexpr char notANumber[] = " Грешка: въведете цяло число.\n";

// Asks for a count from 1 to broi, reads it into `brch`, and fills the first
// `brch` entries of `masiv` with new random numbers, showing each of them.
void GenChisla(int* masiv, int& brch);

// Shows the first `brch` numbers of `masiv` in ascending order; `masiv` itself
// keeps its order.
void Sortirane(const int* masiv, int brch);

// Shows every lucky number among the first `brch` of `masiv` (the sum of its
// first three digits equals the sum of its last three) with its position in
// the series, and how many there are.
void ShtChisla(const int* masiv, int brch);

// Sorts the first `brch` entries of `masivs` into ascending order by exchanging
// neighbours, and returns the number of passes it made: one for a table
// already in order, `brch` for one in strictly descending order.
int sortirai(int* masivs, int brch);

}  // namespace lottoplay
