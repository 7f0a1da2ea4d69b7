/*
 * Composes the --help and --version texts as strings and leaves the printing to the caller.
 * optionAnswer scans the arguments and hands over to one of the two builders, which both take the
 * title from the banner constants. An empty result means neither option was given.
 */
#include "game/entry.h"

#include "game/banner.h"

namespace game {

const char* const kWindowClass = "org.quintavera.globrain";

std::string versionText() {
    std::string out = kBannerTitle;
    out += '\n';
    out += kBannerCredit;
    out += "\nCopyright (C) the Quintavera project. Free software under the GNU GPL.\n";
    return out;
}

std::string optionsHelpText(std::string_view programName) {
    const std::size_t slash = programName.find_last_of('/');
    if (slash != std::string_view::npos) programName.remove_prefix(slash + 1);
    // Tested after the folder is cut off, so a path ending in a slash gets the default name too.
    if (programName.empty()) programName = "globrain";
    std::string out = "Usage: ";
    out.append(programName);
    out += " [--help | --version]\n";
    out += kBannerTitle;
    out += ": grab runs of like drops\n"
           "and throw them so that five alike vanish. It takes no other arguments.\n"
           "\n"
           "  --help      print this help and exit\n"
           "  --version   print the game's version and exit\n"
           "\n"
           "Left and Right move, Down grabs the drops above, Up throws them; Esc ends\n"
           "the game. The settings and high scores are kept in the folder VELK names,\n"
           "by default $XDG_DATA_HOME/globrain (~/.local/share/globrain).\n"
           "The manual page globrain(6) tells the rest.\n";
    return out;
}

std::string optionAnswer(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A null argv[0] must not reach the string_view, so it becomes an empty name, which
        // optionsHelpText replaces.
        if (argument == "--help") return optionsHelpText(argc > 0 && argv[0] ? argv[0] : "");
        if (argument == "--version") return versionText();
    }
    return {};
}

} // namespace game
