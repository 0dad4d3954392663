// The real programs in a real terminal, as a person meets them. Each test starts
// a tmux server of its own, on a socket of its own, with a shell in an 80 by 50
// pane; it types with send-keys and reads the screen as tmux keeps it. What the
// pane shows is what the terminal made of the program's bytes: the key wait of
// "pause", the control sequences of "cls", "title", "color" and "mode", and the
// state the terminal is left in when the program ends or is interrupted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "markers.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

const char sessionName[] = "term";
const char marker[] = "plain-text-marker";
// Long enough for the programs built with sanitizers on a busy machine.
const Seconds appearWithin{20.0};
const auto pollEvery = std::chrono::milliseconds(100);
// Should a test die before it can stop its server, the shell in the pane is
// killed after this many seconds, which closes the pane and ends the server.
const int shellLifetime = 90;

std::string shellQuoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // The pane pads nothing, but a line may end in the program's own blank.
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool hasLine(const std::string& screen, const std::string& wanted) {
    for (const std::string& line : linesOf(screen))
        if (line == wanted) return true;
    return false;
}

bool contains(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

// The shell in the pane runs each program as `./name; echo "status=$?"`, so a
// status with its number stands on screen once the program has ended.
bool hasEnded(const std::string& screen) {
    const std::string label = "status=";
    for (auto at = screen.find(label); at != std::string::npos; at = screen.find(label, at + 1)) {
        const auto next = at + label.size();
        if (next < screen.size() && std::isdigit(static_cast<unsigned char>(screen[next])))
            return true;
    }
    return false;
}

bool hasWord(const std::string& screen, const std::string& word) {
    std::istringstream words(screen);
    for (std::string w; words >> w;)
        if (w == word) return true;
    return false;
}

// One pane in a tmux server that belongs to this test alone. The server never
// reads the test's own standard input (CI closes it) and sees neither a tmux
// the test may run inside nor the user's configuration.
class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        static std::random_device entropy;
        socket_ = (std::filesystem::temp_directory_path() /
                   ("terminal_test." + std::to_string(::getpid()) + "." +
                    std::to_string(entropy()) + ".sock"))
                      .string();
        std::string shell = "env PS1='$ ' timeout --foreground -s KILL " +
                            std::to_string(shellLifetime) + " /bin/sh";
        std::string started = tmux("new-session -d -x 80 -y 50 -s " + std::string(sessionName) +
                                   " -c " + shellQuoted(PROGRAM_DIR) + " " + shellQuoted(shell));
        ASSERT_TRUE(waitFor([](const std::string& s) { return contains(s, "$"); }))
            << "no shell prompt in the pane: " << started << screen();
        shellTitle_ = paneFormat("#{pane_title}");
    }

    void TearDown() override {
        tmux("kill-server");
        std::filesystem::remove(socket_);
        if (!recording_.empty()) std::filesystem::remove(recording_);
    }

    // From now on every byte written to the pane is kept, so that requests the
    // pane does not act on (a new width) can be seen.
    void record() {
        recording_ = socket_ + ".bytes";
        tmux("pipe-pane -o -t " + std::string(sessionName) + " " +
             shellQuoted("cat >> " + shellQuoted(recording_)));
    }

    std::string recorded() {
        // pipe-pane hands the bytes on through a pipe of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ifstream file(recording_, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    // Sends `signal` to the program that runs in the pane, as another process
    // (a window manager closing the terminal, a shutdown) would.
    void signalProgram(const char* signal, const char* program) {
        std::string tty = paneFormat("#{pane_tty}");
        if (tty.compare(0, 5, "/dev/") == 0) tty = tty.substr(5);
        runCommand("pkill -" + std::string(signal) + " -t " + shellQuoted(tty) + " -x " +
                   shellQuoted(program));
    }

    // The pane's title is the shell's again: a title the program set was taken
    // back off the title stack.
    void expectShellTitle() { EXPECT_EQ(paneFormat("#{pane_title}"), shellTitle_); }

    // Runs one pass of anyof with `commandLine` and answers "n", up to its
    // final pause.
    void anyofToItsPause(const std::string& commandLine) {
        enter(commandLine);
        ASSERT_TRUE(waitForText("mnovestwo A [10..15]:")) << screen();
        enter("5");
        ASSERT_TRUE(waitForText("<y/n>:")) << screen();
        enter("n");
        ASSERT_TRUE(waitForPause()) << screen();
    }

    // Starts lottoplay and chooses its lucky numbers, up to the pause after
    // them, with the operation's colours and title in force.
    void lottoplayToTheLuckyPause(const std::string& commandLine) {
        enter(commandLine);
        ASSERT_TRUE(waitForText("Вашият избор:")) << screen();
        enter("3");
        ASSERT_TRUE(waitForPause()) << screen();
    }

    // From lottoplay's menu: leave, and end the final pause with a key.
    void leaveLottoplay() {
        ASSERT_TRUE(waitForText("Меню за избор:")) << screen();
        enter("4");
        ASSERT_TRUE(waitForPause()) << screen();
        type("k");
    }

    // Everything a program changes in the terminal is given back.
    void expectTerminalGivenBack() {
        expectLineModeWithEcho();
        expectOwnColoursForMarker();
        expectShellTitle();
    }

    std::string tmux(const std::string& arguments) {
        return runCommand(
            "env -u TMUX -u TMUX_PANE -u NO_COLOR TERM=xterm-256color LANG=C.UTF-8 "
            "LC_ALL=C.UTF-8 " +
            shellQuoted(TMUX_PROGRAM) + " -u -f /dev/null -S " + shellQuoted(socket_) + " " +
            arguments + " </dev/null 2>&1");
    }

    void type(const std::string& text) {
        tmux("send-keys -t " + std::string(sessionName) + " -l -- " + shellQuoted(text));
    }

    void press(const std::string& key) {
        tmux("send-keys -t " + std::string(sessionName) + " " + key);
    }

    // A command line for the shell in the pane, ended with Enter.
    void enter(const std::string& line) {
        type(line);
        press("Enter");
    }

    // The visible screen; `joined` puts lines the terminal wrapped back together.
    std::string screen(bool joined = false) {
        return tmux("capture-pane -p " + std::string(joined ? "-J " : "") + "-t " + sessionName);
    }

    // One line of the screen with its colours and attributes as SGR sequences,
    // starting from the terminal's own colours.
    std::string colouredLine(size_t row) {
        std::string n = std::to_string(row);
        std::string line = tmux("capture-pane -p -e -S " + n + " -E " + n + " -t " + sessionName);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    std::string paneFormat(const std::string& format) {
        std::string value =
            tmux("display-message -p -t " + std::string(sessionName) + " " + shellQuoted(format));
        if (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    template <typename Condition>
    bool waitFor(Condition condition, Seconds within = appearWithin,
                 std::chrono::milliseconds every = pollEvery) {
        Clock::time_point deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(within);
        do {
            if (condition(screen())) return true;
            std::this_thread::sleep_for(every);
        } while (Clock::now() < deadline);
        return condition(screen());
    }

    bool waitForText(const std::string& text, Seconds within = appearWithin) {
        return waitFor([&](const std::string& s) { return contains(s, text); }, within);
    }

    // The pause's text, as the pane shows it: without its closing blank.
    bool waitForPause(Seconds within = appearWithin) {
        std::string text(console::pausePrompt);
        return waitForText(text.substr(0, text.find_last_not_of(' ') + 1), within);
    }

    bool waitForLine(const std::string& line, Seconds within = appearWithin) {
        return waitFor([&](const std::string& s) { return hasLine(s, line); }, within);
    }

    // The program must not end within `hold`.
    bool stillRunningAfter(Seconds hold) { return !waitFor(hasEnded, hold); }

    // The keyboard is back in the mode a shell needs: whole lines, typed text
    // shown as it is typed.
    void expectLineModeWithEcho() {
        enter("stty -a; echo " + std::string(marker));
        ASSERT_TRUE(waitForLine(marker)) << screen();
        std::string modes = screen(true);
        EXPECT_TRUE(hasWord(modes, "icanon") && hasWord(modes, "echo") &&
                    !hasWord(modes, "-icanon") && !hasWord(modes, "-echo"))
            << modes;
    }

    // Text the shell writes after the program stands in the terminal's own
    // colours: the marker line carries no colour or attribute at all.
    void expectOwnColoursForMarker() {
        std::vector<std::string> lines = linesOf(screen());
        size_t row = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == marker) row = i;
        ASSERT_LT(row, lines.size()) << "no marker line:\n" << screen();
        EXPECT_EQ(colouredLine(row), marker);
    }

private:
    std::string socket_;
    std::string shellTitle_;
    std::string recording_;
};

TEST_F(Terminal, AnyofWaitsForOneKeyAtTheEndAndGivesTheTerminalBack) {
    enter("./anyof; echo \"status=$?\"");
    ASSERT_TRUE(waitForText("Wywedete broi elementi w mnovestwo A [10..15]:")) << screen();
    enter("5");
    ASSERT_TRUE(waitForText("She wywevdate li drugi danni <y/n>:")) << screen();
    std::string pass = screen();
    EXPECT_TRUE(contains(pass, " Generiram 5 broq razlichni sluchajni chisla za mnovestwo A:"))
        << pass;
    EXPECT_TRUE(contains(pass, " Generiram 4 broq razlichni sluchajni chisla za mnovestwo B:"))
        << pass;
    EXPECT_TRUE(contains(pass, "   Obsho: ")) << pass;

    enter("n");
    ASSERT_TRUE(waitForPause()) << screen();
    // The pause holds the program until a key comes; Enter is not needed.
    EXPECT_TRUE(stillRunningAfter(Seconds(1.5))) << screen();
    type("x");
    ASSERT_TRUE(waitForLine("status=0")) << screen();
    // The key went to the pause, not to the shell that comes after it.
    EXPECT_FALSE(hasLine(screen(), "$ x")) << screen();
    expectLineModeWithEcho();
}

// A key pressed once the pause's prompt shows is the pause's, however busy the
// machine: the keyboard is put in raw mode (which discards what was typed
// before) before the prompt is written, not after, when a key already pressed
// would be discarded with the rest. A busy machine shows the fault only now
// and then; the order of the system calls shows it every time.
TEST_F(Terminal, APauseHasTheKeyboardBeforeItsPromptShows) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    std::string trace = (std::filesystem::temp_directory_path() /
                         ("pause-order-" + std::to_string(::getpid()) + ".trace"))
                            .string();
    // LeakSanitizer cannot work under strace: its check at the end is left
    // out in the sanitized build.
    enter("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -o " + trace +
          " -e trace=ioctl,write ./anyof; echo \"status=$?\"");
    ASSERT_TRUE(waitForText("Wywedete broi elementi w mnovestwo A [10..15]:")) << screen();
    enter("5");
    ASSERT_TRUE(waitForText("She wywevdate li drugi danni <y/n>:")) << screen();
    enter("n");
    ASSERT_TRUE(waitForPause()) << screen();
    type("x");
    ASSERT_TRUE(waitForLine("status=0")) << screen();

    std::ifstream file(trace);
    std::string line;
    int at = 0, rawMode = -1, prompt = -1;
    while (std::getline(file, line) && prompt < 0) {
        if (contains(line, "TCSETSF")) rawMode = at;
        if (contains(line, "write(") && contains(line, "Press any key")) prompt = at;
        ++at;
    }
    std::filesystem::remove(trace);
    ASSERT_GE(prompt, 0) << "the pause's prompt was never written";
    EXPECT_GE(rawMode, 0) << "no raw mode before the pause's prompt";
}

TEST_F(Terminal, LottoplayShowsItsCyrillicMenuAndTitleAndSurvivesCtrlC) {
    enter("./lottoplay; echo \"status=$?\"");
    ASSERT_TRUE(waitForText("Вашият избор:")) << screen();
    std::vector<std::string> menu = linesOf(screen());
    // "cls" cleared the command line away: the menu starts at the top, after
    // its empty line, each line indented by a tab and a blank.
    ASSERT_GE(menu.size(), 9u);
    EXPECT_EQ(menu[0], "");
    EXPECT_EQ(menu[1], "         Меню за избор:");
    EXPECT_EQ(menu[2], "");
    EXPECT_EQ(menu[3], "         1. Генериране на серия от лотарийни числа.");
    EXPECT_EQ(menu[4], "         2. Сортиране на числата във възходящ ред.");
    EXPECT_EQ(menu[5], "         3. Преглед на щастливите числа.");
    EXPECT_EQ(menu[6], "         4. Изход.");
    EXPECT_EQ(menu[7], "         Вашият избор:");
    // tmux may or may not keep the title's closing blank.
    std::string title = paneFormat("#{pane_title}");
    EXPECT_TRUE(title == "Програма за генериране на виртуални лотарийни числа. " ||
                title == "Програма за генериране на виртуални лотарийни числа.")
        << "[" << title << "]";

    // The lucky numbers of the empty series, before any generation.
    enter("3");
    ASSERT_TRUE(waitForPause()) << screen();
    std::string lucky = screen();
    EXPECT_TRUE(hasLine(lucky, " Извеждане на щастливите лотарийни числа и техния брой!")) << lucky;
    EXPECT_TRUE(hasLine(lucky, " Няма щастливи числа!")) << lucky;
    EXPECT_TRUE(hasLine(lucky, " Броят на щастливите числа е: 0")) << lucky;
    title = paneFormat("#{pane_title}");
    EXPECT_TRUE(
        title == "Функция за намиране на щастливи числа и извеждане поредните номера и броя им. " ||
        title == "Функция за намиране на щастливи числа и извеждане поредните номера и броя им.")
        << "[" << title << "]";
    // The operation's colours are in force (light green background, bright
    // white text), so what follows shows that they were taken back.
    std::vector<std::string> lines = linesOf(lucky);
    size_t row = 0;
    while (row < lines.size() && !contains(lines[row], "Няма щастливи числа!")) ++row;
    ASSERT_LT(row, lines.size()) << lucky;
    std::string coloured = colouredLine(row);
    EXPECT_TRUE(contains(coloured, "\033[102m") || contains(coloured, ";102m")) << coloured;
    EXPECT_TRUE(contains(coloured, "\033[97m") || contains(coloured, "\033[97;")) << coloured;

    // Ctrl-C during the pause ends the program by the signal, as the shell
    // reports it, and leaves a terminal that works as before.
    press("C-c");
    enter("echo \"after=$?\"");
    ASSERT_TRUE(waitForText("after=130")) << screen();
    expectLineModeWithEcho();
    expectOwnColoursForMarker();
}

TEST_F(Terminal, SpanfindShowsTheDiameterForTenSecondsAndEndsByItself) {
    const std::string diameter = " Maksimalna razlika - diametyr na mnovestwoto: 152";
    Clock::time_point started = Clock::now();
    enter("./spanfind; echo \"status=$?\"");
    ASSERT_TRUE(waitForText(diameter)) << screen();
    Clock::time_point shown = Clock::now();
    EXPECT_FALSE(hasEnded(screen())) << screen();
    EXPECT_TRUE(hasLine(screen(), " Minimalen element w mnovestwoto -71")) << screen();
    EXPECT_TRUE(hasLine(screen(), " Maksimalen element w mnovestwoto 81")) << screen();

    // No key is waited for: the program ends on its own, and the diameter line
    // has no line break of its own, so the shell's line follows it.
    ASSERT_TRUE(waitForText(diameter + "status=0", Seconds(20.0))) << screen();
    Clock::time_point ended = Clock::now();
    EXPECT_GE(Seconds(ended - shown).count(), 9.0);
    EXPECT_LE(Seconds(ended - started).count(), 15.0);
}

// Numbers in a line of the list, or none when the line holds anything else.
std::vector<int> numbersOf(const std::string& line) {
    std::vector<int> numbers;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word.find_first_not_of("0123456789") != std::string::npos) return {};
        numbers.push_back(std::stoi(word));
    }
    return numbers;
}

TEST_F(Terminal, PrimemarksAsksForWideColumnsAndWorksWithoutThem) {
    enter("./primemarks; echo \"status=$?\"");
    const std::string prompt = "Enter a value from 1 to 1023 (-1 to end):";
    ASSERT_TRUE(waitForText(prompt)) << screen();

    // The list as the terminal wrapped it, put back into lines: nine of 18
    // primes and a last one of 10, from 2 to 1021. In a pane that took the
    // width of 200 the lines need no joining.
    int width = std::stoi(paneFormat("#{pane_width}"));
    std::vector<std::vector<int>> list;
    for (const std::string& line : linesOf(screen(width < 200)))
        if (!numbersOf(line).empty()) list.push_back(numbersOf(line));
    ASSERT_EQ(list.size(), 10u) << "width " << width << ":\n" << screen();
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(list[i].size(), 18u) << "line " << i + 1;
    EXPECT_EQ(list[9].size(), 10u);
    EXPECT_EQ(list[0].front(), 2);
    EXPECT_EQ(list[9].back(), 1021);

    enter("7");
    ASSERT_TRUE(waitForLine("7 is a prime number")) << screen();
    enter("961");
    ASSERT_TRUE(waitForLine("961 is not a prime number")) << screen();
    enter("-1");
    ASSERT_TRUE(waitForPause()) << screen();
    EXPECT_FALSE(hasEnded(screen())) << screen();
    type(" ");
    ASSERT_TRUE(waitForLine("status=0")) << screen();
}

// One pass of anyof ends at its final pause; the shell then reports its status.
const char anyofPass[] = "./anyof; echo \"status=$?\"";

TEST_F(Terminal, APauseTakesAWholeKeyAndLeavesNothingForTheShell) {
    // Keys that send several bytes: a cursor key, a function key with
    // parameters, Alt and a letter, a Cyrillic letter; and Escape alone.
    const struct {
        const char* name;
        const char* keys;  // for send-keys
        bool literal;
    } keys[] = {
        {"Up", "Up", false}, {"F5", "F5", false},         {"Alt+x", "M-x", false},
        {"ж", "ж", true},    {"Escape", "Escape", false},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        enter("clear");
        anyofToItsPause(anyofPass);
        if (key.literal)
            type(key.keys);
        else
            press(key.keys);
        ASSERT_TRUE(waitForLine("status=0")) << screen();
        // The shell reads the next command with nothing of the key before it.
        enter("echo " + std::string(marker));
        ASSERT_TRUE(waitForLine(marker)) << screen();
    }
}

TEST_F(Terminal, KeysTypedBeforeAPauseDoNotEndIt) {
    // A pasted dialogue with one line too many: the extra line is dropped by
    // the final pause instead of ending it and reaching the shell.
    enter(anyofPass);
    ASSERT_TRUE(waitForText("mnovestwo A [10..15]:")) << screen();
    type("5\nn\nxtra\n");
    ASSERT_TRUE(waitForPause()) << screen();
    EXPECT_TRUE(stillRunningAfter(Seconds(1.5))) << screen();
    type("k");
    ASSERT_TRUE(waitForLine("status=0")) << screen();
    enter("echo " + std::string(marker));
    ASSERT_TRUE(waitForLine(marker)) << screen();
    // The extra line was shown as it was typed, but never run.
    EXPECT_FALSE(contains(screen(), "not found")) << screen();

    // Enter pressed while lottoplay still writes its numbers does not end the
    // pause after them; and the numbers really take their 500 ms each. Six of
    // them leave time to press Enter while they come, on a busy machine too.
    enter("clear; ./lottoplay; echo \"status=$?\"");
    ASSERT_TRUE(waitForText("Вашият избор:")) << screen();
    enter("1");
    ASSERT_TRUE(waitForText("(до 100) :")) << screen();
    Clock::time_point asked = Clock::now();
    enter("6");
    ASSERT_TRUE(waitForText("Число [  1]=")) << screen();
    press("Enter");
    ASSERT_TRUE(waitForPause()) << screen();
    double generation = Seconds(Clock::now() - asked).count();
    EXPECT_GE(generation, 3.0);
    EXPECT_LT(generation, 10.0);
    // Had Enter ended the pause, the menu would have cleared the numbers away.
    EXPECT_FALSE(
        waitFor([](const std::string& s) { return !contains(s, "Число [  6]="); }, Seconds(1.5)))
        << screen();
    type("k");
    leaveLottoplay();
    ASSERT_TRUE(waitForLine("status=0")) << screen();
}

// Two pauses and a normal end: after the first pause the menu choice is shown
// as it is typed, a whole key leaves nothing in front of it, and the normal end
// gives back the key mode, colours, title and width.
TEST_F(Terminal, LottoplayEndsNormallyAndGivesTheTerminalBack) {
    record();
    lottoplayToTheLuckyPause("./lottoplay; echo \"status=$?\"");
    press("Up");
    ASSERT_TRUE(waitForText("Меню за избор:")) << screen();
    type("2");
    ASSERT_TRUE(waitForText("Вашият избор: 2")) << screen();
    press("Enter");
    ASSERT_TRUE(waitForText("Презаписване в нов масив и сортиране!")) << screen();
    ASSERT_TRUE(waitForPause()) << screen();
    EXPECT_FALSE(contains(screen(), "Грешка")) << screen();
    type("ж");
    leaveLottoplay();
    ASSERT_TRUE(waitForLine("status=0")) << screen();
    expectTerminalGivenBack();
    // The pane is 80 columns wide; 200 were asked for, then 80 again.
    std::string bytes = recorded();
    size_t widened = bytes.find("\033[8;;200t");
    ASSERT_NE(widened, std::string::npos);
    EXPECT_NE(bytes.find("\033[8;;80t", widened), std::string::npos);
}

TEST_F(Terminal, CtrlZGivesTheTerminalBackAndFgPutsThePauseBack) {
    // Ctrl-Z at a pause gives everything back. Back in the foreground, the
    // pause still ends on one key, without Enter, and the program's title is
    // back. The shell gave up the rest of the command line when the program
    // stopped, so it reports the status anew.
    auto stopAndResumeAtThePause = [&] {
        press("C-z");
        expectTerminalGivenBack();
        enter("clear; fg; echo \"status=$?\"");
        ASSERT_TRUE(waitFor([&](const std::string&) {
            return contains(paneFormat("#{pane_title}"), "щастливи числа");
        })) << paneFormat("#{pane_title}");
        type("k");
    };
    lottoplayToTheLuckyPause("./lottoplay; echo \"status=$?\"");
    {
        SCOPED_TRACE("the first Ctrl-Z");
        ASSERT_NO_FATAL_FAILURE(stopAndResumeAtThePause());
    }
    // A second Ctrl-Z, at the next pause, is handled as the first was.
    ASSERT_TRUE(waitForText("Вашият избор:")) << screen();
    enter("3");
    ASSERT_TRUE(waitForPause()) << screen();
    {
        SCOPED_TRACE("the second Ctrl-Z");
        ASSERT_NO_FATAL_FAILURE(stopAndResumeAtThePause());
    }
    leaveLottoplay();
    ASSERT_TRUE(waitForLine("status=0")) << screen();
    expectTerminalGivenBack();
}

// Ctrl-Z while lottoplay writes its numbers, then `fg`: the rest of them come
// in the program's colours again, and the wait that Ctrl-Z cut into is waited
// out instead of ending at `fg`.
TEST_F(Terminal, CtrlZDuringTheNumbersThenFgGoesOnInTheirColoursAndWaits) {
    using std::chrono::milliseconds;
    enter("./lottoplay; echo \"status=$?\"");
    ASSERT_TRUE(waitForText("Вашият избор:")) << screen();
    enter("1");
    ASSERT_TRUE(waitForText("(до 100) :")) << screen();
    enter("6");
    // Stopped as soon as the first number shows, early in the 500 ms after it.
    auto firstNumber = [](const std::string& s) { return contains(s, "Число [  1]="); };
    ASSERT_TRUE(waitFor(firstNumber, appearWithin, milliseconds(5))) << screen();
    Clock::time_point shown = Clock::now();
    press("C-z");
    Clock::time_point stopped = Clock::now();
    ASSERT_TRUE(waitForText("Stopped")) << screen();

    // What is left of the wait: its 500 ms less the time from the number to
    // the stop, less what the screen's polling may have hidden of that.
    double left = 0.5 - Seconds(stopped - shown).count() - 0.15;
    Clock::time_point resumed = Clock::now();
    enter("clear; fg; echo \"status=$?\"");
    auto secondNumber = [](const std::string& s) { return contains(s, "Число [  2]="); };
    ASSERT_TRUE(waitFor(secondNumber, appearWithin, milliseconds(5))) << screen();
    EXPECT_GE(Seconds(Clock::now() - resumed).count(), left) << "the wait ended at fg";

    ASSERT_TRUE(waitForPause()) << screen();
    std::vector<std::string> lines = linesOf(screen());
    size_t row = 0;
    while (row < lines.size() && !contains(lines[row], "Число [  5]=")) ++row;
    ASSERT_LT(row, lines.size()) << screen();
    // "color FA": bright green text on bright white.
    std::string coloured = colouredLine(row);
    EXPECT_TRUE(contains(coloured, "\033[107m") || contains(coloured, ";107m")) << coloured;
    EXPECT_TRUE(contains(coloured, "\033[92m") || contains(coloured, "\033[92;")) << coloured;
    type("k");
    leaveLottoplay();
    ASSERT_TRUE(waitForLine("status=0")) << screen();
}

TEST_F(Terminal, CtrlCAtTheOnlyPauseOfAProgramGivesTheKeyModeBack) {
    anyofToItsPause(anyofPass);
    press("C-c");
    // The shell gives up the rest of its command line after Ctrl-C.
    enter("echo \"after=$?\"");
    ASSERT_TRUE(waitForText("after=130")) << screen();
    expectLineModeWithEcho();
}

TEST_F(Terminal, AnIgnoredCtrlCStaysIgnored) {
    anyofToItsPause("sh -c \"trap '' INT; exec ./anyof\"; echo \"status=$?\"");
    press("C-c");
    EXPECT_TRUE(stillRunningAfter(Seconds(1.5))) << screen();
    type("k");
    ASSERT_TRUE(waitForLine("status=0")) << screen();
}

TEST_F(Terminal, SigtermAndSighupDuringAPauseGiveTheTerminalBack) {
    const struct {
        const char* signal;
        const char* status;  // as the shell reports a program ended by it
    } signals[] = {{"TERM", "status=143"}, {"HUP", "status=129"}};
    record();
    for (const auto& s : signals) {
        SCOPED_TRACE(s.signal);
        lottoplayToTheLuckyPause("clear; ./lottoplay; echo \"status=$?\"");
        std::string before = recorded();
        signalProgram(s.signal, "lottoplay");
        ASSERT_TRUE(waitForLine(s.status)) << screen();
        expectTerminalGivenBack();
        EXPECT_NE(recorded().find("\033[8;;80t", before.size()), std::string::npos);
    }
}

}  // namespace
