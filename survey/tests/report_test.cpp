// The printed report: whole reports of chosen surveys against files written
// out from the report's layout, the progress it announces, the gauge, the
// translation, the paged-line printer, and stopping on Esc or a failure.
#include "survey/model/report.h"
#include "survey/model/scoring.h"
#include "survey/print_results.h"
#include "survey/tests/fixtures.h"
#include "toolkit/services/tests/print_fixture.h"

#include <fstream>
#include <iterator>

using namespace survey;

namespace {

std::string expectedFile(const std::string& name) {
    std::ifstream in(fixtures::sourceDir() + "/survey/tests/data/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects what the report sends; can fail the n-th print call or report
// Esc at the n-th check.
struct RecordingSink : ReportSink {
    std::string bytes;
    std::vector<std::int32_t> values;
    int prints = 0, failAt = -1;
    int checks = 0, escAt = -1;
    bool print(std::string_view text) override {
        if (prints++ == failAt) return false;
        bytes += text;
        return true;
    }
    bool printCentered(std::string_view text, int width) override {
        const std::size_t field = (static_cast<std::size_t>(width) + text.size()) / 2;
        std::string line(field > text.size() ? field - text.size() : 0, ' ');
        return print(line + std::string(text));
    }
    void toPlainText(std::string& line) override { translateReportLine(line); }
    bool escPressed() override { return checks++ == escAt; }
    void progress(std::int32_t value) override { values.push_back(value); }
};

// A short survey (4 questions of weight 1 per area): each area's score
// from -8 to 8, its weight 8 unless given.
SurveyTables tablesOf(const std::array<int, kJobAreas>& score,
                      const std::array<int, kJobAreas>& weight = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
                                                                  8, 8, 8}) {
    SurveyTables t;
    for (std::size_t i = 0; i < t.score.size(); ++i) {
        t.score[i] = static_cast<std::int16_t>(score[i]);
        t.weight[i] = static_cast<std::int16_t>(weight[i]);
    }
    computeRegions(t, 56);
    return t;
}

struct Survey {
    const char* file;
    SurveyTables tables;
    std::vector<std::int32_t> familyProgress; // after 85
};

std::vector<Survey> surveys() {
    return {
        // Every answer "Unsure": no preference, every family.
        {"report_all_unsure.txt", tablesOf({}), {85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}},
        // People strongly (-44): one unsure answer in the two-sided areas,
        // whose weight counts twice in the divisor.
        {"report_strong_people.txt",
         tablesOf({-8, 0, -8, -8, -8, 8, 8, 0, 8, 8, 0, -8, 8, 8},
                  {8, 2, 8, 8, 8, 8, 8, 2, 8, 8, 2, 8, 8, 8}),
         {85, 86, 87, 88, 89, 90, 91, 92, 93}},
        // Regions 0, 5 and 11 only: eleven families, bars of 1 and 47.
        {"report_eleven_families.txt",
         tablesOf({-8, -8, -8, -8, -8, -8, 8, -8, -8, -8, -8, -8, -8, 8}),
         {85, 86, 87, 88, 89}},
        // Data at its extreme, -100: the marker at the gauge's left end.
        {"report_data_extreme.txt",
         tablesOf({-8, -8, -8, 8, 8, 8, 8, 8, -8, -8, -8, -8, -8, -8}),
         {85, 86, 87, 88}},
    };
}

class ReportPrintTest : public kvltest::PrintTest {};

} // namespace

TEST(Report, TheValuesOfTheChosenSurveys) {
    struct Want {
        std::int16_t pt, di;
        std::size_t families;
    } want[] = {{0, 0, 22}, {-44, 8, 19}, {-10, -28, 11}, {5, -100, 8}};
    const auto all = surveys();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ReportData d = reportData(all[i].tables, 56);
        EXPECT_EQ(d.peopleThings, want[i].pt) << all[i].file;
        EXPECT_EQ(d.dataIdeas, want[i].di) << all[i].file;
        EXPECT_EQ(d.families.size(), want[i].families) << all[i].file;
    }
}

TEST(Report, WholeReportsAndTheirProgress) {
    for (const Survey& s : surveys()) {
        RecordingSink sink;
        EXPECT_TRUE(printReport(reportData(s.tables, 56), sink));
        EXPECT_EQ(sink.bytes, expectedFile(s.file)) << s.file;
        std::vector<std::int32_t> progress = {5,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                              15, 16, 17, 18, 30, 35, 40, 60, 70, 80, 85};
        progress.insert(progress.end(), s.familyProgress.begin(), s.familyProgress.end());
        progress.push_back(100);
        EXPECT_EQ(sink.values, progress) << s.file;
        // The gauge and message lines are the only ones checked for Esc.
        EXPECT_EQ(sink.checks, 12) << s.file;
    }
}

TEST_F(ReportPrintTest, TheSameBytesReachThePrinter) {
    for (const Survey& s : surveys()) {
        start("");
        kvltest::PrintApp app;
        PrinterSink sink(nullptr);
        EXPECT_TRUE(printReport(reportData(s.tables, 56), sink));
        pc::printerEndJob();
        EXPECT_EQ(printed(), expectedFile(s.file)) << s.file;
    }
}

TEST(Report, TheGaugeMarker) {
    struct Case {
        std::int16_t balance;
        int column;
    } cases[] = {{-100, 5}, {-33, 23}, {0, 33}, {32, 41}, {100, 61}};
    for (const Case& c : cases) {
        GaugeLines g = gaugeTemplates();
        balanceGauge(g, "People", "Mid", "Things", c.balance);
        EXPECT_EQ(g[0].substr(5, 6), "People");
        EXPECT_EQ(g[0].substr(32, 3), "Mid"); // from 33 - 3 / 2
        EXPECT_EQ(g[0].substr(56, 6), "Things");
        EXPECT_EQ(g[0].size(), 63u);
        for (int line : {1, 2}) {
            EXPECT_EQ(g[static_cast<std::size_t>(line)].find('*'),
                      static_cast<std::size_t>(c.column))
                << c.balance;
            EXPECT_EQ(g[static_cast<std::size_t>(line)].size(), 63u);
        }
        EXPECT_EQ(g[3].substr(static_cast<std::size_t>(c.column - 1), 3), "/|\\") << c.balance;
        EXPECT_TRUE(g[4].empty());
    }
    // Printed behind the five-space indent: columns 10, 38 and 66.
    for (const Case& c : {cases[0], cases[2], cases[4]}) {
        ReportData d;
        d.bars.fill(1);
        d.families = {0};
        d.peopleThings = c.balance;
        RecordingSink sink;
        printReport(d, sink);
        const std::size_t gauge = sink.bytes.find("People");
        ASSERT_NE(gauge, std::string::npos);
        const std::size_t lineStart = sink.bytes.find("\r\n", gauge) + 2;
        EXPECT_EQ(sink.bytes.find('*', lineStart) - lineStart,
                  static_cast<std::size_t>(c.column + 5));
    }
}

TEST(Report, BalanceMessagesAndBars) {
    EXPECT_EQ(balanceMessage(-33, peopleThingsMessages),
              "\3Your profile tends toward working with people.");
    EXPECT_EQ(balanceMessage(-32, dataIdeasMessages),
              "\3Your profile shows no strong preference in this area.");
    EXPECT_EQ(balanceMessage(33, dataIdeasMessages),
              "\3Your profile tends toward working with ideas.");
    struct Case {
        int area;
        std::int16_t bar;
        const char* row;
    } cases[] = {
        {1, 0, " SCIENCE PROFESSIONAL   |*          |           |           |           |"},
        {9, -5, " LINGUISTIC PROFESSIONAL|*          |           |           |           |"},
        {5, 13, " OUTDOOR                |*************          |           |           |"},
        {14, 47, " SERVICE SKILLED        |***********************************************|"},
        {14, 60, " SERVICE SKILLED        |***********************************************|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barRowLine(c.area, c.bar), std::string("\r\n") + c.row) << c.area << " " << c.bar;
    EXPECT_EQ(familyLine(5, 21),
              "\r\n Data Processing/Computer Operator    Law Enforcement & Security" +
                  std::string(16, ' '));
    EXPECT_EQ(familyLine(14, -1), "\r\n Creative Arts" + std::string(66, ' '));
}

TEST(Report, TranslationOfReportLines) {
    struct Row {
        int first, last;
        char becomes;
    } rows[] = {
        {3, 3, ' '},     {16, 16, '>'},   {175, 175, '>'}, {17, 17, '<'},   {174, 174, '<'},
        {30, 30, '^'},   {31, 31, 'v'},   {176, 178, ':'}, {179, 179, '|'}, {186, 186, '|'},
        {196, 196, '-'}, {205, 205, '-'}, {180, 185, '+'}, {187, 195, '+'}, {197, 204, '+'},
        {206, 218, '+'}, {249, 250, '#'}, {254, 254, '#'},
    };
    for (int c = 1; c < 256; ++c) {
        char want = static_cast<char>(c);
        for (const Row& r : rows)
            if (c >= r.first && c <= r.last) want = r.becomes;
        std::string line(1, static_cast<char>(c));
        translateReportLine(line);
        EXPECT_EQ(line[0], want) << c;
    }
}

TEST(Report, PagedLinesWithHeadersAndPageBreaks) {
    // 60 lines under a header: page 1 has the header and a blank line (two
    // lines), so the 58th line starts page 2 with the header and its number.
    RecordingSink sink;
    PagedLinePrinter pages(sink);
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i)
        lines.push_back("L" + std::to_string(i));
    EXPECT_TRUE(pages.printLines("Head", lines, true, 1, 1, false));
    std::string want = std::string(37, ' ') + "Head\r\n\r\n";
    for (int i = 1; i <= 57; ++i)
        want += "     L" + std::to_string(i) + "\r\n";
    want += "\f" + std::string(37, ' ') + "Head\r\n" + std::string(36, ' ') + "Page 2\r\n\r\n";
    for (int i = 58; i <= 60; ++i)
        want += "     L" + std::to_string(i) + "\r\n";
    want += "\f"; // mode 1 ends the page
    EXPECT_EQ(sink.bytes, want);
    EXPECT_EQ(pages.pageNumber, 3);
    EXPECT_EQ(pages.pageLine, 0);

    // need: a negative need starts a page only when fewer lines are on it;
    // mode: a negative mode ends it once that few are left.
    struct Case {
        int pageLine, need, mode;
        bool newPage; // the header printed again
        bool ejected;
    } cases[] = {
        {10, 0, 0, false, false}, {10, -5, 0, false, false}, {3, -5, 0, true, false},
        {10, 2, 0, true, false},  {50, 0, -9, false, true},  {48, 0, -9, false, false},
        {10, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        RecordingSink s;
        PagedLinePrinter p(s);
        p.pageNumber = 2;
        p.pageLine = c.pageLine;
        EXPECT_TRUE(p.printLine("Head", "x", false, c.need, c.mode, false));
        EXPECT_EQ(s.bytes.find("Page 2") != std::string::npos, c.newPage) << c.pageLine << c.need;
        EXPECT_EQ(s.bytes.back() == '\f', c.ejected) << c.pageLine << " " << c.mode;
    }
    // A centred line, skipped or centred in 80 columns after translation.
    RecordingSink s;
    PagedLinePrinter p(s);
    EXPECT_TRUE(p.printLine("", "\3Mid\xC4", true, 0, 0, true));
    EXPECT_EQ(s.bytes, "");
    EXPECT_TRUE(p.printLine("", "\3Mid\xC4", true, 0, 0, false));
    EXPECT_EQ(s.bytes, std::string(36, ' ') + " Mid-\r\n");
    EXPECT_EQ(p.pageLine, 1);
}

TEST(Report, EscAndFailuresStopWhereTheReportIs) {
    const ReportData d = reportData(surveys()[0].tables, 56);
    RecordingSink whole;
    printReport(d, whole);
    const std::string gauge = "          People";
    const std::size_t workTasks = whole.bytes.find(gauge);
    ASSERT_NE(workTasks, std::string::npos);

    // Esc before the first gauge line: everything up to the section's title.
    RecordingSink esc;
    esc.escAt = 0;
    EXPECT_FALSE(printReport(d, esc));
    EXPECT_EQ(esc.bytes, whole.bytes.substr(0, workTasks));
    EXPECT_EQ(esc.values.back(), 40);
    // Esc before the Data/Ideas message: the gauge is printed, no message.
    RecordingSink late;
    late.escAt = 11;
    EXPECT_FALSE(printReport(d, late));
    const std::size_t message = whole.bytes.rfind("Your profile");
    EXPECT_EQ(late.bytes, whole.bytes.substr(0, whole.bytes.rfind("\r\n", message) + 2));
    EXPECT_EQ(late.values.back(), 60);

    // A print that fails ends the report: nothing is sent afterwards.
    for (int failAt : {0, 3, 7, 20, 40, whole.prints - 1}) {
        RecordingSink failing;
        failing.failAt = failAt;
        EXPECT_FALSE(printReport(d, failing)) << failAt;
        EXPECT_EQ(failing.prints, failAt + 1) << failAt;
        EXPECT_EQ(whole.bytes.compare(0, failing.bytes.size(), failing.bytes), 0) << failAt;
    }
}
