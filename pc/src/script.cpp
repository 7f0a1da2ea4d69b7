#include "pc/src/script.h"

#include "pc/src/keys.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace pc::script {
namespace {

bool parseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

std::string trimRight(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

// Drops a trailing " # comment" (commands other than type).
std::string dropComment(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1]))))
            return trimRight(s.substr(0, i));
    }
    return s;
}

int buttonBit(const std::string& name, int line) {
    if (name.empty() || name == "left") return 1;
    if (name == "right") return 2;
    if (name == "middle") return 4;
    throw Error(line, "unknown mouse button \"" + name + "\"");
}

} // namespace

std::vector<Step> parse(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    int buttons = 0; // buttons held so far, carried across mouse commands
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        std::string line = raw.substr(start);
        std::string command = line.substr(0, line.find_first_of(" \t"));
        std::string rest = command.size() < line.size() ? line.substr(command.size() + 1) : "";

        if (command == "type") {
            // The rest of the line is typed as it stands, spaces included.
            if (rest.empty()) throw Error(lineNo, "type needs a text");
            for (char c : rest) {
                bool shifted = false;
                const keys::Key* key = keys::byChar(c, &shifted);
                if (!key) throw Error(lineNo, std::string("no key types '") + c + "'");
                Step s;
                s.kind = Step::Key;
                s.modifiers = shifted ? keys::kShift : 0;
                s.code = keys::codeFor(*key, s.modifiers);
                s.line = lineNo;
                steps.push_back(s);
            }
            continue;
        }

        std::istringstream words(dropComment(rest));
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        auto need = [&](std::size_t lo, std::size_t hi) {
            if (args.size() < lo || args.size() > hi)
                throw Error(lineNo, command + ": wrong number of arguments");
        };
        auto number = [&](std::size_t i, long lo, long hi) {
            long v = 0;
            if (!parseInt(args[i], v) || v < lo || v > hi)
                throw Error(lineNo, command + ": bad number \"" + args[i] + "\"");
            return v;
        };

        if (command == "key") {
            need(1, 2);
            auto parsed = keys::parse(args[0]);
            if (!parsed) throw Error(lineNo, "unknown key \"" + args[0] + "\"");
            Step s;
            s.kind = Step::Key;
            s.code = parsed->code;
            s.modifiers = parsed->modifiers;
            s.count = static_cast<unsigned>(args.size() == 2 ? number(1, 1, kMaxKeyRepeat) : 1);
            s.line = lineNo;
            steps.push_back(s);
        } else if (command == "move" || command == "down" || command == "up" ||
                   command == "click" || command == "dblclick") {
            bool withButton = command != "move";
            need(2, withButton ? 3 : 2);
            Step s;
            s.kind = Step::Mouse;
            s.x = static_cast<int>(number(0, -32768, 32767));
            s.y = static_cast<int>(number(1, -32768, 32767));
            s.line = lineNo;
            int bit = withButton ? buttonBit(args.size() == 3 ? args[2] : "", lineNo) : 0;
            auto push = [&](int held) {
                s.buttons = held;
                steps.push_back(s);
            };
            if (command == "move") {
                push(buttons);
            } else if (command == "down") {
                buttons |= bit;
                push(buttons);
            } else if (command == "up") {
                buttons &= ~bit;
                push(buttons);
            } else {
                int repeats = command == "click" ? 1 : 2;
                for (int i = 0; i < repeats; ++i) {
                    push(buttons | bit);
                    push(buttons & ~bit);
                }
            }
        } else if (command == "wait") {
            need(1, 1);
            Step s;
            s.kind = Step::Wait;
            s.ms = static_cast<unsigned>(number(0, 0, 100000000));
            s.line = lineNo;
            steps.push_back(s);
        } else if (command == "snap") {
            need(1, 1);
            Step s;
            s.kind = Step::Snap;
            s.file = args[0];
            s.line = lineNo;
            steps.push_back(s);
        } else if (command == "close") {
            need(0, 0);
            Step s;
            s.kind = Step::Close;
            s.line = lineNo;
            steps.push_back(s);
        } else {
            throw Error(lineNo, "unknown command \"" + command + "\"");
        }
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
