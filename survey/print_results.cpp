/*
 * Prints the survey's report from one call, printResults, which asks first, computes the regions,
 * gathers the data and feeds it to the printer through a PrinterSink. The sink is the report's
 * link to the outside: text goes to the printer, the progress value to its window, and Esc comes
 * in from the desktop. Its stopped flag is read after the report to tell a cancelled run from a
 * failed one.
 */
#include "survey/print_results.h"

#include "survey/survey_window.h"
#include "toolkit/core/app.h"
#include "toolkit/core/globals.h"
#include "toolkit/services/message_box.h"
#include "toolkit/services/narrator.h"
#include "toolkit/services/printer.h"
#include "toolkit/services/progress_window.h"

#include "pc/pc.h"

#include <new>

namespace survey {

const char* const kGetPrinterReady = "Get your printer Ready.";

PrinterSink::PrinterSink(kvl::View* progressWindow)
    : progressWindow_(progressWindow), check_(kvl::desktop) {}

bool PrinterSink::print(std::string_view text) {
    return kvl::printString(text) != 0;
}

bool PrinterSink::printCentered(std::string_view text, int width) {
    return kvl::printCentered(text, width) != 0;
}

void PrinterSink::toPlainText(std::string& line) {
    translateReportLine(line);
}

bool PrinterSink::escPressed() {
    // Once set, the flag stays, so later calls return true and a sink serves one report.
    if (check_.escPressed()) stopped_ = true;
    return stopped_;
}

void PrinterSink::progress(std::int32_t value) {
    kvl::sendProgress(progressWindow_, value);
}

void translateReportLine(std::string& line) {
    for (char& ch : line) {
        // Where char is signed, 174 reads as -82 and would match neither test.
        const auto c = static_cast<unsigned char>(ch);
        if (c == 174)
            ch = '<';
        else if (c == 175)
            ch = '>';
    }
    kvl::translateTextLine(line);
}

bool printResults(SurveyWindow& window, SurveyTables& tables) {
    using namespace kvl;
    if (messageBox(kGetPrinterReady, mf::confirmation | mf::okButton | mf::cancelButton) ==
        cm::cancel)
        return false;
    // Comes before reportData, which reads the tables this brings up to date.
    window.computeRegions();
    const ReportData data = reportData(tables, window.length());

    // Printing goes on without it when it cannot be made.
    auto* progress = new (std::nothrow) ProgressWindow({0, 0}, {300, 70}, 11, "Press ESC to cancel",
                                                       window.frame->colours, 100, 2, 1);
    if (progress && desktop) {
        progress->options |= of::centerX | of::centerY;
        desktop->insert(progress);
    }
    bool printed, stopped;
    {
        PrinterSink sink(progress);
        printed = printReport(data, sink);
        stopped = sink.stopped();
    } // a request to quit made meanwhile is queued again
    // A piped print command gets the end of its input now.
    const bool ended = pc::printerEndJob();
    // Only after the sink is gone, since it holds this pointer.
    destroyView(progress);
    if (desktop) desktop->drawView();
    if (Narrator* n = narrator())
        n->note(printed && ended ? "Printing finished"
                : stopped        ? "Printing stopped"
                                 : "Printing failed");
    return printed;
}

} // namespace survey
