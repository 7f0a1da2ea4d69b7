// What a screen-reader user hears of a toolkit program, decided from the
// views on the screen. Each time the views settle the narrator compares them
// with what it said last and announces the difference (pc::announce): a
// window, dialog or menu that came up (its title, then a box's text and
// buttons), the focus on another control (its label, then the status line's
// hint), a control that changed under the focus (a radio button checked, a
// list's selection, a text scrolled), a window's texts that changed. The
// first sentence of a pass interrupts what the pass before still says; the
// others wait their turn.
//
// Two keys, taken only while someone listens: F11 says the last pass again,
// F12 reads the whole window that has the focus, control by control.
#pragma once

#include "toolkit/core/narration.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

class View;
class Window;

inline constexpr std::uint16_t kRepeatKey = 0x8500;     // F11
inline constexpr std::uint16_t kReadWindowKey = 0x8600; // F12

class Narrator : public Narration {
  public:
    // Installs itself as the program's narrator while it lives.
    Narrator();
    ~Narrator() override;
    Narrator(const Narrator&) = delete;
    Narrator& operator=(const Narrator&) = delete;

    // A program's own views: what one says of itself, when the function
    // knows the view. Tried before the toolkit's own descriptions.
    using Describe = std::function<std::optional<std::string>(View&)>;
    void addDescriber(Describe describe);
    // What a window says when it comes up and whenever those texts change
    // (its title first); instead of the toolkit's reading of its labels.
    using WindowTexts = std::function<std::optional<std::vector<std::string>>(Window&)>;
    void addWindowTexts(WindowTexts texts);

    // A sentence for the next pass, said before what it finds.
    void note(std::string_view sentence);
    // Said at once, for work that runs without letting the views settle.
    void sayNow(std::string_view sentence);
    // The focused control is read again at the next pass, also unchanged.
    void refocus() { refocus_ = true; }

    // Narration
    void settled() override;
    bool takeKey(std::uint16_t keyCode) override;
    void forget(const View* view) override;

    // How the toolkit reads its views (a program's describers first).
    std::string describe(View& view);
    std::vector<std::string> windowTexts(View& top);
    // Every sentence of the whole window or menu view: its texts, then each
    // control, the focused one marked.
    std::vector<std::string> readAll(View& top);

    // A title or label as it is read: without the hot-letter marks, the
    // centring byte and the characters that draw pictures (arrows, lines).
    static std::string plain(std::string_view text);

  private:
    struct Scene {
        View* top = nullptr;     // the window or menu view that has the focus
        View* focused = nullptr; // the control at the end of the focus chain
        std::vector<std::string> texts;
        std::string description;
        std::string hint;
        std::string editorText; // of a focused editor, to tell what typing changed
        View* group = nullptr;  // the focused control's titled group, if any
    };
    Scene look();
    void say(const std::vector<std::string>& sentences);

    std::vector<Describe> describers_;
    std::vector<WindowTexts> windowTexts_;
    std::vector<std::string> notes_;
    std::vector<std::string> last_; // the last pass's sentences, for F11
    Scene said_;
    bool refocus_ = false;
    Narration* previous_ = nullptr;
};

// The program's narrator, or null.
Narrator* narrator();

} // namespace kvl
