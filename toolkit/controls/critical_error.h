// The handler DOS asks when a disk or device operation fails (drive not
// ready, printer out of paper...): it turns the extended error into a
// one-line message, shows it in a small modal "Error" dialog with the
// configured buttons and answers DOS with the action of the button chosen.
// The program shows its own messages in the same dialog.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/dialog.h"

#include "pc/pc.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

// The answers DOS takes from a critical-error handler.
namespace ca {
inline constexpr std::int16_t ignore = 0;
inline constexpr std::int16_t retry = 1;
inline constexpr std::int16_t abort = 2;
inline constexpr std::int16_t fail = 3;
} // namespace ca

// Index of the message for an extended error code at a locus (where it
// happened: 2 block device, 3 network, 4 character device, 5 memory).
int criticalErrorMessageIndex(int locus, int code);
// The message for it, with the centring byte 3 in front: the code in
// upper-case hexadecimal in at least two columns, and the drive letter for
// a block device ('A' + the low byte of the device word).
std::string criticalErrorMessage(const pc::ExtendedError& error, std::uint16_t device);

class CriticalErrorHandler {
  public:
    // The buttons by number.
    static constexpr std::int16_t okButton = 0, cancelButton = 1, retryButton = 2;

    CriticalErrorHandler();
    ~CriticalErrorHandler();
    CriticalErrorHandler(const CriticalErrorHandler&) = delete;
    CriticalErrorHandler& operator=(const CriticalErrorHandler&) = delete;

    // Each answers 1 and changes nothing when a button (0..2) or an action
    // (0..3) is out of range; otherwise stores them and answers 0.
    int setNoButtons(std::int16_t action);
    int setOneButton(std::int16_t button, std::int16_t action);
    int setTwoButtons(std::int16_t buttonA, std::int16_t actionA, std::int16_t buttonB,
                      std::int16_t actionB);
    // The configuration, for a caller that restores it afterwards.
    void getButtons(std::int16_t& mode, std::int16_t& buttonA, std::int16_t& actionA,
                    std::int16_t& buttonB, std::int16_t& actionB) const;

    // Runs the dialog with the text on the desktop and answers the action of
    // the button chosen (Esc and Cancel: fail). Without a desktop, or while
    // the dialog is already up, nothing is shown and the answer is fail.
    std::int16_t showMessage(std::string_view text);
    // What DOS is answered for a failure; `error` and `device` as DOS passes
    // them to its critical-error handler.
    pc::CriticalAction onCriticalError(std::uint16_t error, std::uint16_t device);
    // Makes onCriticalError the current machine's critical-error handler;
    // nothing when the dialog could not be built (DOS keeps its own handling).
    void install();
    bool built() const { return dialog != nullptr; }

    std::int16_t actionA = ca::retry, actionB = ca::fail;
    std::int16_t buttonA = retryButton, buttonB = cancelButton;
    std::int16_t mode = 2; // 0 no dialog (answer actionA), 1 one button, 2 two
    Dialog* dialog = nullptr;
    std::array<Button*, 3> buttons{};         // OK, Cancel, Retry; in the dialog only while shown
    BevelledTextView* messageLabel = nullptr; // the dialog's for good

  private:
    void destroyParts();
};

// The one handler of the program, made on first use and destroyed at exit.
CriticalErrorHandler& criticalErrorHandler();

} // namespace kvl
