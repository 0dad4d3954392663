// Runs one of the built programs as a user would, with its standard input
// taken from a text, and hands back what it wrote and how it ended.
#pragma once

#include <string>

struct ProgramRun {
    int status = -1;
    std::string output;  // line breaks as "\n" on every system
};

// `name` is a program of the build, such as "anyof" or "anyof_scripted".
ProgramRun runProgram(const std::string& name, const std::string& input);
