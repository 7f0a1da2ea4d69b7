#include "pc/src/script.h"

#include "pc/src/keys.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace pc::script {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A whole word as a number: nothing may follow its digits.
bool parseInt(std::string_view s, long& out) {
    if (s.size() > 1 && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), end, out);
    return error == std::errc() && stop == end;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Drops a trailing " # comment" (commands other than type).
std::string_view dropComment(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) return trimRight(s.substr(0, i));
    }
    return s;
}

std::vector<std::string_view> wordsOf(std::string_view s) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0;;) {
        while (at < s.size() && isSpace(s[at]))
            ++at;
        if (at == s.size()) return words;
        std::size_t end = at;
        while (end < s.size() && !isSpace(s[end]))
            ++end;
        words.push_back(s.substr(at, end - at));
        at = end;
    }
}

int buttonBit(std::string_view name, int line) {
    if (name.empty() || name == "left") return 1;
    if (name == "right") return 2;
    if (name == "middle") return 4;
    throw Error(line, "unknown mouse button \"" + std::string(name) + "\"");
}

} // namespace

Step::Press Step::press(unsigned i) const {
    if (kind != Type) return {code, modifiers};
    // Every character was found typable when the line was read.
    bool shifted = false;
    const keys::Key* key = keys::byChar(text[i], &shifted);
    const std::uint8_t held = shifted ? keys::kShift : 0;
    return {keys::codeFor(*key, held), held};
}

int Step::buttonsAfter(unsigned i) const {
    if (!clicked) return buttons;
    return i % 2 == 0 ? buttons | clicked : buttons & ~clicked; // pressed, then let go
}

std::vector<Step> parse(const std::string& text) {
    std::vector<Step> steps;
    int lineNo = 0;
    int buttons = 0; // buttons held so far, carried across mouse commands
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = std::min(text.find('\n', at), text.size());
        std::string_view raw(text.data() + at, newline - at);
        at = newline + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Nothing reads past a NUL: not the numbers, not a file's name.
        if (raw.find('\0') != std::string_view::npos) throw Error(lineNo, "a NUL character");
        const std::size_t start = raw.find_first_not_of(" \t");
        if (start == std::string_view::npos || raw[start] == '#') continue;
        const std::string_view line = raw.substr(start);
        const std::string_view command = line.substr(0, line.find_first_of(" \t"));
        const std::string_view rest =
            command.size() < line.size() ? line.substr(command.size() + 1) : std::string_view();
        const std::string name(command);
        Step s;
        s.line = lineNo;

        if (command == "type") {
            // The rest of the line is typed as it stands, spaces included.
            if (rest.empty()) throw Error(lineNo, "type needs a text");
            if (rest.size() > std::numeric_limits<unsigned>::max())
                throw Error(lineNo, "type: the text is too long");
            for (char c : rest) {
                bool shifted = false;
                if (!keys::byChar(c, &shifted))
                    throw Error(lineNo, std::string("no key types '") + c + "'");
            }
            s.kind = Step::Type;
            s.text = rest;
            s.count = static_cast<unsigned>(rest.size());
            steps.push_back(std::move(s));
            continue;
        }

        const std::vector<std::string_view> args = wordsOf(dropComment(rest));
        auto need = [&](std::size_t lo, std::size_t hi) {
            if (args.size() < lo || args.size() > hi)
                throw Error(lineNo, name + ": wrong number of arguments");
        };
        auto number = [&](std::size_t i, long lo, long hi) {
            long v = 0;
            if (!parseInt(args[i], v) || v < lo || v > hi)
                throw Error(lineNo, name + ": bad number \"" + std::string(args[i]) + "\"");
            return v;
        };

        if (command == "key") {
            need(1, 2);
            auto parsed = keys::parse(args[0]);
            if (!parsed) throw Error(lineNo, "unknown key \"" + std::string(args[0]) + "\"");
            s.kind = Step::Key;
            s.code = parsed->code;
            s.modifiers = parsed->modifiers;
            s.count = static_cast<unsigned>(args.size() == 2 ? number(1, 1, kMaxKeyRepeat) : 1);
        } else if (command == "move" || command == "down" || command == "up" ||
                   command == "click" || command == "dblclick") {
            const bool withButton = command != "move";
            need(2, withButton ? 3 : 2);
            s.kind = Step::Mouse;
            s.x = static_cast<int>(number(0, -32768, 32767));
            s.y = static_cast<int>(number(1, -32768, 32767));
            const int bit = withButton ? buttonBit(args.size() == 3 ? args[2] : "", lineNo) : 0;
            if (command == "down") {
                buttons |= bit;
            } else if (command == "up") {
                buttons &= ~bit;
            } else if (command != "move") {
                s.clicked = bit;
                s.count = command == "click" ? 2 : 4;
            }
            s.buttons = s.clicked ? buttons & ~bit : buttons;
        } else if (command == "wait") {
            need(1, 1);
            s.kind = Step::Wait;
            s.ms = static_cast<unsigned>(number(0, 0, 100000000));
        } else if (command == "snap") {
            need(1, 1);
            s.kind = Step::Snap;
            s.text = args[0];
        } else if (command == "close") {
            need(0, 0);
            s.kind = Step::Close;
        } else {
            throw Error(lineNo, "unknown command \"" + name + "\"");
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

const Step* Player::due(std::uint64_t nowUs, bool keyPending, bool& ended) {
    ended = false;
    if (waiting_) {
        if (nowUs < waitUntilUs_) return nullptr;
        waiting_ = false;
    }
    if (keyPending) return nullptr; // what was delivered is not consumed yet
    // A mouse event has no buffer: the program has taken it in when it next
    // waits for input with nothing new, and that wait lets time pass. Sooner,
    // a click could end a tracking loop's press or land while the program is
    // still busy with the one before. A wait of the script is such a wait.
    const bool atEnd = next_ >= steps_.size();
    if (mouseUnseen_ && (atEnd || steps_[next_].kind != Step::Wait)) {
        mouseUnseen_ = false;
        return nullptr;
    }
    mouseUnseen_ = false;
    if (atEnd) {
        ended = true;
        return nullptr;
    }
    return &steps_[next_];
}

void Player::delivered() {
    if (++repeats_ >= steps_[next_].count) {
        ++next_;
        repeats_ = 0;
    }
}

} // namespace pc::script
