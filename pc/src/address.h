// The settings a page's address gives the browser build: its query read as
// the browser reads one, and only the settings an address may give. Plain
// C++, so that the tests and a fuzz target reach it; the web backend hands
// the page the result.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc::address {

using Pair = std::pair<std::string, std::string>;

// A query ("?name=value&..."), as URLSearchParams reads it: split at "&",
// each part at its first "=", "+" a space, %XX the byte XX, then UTF-8 with
// each malformed sequence one U+FFFD.
std::vector<Pair> queryPairs(std::string_view query);

struct Taken {
    std::vector<Pair> settings;       // in the order first given; a later value wins
    std::vector<std::string> ignored; // the names of the others, in the order given
};
// The settings the query may give: PC_MOUSE (0 or 1), PC_SCRIPT (a plain
// name beside the page, ending in .script), and with a script only,
// PC_CLOCK (virtual or real) and PC_TIME (YYYY-MM-DDTHH:MM:SS). None names
// another file or could stop the program.
Taken settingsFrom(std::string_view query);

// The same as JSON for the page: {"taken":{NAME:VALUE...},"ignored":[...]}.
std::string toJson(const Taken& taken);

} // namespace pc::address
