/*
 * Turns the text of SETUP.INF into a Script, or stops at the first error and keeps its line
 * number. Size and encoding are checked once for the text as a whole, which is then taken line by
 * line: a header switches the current section, and other lines go to that section's reader, which
 * checks a value before storing it. Shortcuts are matched against the files read so far, so
 * [Files] has to come before [Shortcuts]. What a script must have at all is checked after its last
 * line.
 */
#include "installer/script.h"

#include "installer/paths.h"

#include <cstddef>

namespace installer {
namespace {

// Far more than a disk holds: a larger script is not one of ours.
constexpr std::size_t kMaxScriptBytes = 256 * 1024;
constexpr std::size_t kMaxEntries = 1000;

// A text of nothing but blanks gives an empty string, because both loops stop where begin meets
// end.
std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Changes ASCII letters only, whatever the locale, so the bytes of a longer UTF-8 character pass
// through unchanged.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Text shown in a window or the registry: anything printable.
bool isPlainText(const std::string& text) {
    for (char c : text) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and
        // count as below 0x20. A tab inside a line is refused too; those at its ends are trimmed
        // before.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Well-formed UTF-8, without the encodings of surrogates or of more than
// U+10FFFF, so that the conversion to Windows' UTF-16 loses nothing.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        unsigned int code = 0;
        unsigned int least = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            // least is the smallest code that needs this many bytes. C0 80 decodes to 0, below
            // 0x80, and is refused below as a longer form than needed.
            extra = 1, code = byte & 0x1Fu, least = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2, code = byte & 0x0Fu, least = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3, code = byte & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        // The lead byte counts among those left: with extra = 2 and two bytes left, 2 <= 2
        // refuses, so the loop below cannot read past the end.
        if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC starts with code 2, which becomes 0x82
            // and then 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Good for one script: the sections seen and the values read are not reset, so a second parse
// would go on from the first one's state.
class Parser {
  public:
    explicit Parser(ScriptError& error) : error_(error) {}

    std::optional<Script> parse(std::string_view text) {
        if (text.size() > kMaxScriptBytes) return fail(0, "the script is too large");
        // A byte order mark left in place would stand before the first line's [ and hide the
        // section header.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        if (!isUtf8(text)) return fail(0, "the script is not UTF-8 text");
        int number = 0;
        while (!text.empty()) {
            // Blank lines and comments are counted too, so the number is the one an editor shows.
            // Counting from 1 leaves 0 for errors of the whole script.
            ++number;
            std::size_t end = text.find('\n');
            std::string_view raw = text.substr(0, end);
            // A last line without a newline takes all that is left; otherwise the newline goes as
            // well, and the loop comes to its end either way.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            std::string line = trim(raw);
            if (line.empty() || line[0] == ';') continue;
            if (!readLine(number, line)) return std::nullopt;
        }
        if (script_.product.empty()) return fail(0, "[Setup] names no Product");
        // The default needs no check of its own: readSetting has already put the product's name
        // through the same test as a folder's.
        if (script_.folder.empty()) script_.folder = script_.product;
        if (script_.files.empty()) return fail(0, "[Files] lists no file");
        return script_;
    }

  private:
    enum class Section { None, Setup, Files, Shortcuts };

    std::nullopt_t fail(int line, std::string message) {
        reject(line, std::move(message));
        return std::nullopt;
    }

    // Answers false so that a reader can record its error and give up in one return; fail does the
    // same for parse, with an empty optional.
    bool reject(int line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }

    bool readLine(int number, const std::string& line) {
        if (line.front() == '[') {
            // A lone [ fails here as well, so the line has at least two characters when the
            // brackets are cut off below.
            if (line.back() != ']') return reject(number, "a section's name ends with ]");
            std::string name = lower(trim(std::string_view(line).substr(1, line.size() - 2)));
            Section next = name == "setup"       ? Section::Setup
                           : name == "files"     ? Section::Files
                           : name == "shortcuts" ? Section::Shortcuts
                                                 : Section::None;
            if (next == Section::None) return reject(number, "unknown section " + line);
            // The section's value is the index, so seen_ needs a place for each enumerator, None
            // included.
            if (seen_[static_cast<int>(next)]) return reject(number, line + " comes twice");
            seen_[static_cast<int>(next)] = true;
            section_ = next;
            return true;
        }
        if (!isPlainText(line)) return reject(number, "control characters in a line");
        switch (section_) {
        case Section::None:
            return reject(number, "a line before the first section");
        case Section::Setup:
            return readSetting(number, line);
        case Section::Files:
            return readFile(number, line);
        case Section::Shortcuts:
            return readShortcut(number, line);
        }
        return false;
    }

    bool readSetting(int number, const std::string& line) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) return reject(number, "a setting is Name = value");
        std::string key = lower(trim(std::string_view(line).substr(0, equals)));
        std::string value = trim(std::string_view(line).substr(equals + 1));
        std::string* slot = key == "product"     ? &script_.product
                            : key == "version"   ? &script_.version
                            : key == "publisher" ? &script_.publisher
                            : key == "folder"    ? &script_.folder
                                                 : nullptr;
        if (slot == nullptr)
            return reject(number, "unknown setting " + trim(line.substr(0, equals)));
        // A filled slot means the setting was read before. This holds because an empty value is
        // refused below and never stored.
        if (!slot->empty()) return reject(number, "the setting " + key + " comes twice");
        // The product and folder become names of folders and of a registry key.
        if ((key == "product" || key == "folder") && !paths::isSafeName(value)) {
            return reject(number, "\"" + value + "\" cannot be the name of a folder");
        }
        if (value.empty()) return reject(number, "the setting " + key + " is empty");
        *slot = value;
        return true;
    }

    bool readFile(int number, const std::string& line) {
        std::string path = line;
        // SOUNDS/CLICK.WAV becomes SOUNDS\CLICK.WAV before the checks, so both spellings count as
        // the same file. Messages quote the line as it was written.
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        if (!paths::isSafeRelative(path)) {
            return reject(number, "\"" + line + "\" is not a path inside the disk");
        }
        for (const std::string& known : script_.files) {
            if (paths::sameIgnoringCase(known, path)) {
                return reject(number, "\"" + line + "\" is listed twice");
            }
        }
        // Tested before the file is added: the 1000th still goes in, the next one is refused.
        if (script_.files.size() == kMaxEntries) return reject(number, "too many files");
        script_.files.push_back(path);
        return true;
    }

    bool readShortcut(int number, const std::string& line) {
        // The first = divides the line, so a shortcut's name cannot contain one.
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) return reject(number, "a shortcut is Name = FILE");
        Shortcut shortcut{trim(std::string_view(line).substr(0, equals)),
                          trim(std::string_view(line).substr(equals + 1))};
        for (char& c : shortcut.target) {
            if (c == '/') c = '\\';
        }
        if (!paths::isSafeName(shortcut.name)) {
            return reject(number, "\"" + shortcut.name + "\" cannot be a shortcut's name");
        }
        bool listed = false;
        for (const std::string& file : script_.files) {
            if (paths::sameIgnoringCase(file, shortcut.target)) {
                // Takes over the spelling of [Files], so the target equals an entry of files
                // exactly. The loop may run on, since readFile lets no two files differ in case
                // alone.
                shortcut.target = file;
                listed = true;
            }
        }
        if (!listed) {
            return reject(number,
                          "the shortcut's file \"" + shortcut.target + "\" is not in [Files]");
        }
        for (const Shortcut& known : script_.shortcuts) {
            if (paths::sameIgnoringCase(known.name, shortcut.name)) {
                return reject(number, "the shortcut \"" + shortcut.name + "\" comes twice");
            }
        }
        if (script_.shortcuts.size() == kMaxEntries) return reject(number, "too many shortcuts");
        script_.shortcuts.push_back(shortcut);
        return true;
    }

    // The caller's object, written only when something is rejected; after a success it holds what
    // it held before.
    ScriptError& error_;
    Script script_;
    Section section_ = Section::None;
    bool seen_[4] = {};
};

} // namespace

std::optional<Script> parseScript(std::string_view text, ScriptError& error) {
    return Parser(error).parse(text);
}

std::string describe(const ScriptError& error) {
    if (error.line == 0) return "SETUP.INF: " + error.message;
    return "SETUP.INF line " + std::to_string(error.line) + ": " + error.message;
}

} // namespace installer
