/*
 * Turns a survey's tables into a printed report. reportData works out the bars, the two balances
 * and the career families within the profile; printReport then sends them to a ReportSink section
 * by section, giving up with false when a print it checks fails. Headings, bars and families go
 * straight to the sink, while the balance gauges and messages pass through PagedLinePrinter, whose
 * pageNumber and pageLine carry over from call to call. Most rows are built by overwriting
 * fixed-width templates, which keeps their columns aligned.
 */
#include "survey/model/report.h"

#include "survey/model/scoring.h"

#include <cstdio>

namespace survey {

namespace {

const std::string kScaleLine =
    std::string(24, ' ') + "|-----------|-----------|-----------|-----------|";
const std::string kBarRow =
    std::string(24, ' ') + "|           |           |           |           |";
const char* const kLegend1 =
    "                     DISLIKE     DISLIKE    UNSURE, OR    LIKE        LIKE      ";
const char* const kLegend2 =
    "                     STRONGLY   MODERATELY  NO OPINION  MODERATELY    STRONGLY  ";
const std::string kRuleLine(80, '=');
// The '+' stands at column 33, where a balance of 0 puts its marker; the 63 characters equal
// kGaugeWidth, so labels, scale and pointer share columns.
const char* const kGaugeScale = "      |  |  |  |  |  |  |  |  |  +  |  |  |  |  |  |  |  |  |  ";

const char* const kFormFeed = "\f"; // ends the printer's page

constexpr int kGaugeWidth = 63;
// Bars start one column right of the chart's left border at 24, so that border survives the
// overwriting.
constexpr int kNameColumn = 1, kBarColumn = 25, kSecondFamilyColumn = 38;

// Writes text into a line from a column on, as far as the line goes.
void writeAt(std::string& line, int column, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(column) + i;
        // The line never grows: what passes its end is dropped, and a negative column drops the
        // whole text.
        if (column >= 0 && at < line.size()) line[at] = text[i];
    }
}

void putAt(std::string& line, int column, char c) {
    if (column >= 0 && static_cast<std::size_t>(column) < line.size())
        line[static_cast<std::size_t>(column)] = c;
}

} // namespace

ReportData reportData(const SurveyTables& tables, std::int16_t length) {
    ReportData data;
    const Scoring scoring(tables.score, tables.weight, length);
    for (int area = 1; area <= kJobAreas; ++area)
        data.bars[static_cast<std::size_t>(area - 1)] = scoring.profileBar(area, kReportBarLength);
    data.peopleThings = peopleThingsBalance(tables);
    data.dataIdeas = dataIdeasBalance(tables);
    // Families are added in ascending index order, which is also the order in which printReport
    // pairs them.
    for (int f = 0; f < kCareerFamilies; ++f)
        if (tables
                .regions[static_cast<std::size_t>(careerFamilyRegion[static_cast<std::size_t>(f)])])
            data.families.push_back(f);
    return data;
}

// The blank first and fourth lines must have their full width beforehand, because writeAt and
// putAt cannot lengthen a line. The empty last line separates the gauge from what follows.
GaugeLines gaugeTemplates() {
    return {std::string(kGaugeWidth, ' '), kGaugeScale, kGaugeScale, std::string(kGaugeWidth, ' '),
            std::string()};
}

void balanceGauge(GaugeLines& lines, std::string_view leftLabel, std::string_view middleLabel,
                  std::string_view rightLabel, std::int16_t balance) {
    writeAt(lines[0], 5, leftLabel);
    writeAt(lines[0], 33 - static_cast<int>(middleLabel.size()) / 2, middleLabel);
    writeAt(lines[0], 62 - static_cast<int>(rightLabel.size()), rightLabel);
    // Maps -100..100 onto columns 5..61: -100 gives 5, 0 gives 33 (under the '+'), 50 gives 150 *
    // 56 / 200 + 5 = 47 and 100 gives 61. These ends match the left label's first column and the
    // right label's last.
    const int m = (balance + 100) * 56 / 200 + 5;
    putAt(lines[1], m, '*');
    putAt(lines[2], m, '*');
    putAt(lines[3], m - 1, '/');
    putAt(lines[3], m, '|');
    putAt(lines[3], m + 1, '\\');
}

// The leading '\3' is the mark by which printLine centres a line instead of indenting it.
std::string balanceMessage(std::int16_t balance, const std::array<const char*, 3>& messages) {
    return std::string(1, '\3') + balanceText(messages, balance);
}

std::string barRowLine(int area, std::int16_t bar) {
    std::string row = kBarRow;
    writeAt(row, kNameColumn, jobAreaNames[static_cast<std::size_t>(area - 1)]);
    // Never shorter than one asterisk nor longer than the chart.
    const int length = bar < 1 ? 1 : bar > kReportBarLength ? kReportBarLength : bar;
    writeAt(row, kBarColumn, std::string(static_cast<std::size_t>(length), '*'));
    // The line break comes first, so a row leaves its own line open and whatever is printed next
    // must begin with a break.
    return "\r\n" + row;
}

// A negative second leaves the right half blank, for the last family of an odd count.
std::string familyLine(int first, int second) {
    std::string line(80, ' ');
    writeAt(line, kNameColumn, careerFamilyNames[static_cast<std::size_t>(first)]);
    if (second >= 0)
        writeAt(line, kSecondFamilyColumn, careerFamilyNames[static_cast<std::size_t>(second)]);
    return "\r\n" + line;
}

// ---------------------------------------------------------------- pages

bool PagedLinePrinter::formFeed() {
    return sink_.print(kFormFeed);
}

bool PagedLinePrinter::startPage(std::string_view header, bool reset, int need) {
    if (reset) {
        pageNumber = 1;
        pageLine = 0;
    }
    if (need == 0 || (need < 0 && pageLine >= -need)) return true;
    pageLine = 0;
    if (header.empty()) return true;
    if (pageNumber >= 2) return printPageHeader(header);
    if (!sink_.printCentered(header, 79) || !sink_.print("\r\n\r\n")) return false;
    // Page 1 has its header without a page number, two lines in all; later pages take three
    // through printPageHeader.
    pageLine += 2;
    return true;
}

bool PagedLinePrinter::printPageHeader(std::string_view header) {
    char page[16];
    std::snprintf(page, sizeof page, "Page %i", pageNumber);
    const bool printed = sink_.printCentered(header, 79) && sink_.print("\r\n") &&
                         sink_.printCentered(page, 79) && sink_.print("\r\n\r\n");
    pageLine += 3;
    return printed;
}

bool PagedLinePrinter::endPage(int mode) {
    // A mode of 0 leaves the page open and a positive one ends it. A negative one ends it when at
    // most that many lines remain: -3 does so from kPageLength - 3 on.
    if (mode == 0 || (mode < 0 && pageLine < kPageLength + mode)) return true;
    const bool printed = formFeed();
    pageLine = 0;
    ++pageNumber;
    return printed;
}

bool PagedLinePrinter::printLine(std::string_view header, std::string_view text, bool reset,
                                 int need, int mode, bool skipCentred) {
    // Escape is polled before anything is printed, so a cancelled job stops between lines, and
    // callers see it as a failed print.
    if (sink_.escPressed()) return false;
    if (!startPage(header, reset, need)) return false;
    const bool centred = !text.empty() && text.front() == '\3';
    if (!(centred && skipCentred)) {
        // A full page is ended when another line arrives, not when its last line is printed, so a
        // text that exactly fills the page causes no extra form feed here.
        if (pageLine == kPageLength) {
            formFeed();
            pageLine = 0;
            ++pageNumber;
            if (!header.empty()) printPageHeader(header);
        }
        std::string line = centred ? std::string(text) : "     " + std::string(text);
        sink_.toPlainText(line);
        line += "\r\n";
        if (!(centred ? sink_.printCentered(line, 80) : sink_.print(line))) return false;
        ++pageLine;
    }
    endPage(mode);
    return true;
}

bool PagedLinePrinter::printLines(std::string_view header, const std::vector<std::string>& lines,
                                  bool reset, int need, int mode, bool skipCentred) {
    // The group opens and closes its page once. The lines inside therefore pass no reset, need or
    // mode, which would otherwise restart the counters or break the page at each line; printLine
    // still handles a page that fills up midway.
    startPage(header, reset, need);
    bool printed = true;
    for (const std::string& line : lines)
        if (!(printed = printLine(header, line, false, 0, 0, skipCentred))) break;
    endPage(mode);
    return printed;
}

// ---------------------------------------------------------------- report

namespace {

// One balance of the work-task section: its gauge and its message.
bool printBalance(PagedLinePrinter& pages, std::string_view left, std::string_view right,
                  std::int16_t balance, const std::array<const char*, 3>& messages) {
    GaugeLines gauge = gaugeTemplates();
    balanceGauge(gauge, left, "", right, balance);
    const std::vector<std::string> lines(gauge.begin(), gauge.end());
    // The message begins with '\3', so it needs skipCentred false; with true, printLine would
    // return success without printing it.
    return pages.printLines("", lines, false, 0, 0, true) &&
           pages.printLine("", balanceMessage(balance, messages), false, 0, 0, false);
}

} // namespace

bool printReport(const ReportData& data, ReportSink& sink) {
    // Text sent directly to the sink does not advance pageLine; it counts just the lines of the
    // two balances.
    PagedLinePrinter pages(sink);
    pages.pageNumber = 1;
    pages.pageLine = 0;

    if (!sink.print("\r") || !sink.printCentered("QUINTAVERA SURVEY RESULTS", 80) ||
        !sink.print("\r\n") || !sink.printCentered("--------------------------", 80) ||
        !sink.print("\r\n\r\n"))
        return false;
    sink.progress(5);

    if (!sink.printCentered("Occupational Preference Profile", 80) ||
        !sink.print("\r\n\r\n" + kScaleLine))
        return false;
    for (int area = 1; area <= kJobAreas; ++area) {
        if (!sink.print(barRowLine(area, data.bars[static_cast<std::size_t>(area - 1)])))
            return false;
        sink.progress(4 + area);
    }
    sink.progress(30);
    // The last bar row left its line open, hence the leading break.
    if (!sink.print("\r\n" + kScaleLine) || !sink.print(std::string("\r\n") + kLegend1) ||
        !sink.print(std::string("\r\n") + kLegend2))
        return false;
    sink.progress(35);

    if (!sink.print("\r\n" + kRuleLine + "\r\n\r\n") ||
        !sink.printCentered("Work Tasks and Interests", 80) || !sink.print("\r\n\r\n"))
        return false;
    sink.progress(40);

    if (!printBalance(pages, "People", "Things", data.peopleThings, peopleThingsMessages))
        return false;
    sink.progress(60);
    if (!sink.print("\r\n\r\n")) return false;
    if (!printBalance(pages, "Data", "Ideas", data.dataIdeas, dataIdeasMessages)) return false;
    sink.progress(70);
    if (!sink.print("\r\n\r\n")) return false;

    if (!sink.print(kRuleLine + "\r\n\r\n")) return false;
    sink.progress(80);
    if (!sink.printCentered("World-of-Work Career Families", 80) || !sink.print("\r\n\r\n") ||
        !sink.print("The following career families are within your profile:\r\n"))
        return false;
    sink.progress(85);

    std::int32_t pairs = 0;
    const std::size_t count = data.families.size();
    // Two families share a line: five families give three lines, the last with -1 as its second.
    // Progress moves on full pairs alone, here 85 and then 86.
    for (std::size_t i = 0; i < count; i += 2) {
        const bool pair = i + 1 < count;
        if (!sink.print(familyLine(data.families[i], pair ? data.families[i + 1] : -1)))
            return false;
        if (pair) sink.progress(85 + pairs++);
    }

    // Ejects the last page; 100 is reported once this has succeeded.
    if (!sink.print(kFormFeed)) return false;
    sink.progress(100);
    return true;
}

} // namespace survey
