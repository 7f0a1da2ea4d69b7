// SETUP.INF: a whole script read, and each kind of mistake named at its
// line.
#include "installer/script.h"

#include <gtest/gtest.h>

#include <string>

namespace installer {
namespace {

// The text mixes what the parser must tolerate: a byte order mark, a comment, CRLF ends, an empty
// line, blanks around names and values, and section and setting names in lower case.
TEST(Script, ReadsSettingsFilesAndShortcuts) {
    ScriptError error;
    auto script = parseScript("\xEF\xBB\xBF; The disk's script\r\n"
                              "[Setup]\r\n"
                              "  Product = Quintavera  \r\n"
                              "Version=1.0\r\n"
                              "publisher=The Quintavera project\r\n"
                              "\r\n"
                              "[files]\r\n"
                              "QUINTAV.EXE\r\n"
                              "data/Größe.dat\r\n"
                              "[Shortcuts]\r\n"
                              "Quintavera survey = quintav.exe\r\n",
                              error);
    ASSERT_TRUE(script) << describe(error);
    EXPECT_EQ(script->product, "Quintavera");
    EXPECT_EQ(script->version, "1.0");
    EXPECT_EQ(script->publisher, "The Quintavera project");
    // The script sets no folder, so this value comes from Product.
    EXPECT_EQ(script->folder, "Quintavera");
    // The slash in data/Größe.dat comes out as a backslash; the letters outside ASCII are kept.
    EXPECT_EQ(script->files, (std::vector<std::string>{"QUINTAV.EXE", "data\\Größe.dat"}));
    // The target was written quintav.exe: it is matched to [Files] without regard to case and
    // takes the spelling listed there.
    EXPECT_EQ(script->shortcuts, (std::vector<Shortcut>{{"Quintavera survey", "QUINTAV.EXE"}}));
}

TEST(Script, NamesEachMistakeAtItsLine) {
    const std::string head = "[Setup]\nProduct=Quintavera\n[Files]\nA.EXE\n";
    // A line of 0 marks a mistake of the whole text: a missing Product, an empty [Files], bytes
    // that are not UTF-8 (a cut-off sequence, an encoded surrogate) or too great a size. The last
    // row is 307200 semicolons, which would otherwise be one long comment, so only its size can
    // fail it.
    struct Case {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"Product=X\n", 1, "before the first section"},
        {"[Setup]\nProduct=X\n[Setup]\n", 3, "comes twice"},
        {"[Setup\n", 1, "ends with ]"},
        {"[Registry]\n", 1, "unknown section"},
        {"[Setup]\nColour=red\n", 2, "unknown setting"},
        {"[Setup]\nProduct\n", 2, "Name = value"},
        {"[Setup]\nProduct=a\\b\n", 2, "cannot be the name of a folder"},
        {"[Setup]\nProduct=CON\n", 2, "cannot be the name of a folder"},
        {"[Setup]\nProduct=A\nProduct=B\n", 3, "comes twice"},
        {"[Setup]\nVersion=\n", 2, "is empty"},
        {"[Setup]\nVersion=1\n[Files]\nA\n", 0, "names no Product"},
        {"[Setup]\nProduct=A\n[Files]\n", 0, "lists no file"},
        {head + "..\\WINDOWS\\WIN.INI\n", 5, "not a path inside the disk"},
        {head + "C:\\AUTOEXEC.BAT\n", 5, "not a path inside the disk"},
        {head + "\\ROOT.TXT\n", 5, "not a path inside the disk"},
        {head + "A\\\\B\n", 5, "not a path inside the disk"},
        {head + "a.exe\n", 5, "listed twice"},
        {head + "[Shortcuts]\nGo=B.EXE\n", 6, "not in [Files]"},
        {head + "[Shortcuts]\nGo\n", 6, "Name = FILE"},
        {head + "[Shortcuts]\nA/B=A.EXE\n", 6, "cannot be a shortcut's name"},
        {head + "[Shortcuts]\nGo=A.EXE\ngo=A.EXE\n", 7, "comes twice"},
        {head + "B\x01.EXE\n", 5, "control characters"},
        {head + "\xC3\n", 0, "not UTF-8"},
        {head + "\xED\xA0\x80\n", 0, "not UTF-8"},
        {std::string(300 * 1024, ';'), 0, "too large"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, or a failure in the oversized row would print all of it.
        SCOPED_TRACE(c.text.substr(0, 60));
        ScriptError error;
        EXPECT_FALSE(parseScript(c.text, error));
        EXPECT_EQ(error.line, c.line) << error.message;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

TEST(Script, DescribesAnErrorWithItsLine) {
    EXPECT_EQ(describe({4, "unknown section [X]"}), "SETUP.INF line 4: unknown section [X]");
    EXPECT_EQ(describe({0, "[Files] lists no file"}), "SETUP.INF: [Files] lists no file");
}

} // namespace
} // namespace installer
