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
//   fuzz_driver --bin DIR --regressions DIR --failures DIR [--seconds N]
//               [--seed N] [--timeout SECONDS]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Rng = std::mt19937_64;

// What a program may write: a page of text whatever it is given, and a few
// kilobytes more per byte typed. A legitimate series of 100 lottery numbers
// writes under 1 KiB per byte of the answers that ask for it; a loop that
// runs away on a closed or unreadable input writes without bound.
const size_t baseOutput = 64 * 1024;
const size_t outputPerInputByte = 4 * 1024;
const size_t keptErrorBytes = 64 * 1024;
const char escape = '\x1b';
const size_t megabyte = 1024 * 1024;
const int maxReportedFailures = 5;

struct Program {
    const char* name;
    // Its real build never waits when its input is not a terminal, so it can
    // run here: lottoplay and spanfind sleep between their lines.
    bool realRuns;
    // How often one typed byte may come back in the output: wordpairs prints
    // each word as typed in every pair it belongs to, at most 20.
    int echoes;
    // A complete, valid dialogue, to be cut off after each of its bytes.
    const char* session;
    // Valid answers and short runs of them, to reach the deep paths.
    std::vector<const char*> answers;
};

const Program programs[] = {
    {"anyof", true, 0, "12\ny\n0\ny\n25\nn\n", {"10", "15", "25", "1", "0", "-1", "y", "y", "n"}},
    {"bothof", true, 0, "10\ny\n25\nn\n", {"10", "15", "25", "1", "0", "26", "y", "y", "n"}},
    {"onlyof", true, 0, "15\ny\n1\nn\n", {"10", "15", "25", "1", "0", "-7", "y", "y", "n"}},
    {"lackof", true, 0, "10\ny\n25\nn\n", {"10", "15", "25", "1", "0", "24", "y", "y", "n"}},
    {"uniquedraw", true, 0, "20\n500\n", {"10", "255", "1000", "2550", "20", "120", "-5", "5000"}},
    {"wordpairs",
     true,
     20,
     "2\nA\nB\n3\n1\n2\n3\ny\n0\n1\nx\nn\n",
     {"2 A B", "3 1 2 3", "0", "-4", "1 x", "20 a b c d e f g h i j k l m n o p q r s t", "21",
      "дума", "y", "y", "n"}},
    {"headcount",
     true,
     0,
     "120\n60\n50\n13\ny\n10\n8\n7\n1\nn\n",
     {"120", "60", "50", "13", "0", "-7", "121", "y", "y", "n"}},
    {"spanfind", false, 0, "", {"y", "1"}},
    {"primemarks",
     true,
     0,
     "2\n961\n1021\n0\n-1\n",
     {"2", "961", "1021", "1023", "0", "1", "500", "1024", "-2", "-1"}},
    {"lottoplay",
     false,
     0,
     "1\n5\n2\n3\n1\n100\n2\n3\n4\n",
     {"1 100", "1 100", "1 5", "1 1", "2", "3", "2", "3", "0", "5", "101", "4"}},
};

// ---------------------------------------------------------------- running

struct Outcome {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    bool timedOut = false;
    bool outputRunaway = false;
    size_t outputBytes = 0;
    std::string output;  // kept up to the bound
    std::string errors;  // kept up to keptErrorBytes
};

// The input goes through a file rather than a pipe, so that a program that
// reads it all meets a true end of input, and a megabyte needs no writer.
int inputFile = -1;

void writeInput(const std::string& input) {
    if (::ftruncate(inputFile, 0) != 0 || ::lseek(inputFile, 0, SEEK_SET) != 0) {
        std::perror("fuzz_driver: input file");
        std::exit(2);
    }
    size_t done = 0;
    while (done < input.size()) {
        ssize_t n = ::write(inputFile, input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::perror("fuzz_driver: input file");
            std::exit(2);
        }
        done += static_cast<size_t>(n);
    }
    ::lseek(inputFile, 0, SEEK_SET);
}

[[noreturn]] void startChild(const std::string& path, int out, int err) {
    // A group of its own, so that the time bound ends whatever it started too.
    ::setpgid(0, 0);
    ::dup2(inputFile, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // A terminal type that understands control sequences: only the pipe itself
    // may keep them out of the output.
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("NO_COLOR");
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    std::_Exit(127);
}

// Runs `path` on `input`; kills it when it outlives `seconds` or writes more
// than `outputLimit` bytes.
Outcome run(const std::string& path, const std::string& input, double seconds, size_t outputLimit) {
    writeInput(input);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        std::perror("fuzz_driver: pipe");
        std::exit(2);
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fuzz_driver: fork");
        std::exit(2);
    }
    if (pid == 0) startChild(path, out[1], err[1]);
    ::setpgid(pid, pid);  // also here, so that no kill can come before it
    ::close(out[1]);
    ::close(err[1]);

    Outcome outcome;
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    bool killed = false;
    auto stop = [&](bool& why) {
        why = true;
        if (!killed) ::kill(-pid, SIGKILL);
        killed = true;
    };
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 && !killed) stop(outcome.timedOut);
        int ready = ::poll(fds, 2, killed ? 1000 : static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                open--;
                continue;
            }
            size_t size = static_cast<size_t>(n);
            if (i == 0) {
                outcome.outputBytes += size;
                if (outcome.output.size() < outputLimit)
                    outcome.output.append(buffer,
                                          std::min(size, outputLimit - outcome.output.size()));
                if (outcome.outputBytes > outputLimit && !killed) stop(outcome.outputRunaway);
            } else if (outcome.errors.size() < keptErrorBytes) {
                outcome.errors.append(buffer,
                                      std::min(size, keptErrorBytes - outcome.errors.size()));
            }
        }
    }
    // Both pipes are closed; a program that lingers after that still has to
    // end within its time.
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (Clock::now() >= deadline && !killed) stop(outcome.timedOut);
        ::usleep(1000);
    }
    if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) outcome.signal = WTERMSIG(wstatus);
    return outcome;
}

// ---------------------------------------------------------------- checking

struct Settings {
    std::string bin;
    std::string regressions;
    std::string failures;
    double seconds = 0;
    double timeout = 10;
    unsigned long long seed = 0;
};

Settings settings;
int failuresFound = 0;
long executions = 0;
long runsOf[std::size(programs)] = {};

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
             count(input, escape) * static_cast<size_t>(program.echoes))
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
bool check(const Program& program, bool real, const std::string& input, const char* source) {
    std::string binary = std::string(program.name) + (real ? "" : "_scripted");
    std::string path = settings.bin + "/" + binary;
    Outcome outcome =
        run(path, input, settings.timeout, baseOutput + outputPerInputByte * input.size());
    executions++;
    runsOf[&program - programs]++;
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

const Program* findProgram(const std::string& name) {
    for (const Program& program : programs)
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
        const Program* program = findProgram(name);
        if (!program) {
            std::cout << "FAIL " << file.string() << ": no program is called " << name << "\n";
            failuresFound++;
            continue;
        }
        std::string input = readFile(file);
        std::string source = "regression " + file.filename().string();
        check(*program, false, input, source.c_str());
        if (program->realRuns) check(*program, true, input, source.c_str());
    }
    std::cout << "replayed " << files.size() << " regression inputs\n";
}

// A session ended after each of its bytes meets the end of input at every
// prompt, in the middle of every answer too.
void cutOffSessions() {
    for (const Program& program : programs) {
        std::string session = program.session;
        for (size_t length = 0; length <= session.size(); length++)
            check(program, false, session.substr(0, length), "cut-off session");
    }
}

// ---------------------------------------------------------------- generating

size_t below(Rng& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

bool chance(Rng& rng, int percent) { return below(rng, 100) < static_cast<size_t>(percent); }

template <typename T, size_t N>
const T& pick(Rng& rng, const T (&table)[N]) {
    return table[below(rng, N)];
}

const char* const limitNumbers[] = {"2147483647",
                                    "2147483648",
                                    "-2147483648",
                                    "-2147483649",
                                    "4294967295",
                                    "4294967296",
                                    "9223372036854775807",
                                    "9223372036854775808",
                                    "-9223372036854775809",
                                    "99999999999999999999999999999999",
                                    "-0",
                                    "+0",
                                    "+2147483647",
                                    "000000000000000000000000012",
                                    "0x7fffffff",
                                    "1e9",
                                    "2.5",
                                    "12abc",
                                    "-",
                                    "+",
                                    "--5",
                                    "١٢",
                                    "１２"};

const char* const whitespace[] = {" ", "\n", "\t", "\r\n", "  ", "\n\n", "\v", "\f", " \n "};

const char* const controlTokens[] = {"\x1b",
                                     "\x1b[2J",
                                     "\x1b]0;title\x07",
                                     "\x1b[31m",
                                     "\x7f",
                                     "\x04",
                                     "\x1a",
                                     "\r",
                                     "\x1b\x1b\x1b",
                                     "\x9b"
                                     "31m"};

// Byte strings that contain a NUL cannot be C strings; these are built here.
std::string controlToken(Rng& rng) {
    switch (below(rng, 4)) {
        case 0:
            return std::string(1, '\0');
        case 1:
            return std::string("1\0", 2);
        case 2:
            return std::string("y\0n", 3);
        default:
            return pick(rng, controlTokens);
    }
}

std::string letters(Rng& rng, size_t length) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string word;
    for (size_t i = 0; i < length; i++) word += alphabet[below(rng, sizeof alphabet - 1)];
    return word;
}

std::string cyrillic(Rng& rng, size_t length) {
    static const char* const alphabet[] = {"а", "б", "в", "г", "д", "ж", "з", "я",
                                           "ъ", "щ", "ю", "Ж", "Щ", "Я", "ь", "й"};
    std::string word;
    for (size_t i = 0; i < length; i++) word += pick(rng, alphabet);
    return word;
}

// Around the longest word a slot takes: 25 characters, one byte or two each,
// or four for characters outside the Basic Multilingual Plane.
std::string longWord(Rng& rng) {
    size_t length = 24 + below(rng, 4);
    switch (below(rng, 3)) {
        case 0:
            return letters(rng, length);
        case 1:
            return cyrillic(rng, length);
        default: {
            std::string word;
            for (size_t i = 0; i < length; i++) word += "\xF0\x9F\x98\x80";
            return word;
        }
    }
}

std::string invalidUtf8(Rng& rng) {
    static const char* const broken[] = {
        "\xC0\xAF", "\xE2\x82", "\xF4\x90\x80\x80", "\xED\xA0\x80",
        "\xFF\xFE", "\xC3",     "\xE0\x80\xAF",     "\xF8\x88\x80\x80\x80"};
    switch (below(rng, 3)) {
        case 0:
            return pick(rng, broken);
        case 1:
            return std::string(24 + below(rng, 200), '\x80');  // continuation bytes only
        default: {
            std::string word;
            for (size_t i = 1 + below(rng, 30); i > 0; i--)
                word += static_cast<char>(0x80 + below(rng, 0x80));
            return word;
        }
    }
}

std::string hostileToken(Rng& rng) {
    switch (below(rng, 6)) {
        case 0:
            return pick(rng, limitNumbers);
        case 1:
            return letters(rng, 1 + below(rng, 12));
        case 2:
            return longWord(rng);
        case 3:
            return invalidUtf8(rng);
        case 4:
            return controlToken(rng);
        default:
            return std::to_string(static_cast<long long>(below(rng, 4000)) - 2000);
    }
}

// The session of `program` up to a random answer, then `middle` on a line of
// its own, then the rest: hostile text at any one prompt.
std::string splice(Rng& rng, const Program& program, const std::string& middle) {
    std::string session = program.session;
    std::vector<size_t> breaks = {0};
    for (size_t i = 0; i < session.size(); i++)
        if (session[i] == '\n') breaks.push_back(i + 1);
    size_t at = breaks[below(rng, breaks.size())];
    return session.substr(0, at) + middle + "\n" + session.substr(at);
}

std::string tokens(Rng& rng, size_t n, std::string (*token)(Rng&)) {
    std::string text;
    for (size_t i = 0; i < n; i++) text += token(rng) + pick(rng, whitespace);
    return text;
}

std::string limitToken(Rng& rng) { return pick(rng, limitNumbers); }
std::string letterToken(Rng& rng) { return letters(rng, 1 + below(rng, 12)); }

std::string genLimits(Rng& rng, const Program& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 8), limitToken));
}

std::string genLetters(Rng& rng, const Program& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 8), letterToken));
}

std::string genEmpty(Rng& rng, const Program&) {
    static const char* const nothing[] = {"", " ", "\n", "\n\n\n", "\t \r\n", "\v\f"};
    return pick(rng, nothing);
}

std::string genCutOff(Rng& rng, const Program& p) {
    std::string session = p.session;
    return session.substr(0, below(rng, session.size() + 1));
}

// One line of a megabyte: digits, letters, Cyrillic, escapes or any bytes but
// the line break.
std::string genMegabyteLine(Rng& rng, const Program& p) {
    std::string line;
    switch (below(rng, 5)) {
        case 0:
            line.assign(megabyte, '7');
            break;
        case 1:
            line.assign(megabyte, 'x');
            break;
        case 2:
            for (line = "я"; line.size() < megabyte;) line += line;
            break;
        case 3:
            line.assign(megabyte, escape);
            break;
        default:
            line.resize(megabyte);
            for (char& c : line) c = static_cast<char>(below(rng, 256));
            std::replace(line.begin(), line.end(), '\n', ' ');
    }
    return splice(rng, p, line);
}

std::string genLongWords(Rng& rng, const Program& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 45), longWord));
}

std::string genInvalidUtf8(Rng& rng, const Program& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 10), invalidUtf8));
}

std::string genControl(Rng& rng, const Program& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 10), controlToken));
}

std::string genByteSoup(Rng& rng, const Program&) {
    std::string soup(below(rng, 4097), '\0');
    for (char& c : soup) c = static_cast<char>(below(rng, 256));
    return soup;
}

// Mostly valid answers, so that the dialogue goes deep (a lottery menu with
// several series of 100, wordpairs with full sets), with hostile tokens among
// them.
std::string genTokenSoup(Rng& rng, const Program& p) {
    std::string text;
    for (size_t n = 1 + below(rng, 300); n > 0; n--) {
        text += chance(rng, 75) ? std::string(p.answers[below(rng, p.answers.size())])
                                : hostileToken(rng);
        text += pick(rng, whitespace);
    }
    return text;
}

struct Generator {
    const char* name;
    int weight;  // a megabyte costs a hundred small inputs
    std::string (*make)(Rng&, const Program&);
};

const Generator generators[] = {
    {"32-bit limits", 10, genLimits},      {"letters", 6, genLetters},
    {"empty input", 2, genEmpty},          {"cut-off session", 6, genCutOff},
    {"megabyte line", 1, genMegabyteLine}, {"long words", 8, genLongWords},
    {"invalid UTF-8", 8, genInvalidUtf8},  {"NUL and escape bytes", 8, genControl},
    {"byte soup", 10, genByteSoup},        {"token soup", 25, genTokenSoup},
};

const Generator& pickGenerator(Rng& rng) {
    int total = 0;
    for (const Generator& g : generators) total += g.weight;
    int at = static_cast<int>(below(rng, static_cast<size_t>(total)));
    for (const Generator& g : generators) {
        if (at < g.weight) return g;
        at -= g.weight;
    }
    return generators[0];
}

// Random inputs for every program in turn until the budget is spent; one
// in four goes to the real build where that one never waits.
void fuzz(Clock::time_point start) {
    Rng rng(settings.seed);
    auto budget = std::chrono::duration<double>(settings.seconds);
    for (size_t turn = 0; Clock::now() - start < budget; turn++) {
        const Program& program = programs[turn % std::size(programs)];
        const Generator& generator = pickGenerator(rng);
        bool real = program.realRuns && chance(rng, 25);
        check(program, real, generator.make(rng, program), generator.name);
        if (failuresFound >= maxReportedFailures) return;
    }
}

// ---------------------------------------------------------------- main

[[noreturn]] void usage() {
    std::cerr << "usage: fuzz_driver --bin DIR --regressions DIR --failures DIR [--seconds N]"
                 " [--seed N] [--timeout SECONDS]\n";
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
        else
            usage();
    }
    if (s.bin.empty() || s.regressions.empty() || s.failures.empty()) usage();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    settings = parse(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    char name[] = "/tmp/fuzz_driver.XXXXXX";
    inputFile = ::mkostemp(name, O_CLOEXEC);
    if (inputFile < 0) {
        std::perror("fuzz_driver: mkstemp");
        return 2;
    }
    ::unlink(name);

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
    for (size_t i = 0; i < std::size(programs); i++)
        std::cout << " " << programs[i].name << " " << runsOf[i];
    std::cout << std::endl;
    if (failuresFound > 0)
        std::cout << "to repeat the random part: fuzz_driver ... --seed " << settings.seed
                  << std::endl;
    return failuresFound == 0 ? 0 : 1;
}
