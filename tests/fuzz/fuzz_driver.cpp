// Feeds every program hostile input and checks that it still ends well: within
// a time bound, with exit status 0, nothing on standard error (where the
// sanitizers report), an output in proportion to its input, and no escape byte
// of its own making in an output that goes to a pipe.
//
// First the saved regression inputs are replayed, so that whatever went wrong
// once stays fixed; then, given a budget in seconds, every valid session is cut
// off after each of its bytes, and the rest of the budget goes to random input
// from a table of generators. A failing input is saved to a file and named.
//
// The programs are those named on the command line, one --program each; each
// must have its entry in the table below (a valid session and its answers),
// and an entry whose program is not named is left unused. Running a program
// is child.cpp's part, making random input generators.cpp's.
//
//   fuzz_driver --bin DIR --regressions DIR --failures DIR --program NAME...
//               [--seconds N] [--seed N] [--timeout SECONDS]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "generators.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// What a program may write: a page of text whatever it is given, and a few
// kilobytes more per byte typed. A legitimate series of 100 lottery numbers
// writes under 1 KiB per byte of the answers that ask for it; a loop that
// runs away on a closed or unreadable input writes without bound.
const size_t baseOutput = 64 * 1024;
const size_t outputPerInputByte = 4 * 1024;
const char escape = '\x1b';
const int maxReportedFailures = 5;

// What the driver knows of a program.
struct FuzzData {
    // Its real build never waits when its input is not a terminal, so it can
    // run here: lottoplay and spanfind sleep between their lines.
    bool realRuns;
    // How often one typed byte may come back in the output: wordpairs prints
    // each word as typed in every pair it belongs to, at most 20.
    int echoes;
    Dialogue dialogue;
};

const std::map<std::string, FuzzData> fuzzData = {
    {"anyof",
     {true, 0, {"12\ny\n0\ny\n25\nn\n", {"10", "15", "25", "1", "0", "-1", "y", "y", "n"}}}},
    {"bothof", {true, 0, {"10\ny\n25\nn\n", {"10", "15", "25", "1", "0", "26", "y", "y", "n"}}}},
    {"onlyof", {true, 0, {"15\ny\n1\nn\n", {"10", "15", "25", "1", "0", "-7", "y", "y", "n"}}}},
    {"lackof", {true, 0, {"10\ny\n25\nn\n", {"10", "15", "25", "1", "0", "24", "y", "y", "n"}}}},
    {"uniquedraw",
     {true, 0, {"20\n500\n", {"10", "255", "1000", "2550", "20", "120", "-5", "5000"}}}},
    {"wordpairs",
     {true,
      20,
      {"2\nA\nB\n3\n1\n2\n3\ny\n0\n1\nx\nn\n",
       {"2 A B", "3 1 2 3", "0", "-4", "1 x", "20 a b c d e f g h i j k l m n o p q r s t", "21",
        "дума", "y", "y", "n"}}}},
    {"headcount",
     {true,
      0,
      {"120\n60\n50\n13\ny\n10\n8\n7\n1\nn\n",
       {"120", "60", "50", "13", "0", "-7", "121", "y", "y", "n"}}}},
    {"spanfind", {false, 0, {"", {"y", "1"}}}},
    {"primemarks",
     {true,
      0,
      {"2\n961\n1021\n0\n-1\n",
       {"2", "961", "1021", "1023", "0", "1", "500", "1024", "-2", "-1"}}}},
    {"lottoplay",
     {false,
      0,
      {"1\n5\n2\n3\n1\n100\n2\n3\n4\n",
       {"1 100", "1 100", "1 5", "1 1", "2", "3", "2", "3", "0", "5", "101", "4"}}}},
};

// A program named on the command line, with its data and how often it ran.
struct Program {
    std::string name;
    const FuzzData* data;
    long runs = 0;
};

// ---------------------------------------------------------------- checking

struct Settings {
    std::string bin;
    std::string regressions;
    std::string failures;
    double seconds = 0;
    double timeout = 10;
    unsigned long long seed = 0;
    std::vector<std::string> programs;
};

Settings settings;
int failuresFound = 0;
long executions = 0;
std::vector<Program> programs;

size_t count(const std::string& text, char c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// Empty when the run ended well, else what was wrong with it.
std::string fault(const Program& program, const std::string& input, const Outcome& outcome) {
    std::ostringstream why;
    if (outcome.timedOut)
        why << "still running after " << settings.timeout << " s";
    else if (outcome.outputRunaway)
        why << "wrote more than " << outcome.output.size() << " bytes for " << input.size()
            << " bytes of input";
    else if (outcome.signal != 0)
        why << "ended by signal " << outcome.signal << " (" << strsignal(outcome.signal) << ")";
    else if (outcome.status != 0)
        why << "ended with status " << outcome.status;
    else if (!outcome.errors.empty())
        why << "wrote to standard error";
    else if (count(outcome.output, escape) >
             count(input, escape) * static_cast<size_t>(program.data->echoes))
        why << "wrote an escape byte to a pipe";
    return why.str();
}

std::string saveInput(const std::string& binary, const std::string& input) {
    fs::create_directories(settings.failures);
    fs::path file = fs::path(settings.failures) / (binary + "-" + std::to_string(settings.seed) +
                                                   "-" + std::to_string(executions) + ".in");
    std::ofstream(file, std::ios::binary) << input;
    return fs::absolute(file).string();
}

// Runs one input and reports a failure; returns whether the run ended well.
bool check(Program& program, bool real, const std::string& input, const char* source) {
    std::string binary = program.name + (real ? "" : "_scripted");
    std::string path = settings.bin + "/" + binary;
    Outcome outcome =
        run(path, input, settings.timeout, baseOutput + outputPerInputByte * input.size());
    executions++;
    program.runs++;
    std::string why = fault(program, input, outcome);
    if (why.empty()) return true;

    failuresFound++;
    if (failuresFound <= maxReportedFailures) {
        std::string saved = saveInput(binary, input);
        std::cout << "FAIL " << binary << " (" << source << "): " << why << "\n"
                  << "  input (" << input.size() << " bytes) saved to " << saved << "\n"
                  << "  replay: " << path << " < " << saved << "\n";
        if (!outcome.errors.empty())
            std::cout << "  standard error:\n" << outcome.errors.substr(0, 4000) << "\n";
        std::cout << std::flush;
    }
    return false;
}

Program* findProgram(const std::string& name) {
    for (Program& program : programs)
        if (name == program.name) return &program;
    return nullptr;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every saved input, in the real build too where that one never waits.
void replayRegressions() {
    std::vector<fs::path> files;
    if (fs::is_directory(settings.regressions))
        for (const auto& entry : fs::recursive_directory_iterator(settings.regressions))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = file.parent_path().filename().string();
        Program* program = findProgram(name);
        if (!program) {
            std::cout << "FAIL " << file.string() << ": no program called " << name
                      << " is given (--program)\n";
            failuresFound++;
            continue;
        }
        std::string input = readFile(file);
        std::string source = "regression " + file.filename().string();
        check(*program, false, input, source.c_str());
        if (program->data->realRuns) check(*program, true, input, source.c_str());
    }
    std::cout << "replayed " << files.size() << " regression inputs\n";
}

// A session ended after each of its bytes meets the end of input at every
// prompt, in the middle of every answer too.
void cutOffSessions() {
    for (Program& program : programs) {
        const std::string& session = program.data->dialogue.session;
        for (size_t length = 0; length <= session.size(); length++)
            check(program, false, session.substr(0, length), "cut-off session");
    }
}

// Random inputs for every program in turn until the budget is spent; one
// in four goes to the real build where that one never waits.
void fuzz(Clock::time_point start) {
    Rng rng(settings.seed);
    auto budget = std::chrono::duration<double>(settings.seconds);
    for (size_t turn = 0; Clock::now() - start < budget; turn++) {
        Program& program = programs[turn % programs.size()];
        const Generator& generator = pickGenerator(rng);
        bool real = program.data->realRuns && chance(rng, 25);
        check(program, real, generator.make(rng, program.data->dialogue), generator.name);
        if (failuresFound >= maxReportedFailures) return;
    }
}

// ---------------------------------------------------------------- main

[[noreturn]] void usage() {
    std::cerr << "usage: fuzz_driver --bin DIR --regressions DIR --failures DIR"
                 " --program NAME... [--seconds N] [--seed N] [--timeout SECONDS]\n";
    std::exit(2);
}

Settings parse(int argc, char** argv) {
    Settings s;
    s.seed = static_cast<unsigned long long>(
        std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; i++) {
        std::string option = argv[i];
        if (i + 1 >= argc) usage();
        std::string value = argv[++i];
        if (option == "--bin")
            s.bin = value;
        else if (option == "--regressions")
            s.regressions = value;
        else if (option == "--failures")
            s.failures = value;
        else if (option == "--seconds")
            s.seconds = std::stod(value);
        else if (option == "--seed")
            s.seed = std::stoull(value);
        else if (option == "--timeout")
            s.timeout = std::stod(value);
        else if (option == "--program")
            s.programs.push_back(value);
        else
            usage();
    }
    if (s.bin.empty() || s.regressions.empty() || s.failures.empty() || s.programs.empty()) usage();
    return s;
}

// Each program named, with its entry of the table; a program without one
// ends the driver at once, before any run.
std::vector<Program> namedPrograms(const std::vector<std::string>& names) {
    std::vector<Program> named;
    for (const std::string& name : names) {
        auto entry = fuzzData.find(name);
        if (entry == fuzzData.end()) {
            std::cerr << "fuzz_driver: no fuzz data for " << name << "\n";
            std::exit(2);
        }
        named.push_back({name, &entry->second});
    }
    return named;
}

}  // namespace

int main(int argc, char** argv) {
    settings = parse(argc, argv);
    programs = namedPrograms(settings.programs);
    ::signal(SIGPIPE, SIG_IGN);

    auto start = Clock::now();
    std::cout << "seed " << settings.seed << ", budget " << settings.seconds << " s, "
              << settings.timeout << " s per run" << std::endl;
    replayRegressions();
    if (settings.seconds > 0 && failuresFound == 0) {
        cutOffSessions();
        fuzz(start);
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << executions << " runs in " << elapsed << " s, " << failuresFound << " failed:";
    for (const Program& program : programs) std::cout << " " << program.name << " " << program.runs;
    std::cout << std::endl;
    if (failuresFound > 0) {
        // The random part depends on the programs and their order too.
        std::cout << "to repeat the random part: fuzz_driver ...";
        for (const Program& program : programs) std::cout << " --program " << program.name;
        std::cout << " --seed " << settings.seed << std::endl;
    }
    return failuresFound == 0 ? 0 : 1;
}
