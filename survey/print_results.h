// Print The Results: the confirmation, the progress window and the report
// sent to the printer, with Esc read from the desktop's events.
#pragma once

#include "survey/model/report.h"
#include "survey/model/survey_model.h"
#include "toolkit/services/progress_window.h"

namespace survey {

class SurveyWindow;

// The report's sink on the printer: the toolkit's printer primitives, the
// desktop's events and the progress window's broadcast.
class PrinterSink : public ReportSink {
  public:
    // progressWindow: null for none.
    explicit PrinterSink(kvl::View* progressWindow);
    bool print(std::string_view text) override;
    bool printCentered(std::string_view text, int width) override;
    void toPlainText(std::string& line) override;
    bool escPressed() override;
    void progress(std::int32_t value) override;
    // Esc was pressed: the report stopped there.
    bool stopped() const { return stopped_; }

  private:
    kvl::View* progressWindow_;
    kvl::PrintCancelCheck check_;
    bool stopped_ = false;
};

// The printer's plain-ASCII form of a report line: the text pages' table,
// and 174, 175 as '<', '>'.
void translateReportLine(std::string& line);

extern const char* const kGetPrinterReady; // "Get your printer Ready."

// Asks "Get your printer Ready." (Ok, Cancel) and prints the report of the
// survey, whose tables the window writes; the desktop is redrawn after.
// False when the report was cancelled or printing failed.
bool printResults(SurveyWindow& window, SurveyTables& tables);

} // namespace survey
