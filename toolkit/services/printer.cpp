/*
 * Sends text to the printer a byte at a time and judges success by errno, under a time-out that a
 * scope object shortens and restores. Centring only puts spaces in front before using the same
 * writer. The failure message borrows the shared critical-error handler and then gives its buttons
 * back.
 */
#include "toolkit/services/printer.h"

#include "toolkit/controls/critical_error.h"

#include "pc/pc.h"

#include <cerrno>
#include <cstdint>

namespace kvl {

namespace {

// Puts the BIOS printer time-out back however printing ends.
class ShortPrinterTimeout {
  public:
    ShortPrinterTimeout() : saved_(pc::printerTimeout()) { pc::setPrinterTimeout(3); }
    ~ShortPrinterTimeout() { pc::setPrinterTimeout(saved_); }
    ShortPrinterTimeout(const ShortPrinterTimeout&) = delete;
    ShortPrinterTimeout& operator=(const ShortPrinterTimeout&) = delete;

  private:
    std::uint8_t saved_;
};

} // namespace

int printString(std::string_view text) {
    ShortPrinterTimeout timeout;
    // Successful calls need not clear errno, so an old error would stop the loop after its first
    // byte. Empty text returns 1.
    errno = 0;
    for (char c : text) {
        pc::printerPut(static_cast<std::uint8_t>(c));
        if (errno != 0) break;
    }
    return errno == 0 ? 1 : 0;
}

int printCentered(std::string_view text, int width) {
    const unsigned field = (static_cast<unsigned>(width) + static_cast<unsigned>(text.size())) / 2;
    std::string line;
    // Width 80 and 20 characters give a field of 50, hence 30 spaces; a text longer than the width
    // gets none and is not cut.
    if (field > text.size()) line.assign(field - text.size(), ' ');
    line += text;
    return printString(line);
}

void reportPrintFailure() {
    CriticalErrorHandler& handler = criticalErrorHandler();
    std::int16_t mode, buttonA, actionA, buttonB, actionB;
    handler.getButtons(mode, buttonA, actionA, buttonB, actionB);
    handler.setOneButton(CriticalErrorHandler::okButton, ca::ignore);
    handler.showMessage("\3Printing NOT successful");
    // The saved mode tells which saved values apply: with 0 only actionA does.
    switch (mode) {
    case 0:
        handler.setNoButtons(actionA);
        break;
    case 1:
        handler.setOneButton(buttonA, actionA);
        break;
    default:
        handler.setTwoButtons(buttonA, actionA, buttonB, actionB);
        break;
    }
}

void translateTextLine(std::string& line) {
    for (char& ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        // 186, 196 and 205 lie inside the range 180 to 218, so their tests must stay ahead of it
        // or they would become '+'.
        if (c == 3)
            ch = ' ';
        else if (c == 16)
            ch = '>';
        else if (c == 17)
            ch = '<';
        else if (c == 30)
            ch = '^';
        else if (c == 31)
            ch = 'v';
        else if (c >= 176 && c <= 178)
            ch = ':';
        else if (c == 179 || c == 186)
            ch = '|';
        else if (c == 196 || c == 205)
            ch = '-';
        else if (c >= 180 && c <= 218)
            ch = '+'; // every other box-drawing character
        else if (c == 249 || c == 250 || c == 254)
            ch = '#';
    }
}

} // namespace kvl
