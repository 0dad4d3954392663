#include "run_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

#ifdef _WIN32
std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     result.data(), static_cast<int>(result.size()));
    result.resize(size > 0 ? size : 0);
    return result;
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + " (error " + std::to_string(::GetLastError()) + ")");
}

// The program is started directly, its standard input and output the two files,
// its error output the test's own. No command interpreter is involved: cmd.exe
// would read the file names through its quoting rules, and it reports every
// failure to start a program alike, as an unknown command with status 9009,
// which hides the real reason.
int runWith(const std::string& name, const std::string& in, const std::string& out) {
    // Under Wine the build folder is reached through drive Z:, which holds the
    // whole Linux file tree.
    std::string program = std::string("Z:") + PROGRAM_DIR + "/" + name + ".exe";
    for (char& c : program)
        if (c == '/') c = '\\';

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE input =
        ::CreateFileW(std::filesystem::path(in).wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                      &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (input == INVALID_HANDLE_VALUE) fail("cannot open " + in);
    HANDLE output =
        ::CreateFileW(std::filesystem::path(out).wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                      &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        ::CloseHandle(input);
        fail("cannot create " + out);
    }
    HANDLE error = INVALID_HANDLE_VALUE;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_ERROR_HANDLE),
                      ::GetCurrentProcess(), &error, 0, TRUE, DUPLICATE_SAME_ACCESS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    std::wstring path = wide(program);
    std::wstring commandLine = L"\"" + path + L"\"";  // the program's argv[0]
    BOOL started = ::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                    nullptr, nullptr, &startup, &process);
    DWORD startError = ::GetLastError();
    ::CloseHandle(input);
    ::CloseHandle(output);
    if (error != INVALID_HANDLE_VALUE) ::CloseHandle(error);
    if (!started) {
        ::SetLastError(startError);
        fail("cannot start " + program);
    }
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
#else
// The shell gives the program the two files; its result is decoded into the
// program's exit status.
int runWith(const std::string& name, const std::string& in, const std::string& out) {
    std::string command =
        "'" + std::string(PROGRAM_DIR) + "/" + name + "' < '" + in + "' > '" + out + "'";
    int result = std::system(command.c_str());
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}
#endif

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
    run.status = runWith(name, in, out);
    std::string raw = readFile(out);
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) run.output += raw[i];
    std::remove(in.c_str());
    std::remove(out.c_str());
    return run;
}
