/*
 * Checks how a question bank is recognised, parsed, located and searched. Most cases pass a bank's
 * text to bankOf and inspect the questions that result; others write real files to a temporary
 * folder, to cover the directory handling and files that cannot be read as a bank. A refused or
 * missing bank shows up as a count of 0, so many cases need no more than the count.
 */
#include "pc/testkit/files.h"
#include "survey/model/question_bank.h"
#include "survey/tests/fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace survey;

using fixtures::bankOf;

// Each letter of the word only has to occur somewhere in the line, so order, repetition and
// surrounding text do not matter.
TEST(Signature, IsATestOfTheLettersOfTheLine) {
    struct Case {
        const char* line;
        bool passes;
    } cases[] = {
        {"QUINTAVERA", true},  {"Question bank of QUINTAVERA 1.00", true},
        {"ARAVETNIUQ", true},  // same letters, another order
        {"QUINTAVER", true},   // the last A occurs earlier in the word
        {"quintavera", false}, // case matters
        {"QUINTAVEXA", false}, // no R: the count stops at 8
        {"QUINTAV ERA", true}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signatureMatches(c.line), c.passes) << c.line;
}

// The prefix chooses the base, leading blanks are skipped and trailing text is ignored. Values
// beyond 16 bits keep their low 16 bits: 70000 - 65536 = 4464.
TEST(ConvertNumber, ReadsLikePercentI) {
    struct Case {
        const char* line;
        bool converted;
        std::int16_t value;
    } cases[] = {
        {"1", true, 1},   {"0x1", true, 1},    {"0X1f", true, 31},    {"010", true, 8},
        {"-5", true, -5}, {"+3", true, 3},     {"  \t7", true, 7},    {"12 apples", true, 12},
        {"09", true, 0}, // octal stops at the 9
        {"0x", true, 0},  {"65535", true, -1}, {"70000", true, 4464}, {"-0x8000", true, -32768},
        {"", false, 0},   {"x1", false, 0},    {"-", false, 0},
    };
    for (const Case& c : cases) {
        // A start value that no case expects shows that a failed conversion still writes 0.
        std::int16_t value = 99;
        EXPECT_EQ(convertNumber(c.line, value), c.converted) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

// The header is the signature line, a number that must be 1 and a number that must be 0. Both are
// compared as numbers, so 0x1 and 00 pass, and a CR before the line feed does no harm.
TEST(QuestionBankLoad, HeaderDecidesWhetherAnythingIsRead) {
    const std::string record = "Sort the mail\n1\n8\n";
    struct Case {
        const char* header;
        int count;
    } cases[] = {
        {"QUINTAVERA\n1\n0\n", 1},   {"QUINTAVERA\n0x1\n0\n", 1},
        {"QUINTAVERA\n01\n00\n", 1}, {"QUINTAVERA\n2\n0\n", 0},
        {"QUINTAVERA\n1\n1\n", 0},   {"QUINTAVERA\n\n0\n", 0}, // no format number reads as 0
        {"quintavera\n1\n0\n", 0},   {"QUINTAVERA\r\n1\r\n0\r\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bankOf(c.header + record)->count(), c.count) << c.header;
    EXPECT_EQ(bankOf("QUINTAVERA\n1\n0\n")->count(), 0);
    EXPECT_EQ(bankOf("QUINTAVERA\n1\n0")->count(), 0);
    EXPECT_EQ(bankOf("")->count(), 0);
}

// Blank lines may stand before any question text, and a CR at the end of a line does not become
// part of the text.
TEST(QuestionBankLoad, ReadsRecordsAndSkipsBlankLines) {
    auto bank = bankOf(std::string(fixtures::kHeader) +
                       "\n\nRepair a bicycle\r\n1\r\n4\r\n\n\nPlan a budget\n-2\n0x6\n\n"
                       "Water the plants\n2\n5"); // the last line has no line feed
    ASSERT_EQ(bank->count(), 3);
    EXPECT_EQ(bank->at(0).text(), "Repair a bicycle");
    EXPECT_EQ(bank->at(0).weight(), 1);
    EXPECT_EQ(bank->at(0).jobArea(), 4);
    EXPECT_EQ(bank->at(1).text(), "Plan a budget");
    EXPECT_EQ(bank->at(1).weight(), -2);
    EXPECT_EQ(bank->at(1).jobArea(), 6);
    EXPECT_EQ(bank->at(2).jobArea(), 5);
    // Position 0 marks a question not yet drawn, the state each one has after loading.
    for (int i = 0; i < bank->count(); ++i)
        EXPECT_EQ(bank->at(i).position(), 0);
}

// Blank lines are skipped only where a question text is expected, not inside a record.
TEST(QuestionBankLoad, BlankWeightLineIsReadAsTheWeight) {
    // The blank line is the weight (no number: 0), "3" the area, and the
    // record's own area line "3" then starts a record of its own.
    auto bank = bankOf(std::string(fixtures::kHeader) + "Answer the phone\n\n3\n3\n1\n2\n");
    ASSERT_EQ(bank->count(), 2);
    EXPECT_EQ(bank->at(0).weight(), 0);
    EXPECT_EQ(bank->at(0).jobArea(), 3);
    EXPECT_EQ(bank->at(1).text(), "3");
    EXPECT_EQ(bank->at(1).weight(), 1);
    EXPECT_EQ(bank->at(1).jobArea(), 2);
}

// A record needs an area in 1..14, because recordAnswer uses the area minus one as an index into
// the tables. An area without a number reads as 0 and drops the record, while a weight without one
// becomes 0 and the record stays. Dropped records still use up their three lines, so the next one
// is read from its own text.
TEST(QuestionBankLoad, RecordsOutsideTheJobAreasOrWithoutNumbersAreGuarded) {
    auto bank = bankOf(std::string(fixtures::kHeader) +
                       "Area zero\n1\n0\nArea fifteen\n1\n15\nNegative area\n1\n-1\n"
                       "No area\n1\nnone\nNo weight\nheavy\n14\nArea one\n1\n1\n");
    ASSERT_EQ(bank->count(), 2);
    EXPECT_EQ(bank->at(0).text(), "No weight");
    EXPECT_EQ(bank->at(0).weight(), 0);
    EXPECT_EQ(bank->at(1).text(), "Area one");
}

// The rest of an overlong line is discarded; if it were read as the next line, the text's tail
// would be taken for the weight and later records would shift.
TEST(QuestionBankLoad, LongLinesAreCutAndTheRecordsStayInStep) {
    const std::string longText(250, 'x');
    const std::string longNumber = "2" + std::string(40, ' ') + "junk";
    auto bank = bankOf(std::string(fixtures::kHeader) + longText + "\n1\n3\n" + "Second\n" +
                       longNumber + "\n7\nThird\n1\n9\n");
    ASSERT_EQ(bank->count(), 3);
    EXPECT_EQ(bank->at(0).text(), std::string(179, 'x'));
    EXPECT_EQ(bank->at(0).jobArea(), 3);
    EXPECT_EQ(bank->at(1).weight(), 2);
    EXPECT_EQ(bank->at(1).jobArea(), 7);
    EXPECT_EQ(bank->at(2).text(), "Third");
    // Exactly 179 characters is a whole line.
    auto exact = bankOf(std::string(fixtures::kHeader) + std::string(179, 'y') + "\n1\n3\n");
    ASSERT_EQ(exact->count(), 1);
    EXPECT_EQ(exact->at(0).text().size(), 179u);
}

TEST(QuestionBankLoad, StopsAtTwoHundredQuestions) {
    std::string text = fixtures::kHeader;
    // The area expression cycles through 1..14, so no record is dropped for its area and only the
    // limit can end the loading.
    for (int i = 0; i < 250; ++i)
        fixtures::addRecord(text, fixtures::numbered("Activity ", i), 1, i % 14 + 1);
    auto bank = bankOf(text);
    ASSERT_EQ(bank->count(), 200);
    EXPECT_EQ(bank->at(199).text(), "Activity 199");
}

TEST(QuestionBankLoad, FileNameIsAppendedToTheDirectory) {
    const pc::testkit::TempDir folder("survey-bank");
    const auto& dir = folder.path;
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // bank reads it.
    std::ofstream(dir / "BANK.DAT") << fixtures::kHeader << "Sort the mail\n1\n8\n";
    const std::string directory = dir.string() + "/";
    EXPECT_EQ(QuestionBank(directory, "BANK.DAT").count(), 1);
    EXPECT_EQ(QuestionBank(directory, "MISSING.DAT").count(), 0);
    // Directory and name are joined as they are, without a separator being added; here the name
    // brings the slash.
    EXPECT_EQ(QuestionBank(dir.string(), "/BANK.DAT").count(), 1);
}

namespace {

// A folder of its own for a test's files, removed afterwards.
struct TempFolder : pc::testkit::TempDir {
    explicit TempFolder(const char* name) : TempDir(name) {}
    std::string directory() const { return path.string() + "/"; }
};

void expectSameQuestions(const QuestionBank& a, const QuestionBank& b, const std::string& what) {
    // A fatal assertion leaves only this helper, which is enough to keep the loop from indexing
    // past the shorter bank.
    ASSERT_EQ(a.count(), b.count()) << what;
    for (int i = 0; i < a.count(); ++i) {
        EXPECT_EQ(a.at(i).text(), b.at(i).text()) << what << " " << i;
        EXPECT_EQ(a.at(i).weight(), b.at(i).weight()) << what << " " << i;
        EXPECT_EQ(a.at(i).jobArea(), b.at(i).jobArea()) << what << " " << i;
    }
}

} // namespace

// Loading from a file and from a string must give the same questions. The cases centre on line
// ends, the 179-character cut and lines of thousands of characters, where reading a file piece by
// piece could differ from having the whole text at hand.
TEST(QuestionBankLoad, TheFileIsReadLineByLineAsItsContentsWouldBe) {
    const std::string header = fixtures::kHeader;
    std::string many = header;
    for (int i = 0; i < 260; ++i)
        fixtures::addRecord(many, fixtures::numbered("Activity ", i), 1, i % 14 + 1);
    const struct {
        const char* what;
        std::string contents;
        int count;
    } cases[] = {
        {"CR LF", "QUINTAVERA\r\n1\r\n0\r\nSort the mail\r\n2\r\n8\r\n", 1},
        {"long lines",
         header + std::string(100000, 'x') + "\r\n1\r\n3\n" + "Second\n2" + std::string(5000, ' ') +
             "junk\n7\n",
         2},
        {"179 and a CR", header + std::string(179, 'y') + "\r\n1\n3\n", 1},
        {"180 and a CR", header + std::string(180, 'y') + "\r\n1\n3\n", 1},
        {"last line unended", header + "Last\n1\n4\r", 1},
        {"blank lines", header + "\n\n\r\nOne\n1\n1\n\n\nTwo\n1\n2", 2},
        {"past two hundred", many, 200},
        {"a NUL in a line", header + std::string("Sort\0the mail\n1\n8\n", 18), 1},
    };
    TempFolder folder("survey_lines_");
    for (const auto& c : cases) {
        // Binary mode writes the CRs and the NUL unchanged, and opening the file again replaces
        // the previous case's contents.
        std::ofstream(folder.path / "BANK.DAT", std::ios::binary) << c.contents;
        QuestionBank fromFile(folder.directory(), "BANK.DAT");
        auto fromContents = bankOf(c.contents);
        // The expected count is checked as well, since the two ways of loading could agree on a
        // wrong result.
        EXPECT_EQ(fromFile.count(), c.count) << c.what;
        expectSameQuestions(fromFile, *fromContents, c.what);
    }
}

// A link is judged by what it leads to: one to a regular bank file loads, one to a device does
// not. The other kinds must give an empty bank without blocking or reading endlessly.
TEST(QuestionBankLoad, WhatIsNoRegularFileIsDamaged) {
    TempFolder folder("survey_special_");
    const std::filesystem::path bank = folder.path / kQuestionBankFile;
    std::ofstream(folder.path / "REAL.DAT") << fixtures::kHeader << "Sort the mail\n1\n8\n";
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& at, const std::filesystem::path& folder);
        int count;
    } cases[] = {
        {"a link to a bank",
         [](auto& at, auto& dir) { std::filesystem::create_symlink(dir / "REAL.DAT", at); }, 1},
        {"a link to /dev/zero",
         [](auto& at, auto&) { std::filesystem::create_symlink("/dev/zero", at); }, 0},
        // Opening it must not wait for a writer.
        {"a FIFO", [](auto& at, auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, 0},
        {"a folder", [](auto& at, auto&) { std::filesystem::create_directory(at); }, 0},
        // A regular file whose reading fails at once.
        {"a link to /proc/self/mem",
         [](auto& at, auto&) { std::filesystem::create_symlink("/proc/self/mem", at); }, 0},
    };
    for (const Case& c : cases) {
        // Removes a link itself and not its target, so REAL.DAT survives; on the first round there
        // is nothing to remove.
        std::filesystem::remove_all(bank);
        c.make(bank, folder.path);
        EXPECT_EQ(QuestionBank(folder.directory(), kQuestionBankFile).count(), c.count) << c.what;
    }
}

// The program's own folder wins when it holds a regular bank file, then the shared data folder;
// with neither, the program's own folder is returned. The steps build on each other, so their
// order matters.
TEST(QuestionBankLoad, IsFoundBesideTheProgramThenInTheInstalledDataFolder) {
    namespace fs = std::filesystem;
    const pc::testkit::TempDir folder("survey-prefix");
    const fs::path& prefix = folder.path;
    const std::string bin = (prefix / "bin").string() + "/";
    // Left with its ".." because the result is compared as text, not as a resolved path.
    const std::string share = bin + "../share/quintavera/";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "quintavera");
    EXPECT_EQ(questionBankDirectory(bin), bin) << "neither: the program's own, for the message";
    std::ofstream(share + kQuestionBankFile) << fixtures::kHeader;
    EXPECT_EQ(questionBankDirectory(bin), share);
    fs::create_directory(bin + kQuestionBankFile); // a folder of that name is no bank
    EXPECT_EQ(questionBankDirectory(bin), share);
    // The folder has to go before a file can be created under the same name.
    fs::remove(bin + kQuestionBankFile);
    std::ofstream(bin + kQuestionBankFile) << fixtures::kHeader;
    EXPECT_EQ(questionBankDirectory(bin), bin);
}

// Comparing addresses shows that the result points at the bank's own question, and that of two
// questions at position 3 the one with the lower index is found.
TEST(QuestionBank, FindAtPositionGivesTheFirstMatch) {
    auto bank = bankOf(fixtures::bankText(fixtures::each(1)));
    EXPECT_EQ(bank->findAtPosition(1), nullptr);
    bank->at(5).setPosition(3);
    bank->at(9).setPosition(3);
    EXPECT_EQ(bank->findAtPosition(3), &bank->at(5));
    EXPECT_EQ(bank->findAtPosition(0), &bank->at(0)); // 0: not drawn yet
}
