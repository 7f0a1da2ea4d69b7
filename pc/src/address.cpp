/*
 * Turns the query of a page's address into a short list of permitted settings, and reports the
 * rest by name. The raw query is split first and each name and value decoded afterwards, percent
 * escapes before UTF-8, so an escaped "&" or "=" stays inside its part. Each decoded pair then
 * meets an allow-list that judges name and value together, and a last pass drops what makes sense
 * only with a script. The JSON step decides nothing: it only escapes and joins that result. No
 * state is kept between calls.
 */
#include "pc/src/address.h"

#include <algorithm>
#include <cstdio>

namespace pc::address {
namespace {

// Gives -1 for anything but a hex digit; 0 is a real value, so callers test for >= 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" as a space, %XX as its byte; a "%" not followed by two hex digits
// stays as it is.
std::string percentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, "A". The byte may be just a piece of a longer
            // character, so UTF-8 is judged only once the whole string is decoded.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            // Skips the two digits, and the loop's own step passes the "%". Output is not scanned
            // again: "%2541" ends as "%41".
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

constexpr const char* kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Well-formed UTF-8 as it is; each malformed sequence (its longest start
// that could have begun a character) one U+FFFD, as a browser decodes.
std::string utf8Decoded(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int needed = 0;
        // The range the next continuation byte must fall in. Some lead bytes narrow it for the
        // byte right after them only.
        unsigned char lower = 0x80, upper = 0xBF;
        if (b <= 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            needed = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            needed = 2;
            // A smaller second byte would be an overlong form of a character that fits in two
            // bytes.
            if (b == 0xE0) lower = 0xA0;
            if (b == 0xED) upper = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            needed = 3;
            if (b == 0xF0) lower = 0x90;
            if (b == 0xF4) upper = 0x8F; // nothing past U+10FFFF
        } else {
            // A stray continuation byte, or one that can't begin a character: C0, C1, and F5
            // upwards.
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t seen = 0;
        while (seen < static_cast<std::size_t>(needed) && i + 1 + seen < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + 1 + seen]);
            if (next < lower || next > upper) break;
            lower = 0x80;
            upper = 0xBF;
            ++seen;
        }
        if (seen == static_cast<std::size_t>(needed)) {
            out.append(bytes, i, seen + 1);
        } else {
            out += kReplacement; // the byte that broke it starts afresh
        }
        // Passes the lead and the continuation bytes accepted. E2 82 41 stops with seen = 1: one
        // U+FFFD, two bytes passed, and 41 is then read as "A". The step is at least 1, so the
        // loop ends.
        i += seen + 1;
    }
    return out;
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A plain name beside the page: word characters and "-", then ".script".
bool isScriptName(const std::string& v) {
    const std::string_view suffix = ".script";
    // "<=" also refuses a bare ".script", whose empty stem all_of would accept.
    if (v.size() <= suffix.size() ||
        v.compare(v.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // With no "/", "\" or further "." let through, the value can't lead to another directory.
    return std::all_of(v.begin(), v.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return isWordChar(c) || c == '-'; });
}

// YYYY-MM-DDTHH:MM:SS, digits where the pattern has them (the settings
// check the ranges).
bool isTime(const std::string& v) {
    const std::string_view pattern = "dddd-dd-ddTdd:dd:dd";
    if (v.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (pattern[i] == 'd' ? !isDigit(v[i]) : v[i] != pattern[i]) return false;
    }
    return true;
}

// The allow-list: names match exactly, case included, and a name without a line here is refused
// whatever its value.
bool mayGive(const std::string& name, const std::string& value) {
    if (name == "PC_MOUSE") return value == "0" || value == "1";
    if (name == "PC_SCRIPT") return isScriptName(value);
    if (name == "PC_CLOCK") return value == "virtual" || value == "real";
    if (name == "PC_TIME") return isTime(value);
    return false;
}

void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        // Unsigned, since where char is signed a UTF-8 byte of 0x80 or more would be negative and
        // pass for a control character below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::vector<Pair> queryPairs(std::string_view query) {
    if (!query.empty() && query[0] == '?') query.remove_prefix(1);
    std::vector<Pair> pairs;
    // at may equal the size, which yields an empty part that is skipped. After the last part amp
    // is the size, so at goes one past it and the loop ends.
    for (std::size_t at = 0; at <= query.size();) {
        const std::size_t amp = std::min(query.find('&', at), query.size());
        const std::string_view part = query.substr(at, amp - at);
        at = amp + 1;
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        // Without "=", eq is npos and the whole part is the name, with an empty value. "a=b=c"
        // gives "a" and "b=c".
        const std::string_view name = part.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
        pairs.emplace_back(utf8Decoded(percentDecoded(name)), utf8Decoded(percentDecoded(value)));
    }
    return pairs;
}

Taken settingsFrom(std::string_view query) {
    Taken t;
    for (const Pair& p : queryPairs(query)) {
        if (!mayGive(p.first, p.second)) {
            // A refused value leaves an earlier accepted one standing: "PC_MOUSE=1&PC_MOUSE=7"
            // keeps 1 and also lists PC_MOUSE as ignored.
            t.ignored.push_back(p.first);
            continue;
        }
        const auto same = std::find_if(t.settings.begin(), t.settings.end(),
                                       [&](const Pair& s) { return s.first == p.first; });
        if (same != t.settings.end())
            same->second = p.second;
        else
            t.settings.push_back(p);
    }
    // The clock and its start come only with a script: a run that plays one.
    const bool script = std::any_of(t.settings.begin(), t.settings.end(),
                                    [](const Pair& s) { return s.first == "PC_SCRIPT"; });
    // Checked after the loop because the script may follow the clock in the query.
    if (!script) {
        for (const char* name : {"PC_CLOCK", "PC_TIME"}) {
            const auto it = std::find_if(t.settings.begin(), t.settings.end(),
                                         [&](const Pair& s) { return s.first == name; });
            if (it == t.settings.end()) continue;
            // One erase is enough, as the loop above keeps a single entry per name.
            t.settings.erase(it);
            t.ignored.emplace_back(name);
        }
    }
    return t;
}

// Ignored names are arbitrary text from the address, so they need the escaping most. Setting names
// are unique here, as the keys of a JSON object should be.
std::string toJson(const Taken& taken) {
    std::string out = "{\"taken\":{";
    for (std::size_t i = 0; i < taken.settings.size(); ++i) {
        if (i) out += ',';
        appendJsonString(out, taken.settings[i].first);
        out += ':';
        appendJsonString(out, taken.settings[i].second);
    }
    out += "},\"ignored\":[";
    for (std::size_t i = 0; i < taken.ignored.size(); ++i) {
        if (i) out += ',';
        appendJsonString(out, taken.ignored[i]);
    }
    out += "]}";
    return out;
}

} // namespace pc::address
