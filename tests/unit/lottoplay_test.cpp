// The lottery operations on their own, against the scripted console, and one
// run of the real program through a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1251.h"
#include "operations.h"
#include "run_program.h"

namespace {

using lottoplay::broi;

// Catches what an operation writes and feeds it what the user types.
class LottoOperation : public ::testing::Test {
protected:
    void SetUp() override {
        savedOut_ = std::cout.rdbuf(written_.rdbuf());
        savedIn_ = std::cin.rdbuf(typed_.rdbuf());
    }
    void TearDown() override {
        std::cout.rdbuf(savedOut_);
        std::cin.rdbuf(savedIn_);
        std::cin.clear();
    }
    void type(const std::string& text) { typed_.str(text); }
    std::string written() const { return written_.str(); }

private:
    std::ostringstream written_;
    std::istringstream typed_;
    std::streambuf* savedOut_ = nullptr;
    std::streambuf* savedIn_ = nullptr;
};

const std::string luckyFrame =
    "[[color AF]][[title Функция за намиране на щастливи числа и извеждане поредните номера и "
    "броя им. ]]\n Извеждане на щастливите лотарийни числа и техния брой!\n";
const std::string luckyEnd = "\n\n[[pause]][[color 0F]]";

TEST_F(LottoOperation, ReportsLuckyNumbersUnderTheirPositions) {
    // 123321 and 456456 are lucky; 123456 (6 against 15) and 999111 are not,
    // and a split other than three and three would judge them differently.
    const int masiv[] = {123456, 123321, 999111, 456456};
    lottoplay::ShtChisla(masiv, 4);
    EXPECT_EQ(written(), luckyFrame +
                             "\n Числото[2]= 123321 е щастливо!"
                             "\n Сумата от първите три цифри е s1 = 6 , а от последните три е "
                             "s2 = 6\n[[wait 1000]]"
                             "\n Числото[4]= 456456 е щастливо!"
                             "\n Сумата от първите три цифри е s1 = 15 , а от последните три е "
                             "s2 = 15\n[[wait 1000]]"
                             "\n Броят на щастливите числа е: 2" +
                             luckyEnd);
}

TEST_F(LottoOperation, NumberThatIsNotLuckyWritesNothing) {
    const int masiv[] = {123456};
    lottoplay::ShtChisla(masiv, 1);
    EXPECT_EQ(written(), luckyFrame +
                             "\n Няма щастливи числа! \n"
                             "\n Броят на щастливите числа е: 0" +
                             luckyEnd);
}

TEST_F(LottoOperation, LuckySearchReadsOnlyTheCount) {
    // The entry beyond the count is lucky, but belongs to an older series.
    const int masiv[] = {123456, 123321};
    lottoplay::ShtChisla(masiv, 1);
    EXPECT_EQ(written().find("123321"), std::string::npos);
}

struct SortCase {
    const char* name;
    std::vector<int> table;
    int passes;
};

std::vector<int> descending(int count) {
    std::vector<int> table;
    for (int v = count; v > 0; v--) table.push_back(111110 + v);
    return table;
}

// Names the case in test reports instead of dumping its bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class LottoSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(LottoSort, SortsAscendingWithinItsPasses) {
    const SortCase& c = GetParam();
    std::vector<int> masivs = c.table;
    std::vector<int> expected = c.table;
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(lottoplay::sortirai(masivs.data(), static_cast<int>(masivs.size())), c.passes);
    EXPECT_EQ(masivs, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LottoSort,
    ::testing::Values(SortCase{"empty", {}, 0}, SortCase{"single", {555555}, 1},
                      SortCase{"ascending", {111111, 222222, 333333, 444444, 555555}, 1},
                      SortCase{"descending", descending(5), 5},
                      SortCase{"descendingFull", descending(broi), broi},
                      // Equal neighbours stay; the third pass finds nothing to do.
                      SortCase{"repeated", {222222, 111111, 222222, 111111}, 3}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.name; });

TEST_F(LottoOperation, SortShowsACopyAndLeavesTheSeriesInItsOrder) {
    int masiv[] = {555555, 333333, 444444, 111111, 222222, 999999};
    const int before[] = {555555, 333333, 444444, 111111, 222222, 999999};
    lottoplay::Sortirane(masiv, 5);

    for (int i = 0; i < 6; i++) EXPECT_EQ(masiv[i], before[i]) << "position " << i;
    EXPECT_EQ(written(),
              "[[color EC]][[title Функция за сортиране във възходящ ред и извеждане на "
              "виртуални лотарийни числа. ]]\n Презаписване в нов масив и сортиране!\n"
              "\n Сортираните във възходящ ред лотарийни числа са: \n"
              "  111111[[wait 500]]  222222[[wait 500]]  333333[[wait 500]]  444444[[wait 500]]"
              "  555555[[wait 500]]\n[[pause]][[color 0F]]");
}

bool digitsOneToNine(int number) {
    if (number < 111111 || number > 999999) return false;
    for (; number > 0; number /= 10)
        if (number % 10 == 0) return false;
    return true;
}

TEST_F(LottoOperation, GenerationAsksUntilTheCountFitsTheTable) {
    int masiv[broi];
    int brch = 0;
    type("0\n101\n" + std::to_string(broi) + "\n");
    lottoplay::GenChisla(masiv, brch);

    ASSERT_EQ(brch, broi);
    for (int i = 0; i < brch; i++) EXPECT_TRUE(digitsOneToNine(masiv[i])) << masiv[i];
    const std::string prompt = "\n Колко лотарийни числа искате да бъдат генерирани? (до 100) : ";
    std::string out = written();
    // Asked three times, with nothing between the prompts: no message of its own.
    EXPECT_EQ(out.find(prompt), out.find(prompt + prompt + prompt + "\n Генерираните"));
    EXPECT_NE(out.find(prompt), std::string::npos);
    EXPECT_NE(out.find("Число [100]= " + std::to_string(masiv[99]) + " [[wait 500]]\n\n\n"),
              std::string::npos);
}

TEST_F(LottoOperation, EveryGenerationIsSeededAnew) {
    // The scripted clock stands still, so a generation seeded from it repeats
    // the one before; one that went on with the old sequence would not.
    int masiv[broi];
    int brch = 0;
    type("10\n5\n");
    lottoplay::GenChisla(masiv, brch);
    std::vector<int> first(masiv, masiv + 10);
    lottoplay::GenChisla(masiv, brch);

    EXPECT_EQ(brch, 5);
    EXPECT_EQ(std::vector<int>(masiv, masiv + 10), first);
}

// Whether `text` is well-formed UTF-8: every lead byte followed by as many
// continuation bytes as it announces. A Windows-1251 letter fails at once.
bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t more;
        if (lead < 0x80)
            more = 0;
        else if ((lead & 0xE0) == 0xC0)
            more = 1;
        else if ((lead & 0xF0) == 0xE0)
            more = 2;
        else if ((lead & 0xF8) == 0xF0)
            more = 3;
        else
            return false;
        if (i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; k++)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

TEST(LottoProgram, WritesItsCyrillicInTheConsoleEncoding) {
    ProgramRun run = runProgram("lottoplay", "3\n4\n");
    EXPECT_EQ(run.status, 0);

    const std::vector<std::string> texts = {
        "\n\t Меню за избор:\n",
        "\n\t 2. Сортиране на числата във възходящ ред. \n\t 3. Преглед на щастливите числа.",
        "\n\t Вашият избор: ",
        "\n Извеждане на щастливите лотарийни числа и техния брой!\n",
        "\n Няма щастливи числа! \n\n Броят на щастливите числа е: 0\n\n",
    };
#ifdef _WIN32
    // Code page 1251 is selected at start: every Cyrillic letter is one byte.
    EXPECT_FALSE(validUtf8(run.output));
    for (const std::string& text : texts)
        EXPECT_NE(run.output.find(console::cp1251FromUtf8(text)), std::string::npos) << text;
#else
    EXPECT_TRUE(validUtf8(run.output));
    for (const std::string& text : texts)
        EXPECT_NE(run.output.find(text), std::string::npos) << text;
#endif
}

}  // namespace
