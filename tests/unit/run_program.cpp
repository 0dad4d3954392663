#include "run_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Decodes std::system's result into the program's exit status.
int exitStatus(int result) {
#ifdef _WIN32
    return result;
#else
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
#endif
}

std::string commandLine(const std::string& name, const std::string& in, const std::string& out) {
#ifdef _WIN32
    // The command interpreter wants backslashes; under Wine the build folder is
    // reached through drive Z:, which holds the whole Linux file tree.
    std::string program = std::string("Z:") + PROGRAM_DIR + "/" + name + ".exe";
    for (char& c : program)
        if (c == '/') c = '\\';
    // The interpreter drops the first and the last quote of a command line that
    // holds several quoted parts, hence the outer pair.
    return "\"\"" + program + "\" < \"" + in + "\" > \"" + out + "\"\"";
#else
    return "'" + std::string(PROGRAM_DIR) + "/" + name + "' < '" + in + "' > '" + out + "'";
#endif
}

}  // namespace

ProgramRun runProgram(const std::string& name, const std::string& input) {
    // Tests run side by side in several processes; each run gets files of its own.
    static std::random_device entropy;
    std::string stem = (std::filesystem::temp_directory_path() /
                        ("run_program." + name + "." + std::to_string(entropy())))
                           .string();
    std::string in = stem + ".in", out = stem + ".out";
    std::ofstream(in, std::ios::binary) << input;

    ProgramRun run;
    run.status = exitStatus(std::system(commandLine(name, in, out).c_str()));
    std::string raw = readFile(out);
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) run.output += raw[i];
    std::remove(in.c_str());
    std::remove(out.c_str());
    return run;
}
