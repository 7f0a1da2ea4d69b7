// The printed survey report: its 80-column lines, the small paged-line
// printer that prints the work-task section with page headers and form
// feeds, and the report's sequence of printed strings with the progress it
// announces. Everything goes to a ReportSink, so the text is tested without
// a printer; print_results.h connects it to the printer.
#pragma once

#include "survey/model/question_bank.h"
#include "survey/model/survey_model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

// Where the report goes: the printer primitives, the Esc check and the
// progress window.
class ReportSink {
  public:
    virtual ~ReportSink() = default;
    // As kvl::printString and kvl::printCentered: false when printing failed.
    virtual bool print(std::string_view text) = 0;
    virtual bool printCentered(std::string_view text, int width) = 0;
    // The printer's plain-ASCII form of a line of the paged sections, in
    // place (translateReportLine).
    virtual void toPlainText(std::string& line) = 0;
    // Takes one event; true when it was the Esc key (printing is cancelled).
    virtual bool escPressed() = 0;
    virtual void progress(std::int32_t value) = 0;
};

// What the report shows of a survey.
struct ReportData {
    std::array<std::int16_t, kJobAreas> bars{}; // profile bars of 1..47
    std::int16_t peopleThings = 0;
    std::int16_t dataIdeas = 0;
    std::vector<int> families; // career families within the profile, in order
};
// The report's values from a survey's tables with its regions computed.
ReportData reportData(const SurveyTables& tables, std::int16_t length);

// ---------------------------------------------------------------- lines

inline constexpr int kReportBarLength = 47;
inline constexpr int kPageLength = 59;
using GaugeLines = std::array<std::string, 5>;

// The gauge templates: blank, the scale twice, blank, empty.
GaugeLines gaugeTemplates();
// Labels in the first line: the left from column 5, the middle centred on
// column 33, the right ending at column 61; the marker for the balance
// (-100..100 on columns 5..61) as '*' on the scale lines and "/|\" below.
void balanceGauge(GaugeLines& lines, std::string_view leftLabel, std::string_view middleLabel,
                  std::string_view rightLabel, std::int16_t balance);
// The centring byte and the message of the balance's category.
std::string balanceMessage(std::int16_t balance, const std::array<const char*, 3>& messages);
// "\r\n" and the bar row of a job area (1..14): its name from column 1, the
// bar's asterisks from column 25.
std::string barRowLine(int area, std::int16_t bar);
// "\r\n" and 80 columns with the names of one or two career families, the
// second from column 38 (-1: none).
std::string familyLine(int first, int second);

// ---------------------------------------------------------------- pages

// Prints lines with a header at the top of each page (empty: none), 59 to
// a page, a form feed between pages. `need` and `mode` say when a page is
// started and ended: 0 never, negative while fewer lines than that are
// left (or on the page), positive always.
class PagedLinePrinter {
  public:
    explicit PagedLinePrinter(ReportSink& sink) : sink_(sink) {}

    bool startPage(std::string_view header, bool reset, int need);
    bool printPageHeader(std::string_view header);
    bool endPage(int mode);
    // False when Esc cancelled it or printing failed.
    bool printLine(std::string_view header, std::string_view text, bool reset, int need, int mode,
                   bool skipCentred);
    bool printLines(std::string_view header, const std::vector<std::string>& lines, bool reset,
                    int need, int mode, bool skipCentred);

    int pageLine = 0;
    int pageNumber = 0;

  private:
    bool formFeed();
    ReportSink& sink_;
};

// The whole report; false when it stopped early (Esc or a printer failure:
// everything sent until then stays printed).
bool printReport(const ReportData& data, ReportSink& sink);

} // namespace survey
