// makeruns OUTPUT.cpp NAME FILE.art [NAME FILE.art ...]
//
// Turns character pictures into the about box's run-length images: a C++
// source defining one kvl::RunImage per picture, its (colour, count) byte
// pairs filling rows from the bottom up, as the image view draws them.
//
// A picture file holds, in any order before its rows:
//   # a comment                 (also after the rows)
//   size W H                    the image in pixels
//   scale S                     every character stands for S x S pixels (1)
//   colour C N                  the character C is palette index N (0..15)
// then the line "rows" and H / S rows of W / S characters each.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // top row first
};

bool fail(const std::string& file, int line, const std::string& why) {
    std::cerr << file << ":" << line << ": " << why << "\n";
    return false;
}

bool readPicture(const std::string& file, Picture& picture) {
    std::ifstream in(file);
    if (!in) return fail(file, 0, "cannot be read");
    int scale = 1, lineNumber = 0;
    std::map<char, int> colours;
    std::vector<std::string> rows;
    std::vector<int> rowLines; // where each row stands in the file
    bool inRows = false;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inRows) {
            if (!line.empty() && line[0] == '#') continue;
            rows.push_back(line);
            rowLines.push_back(lineNumber);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            if (!(words >> picture.width >> picture.height) || picture.width <= 0 ||
                picture.height <= 0 || picture.width > 640 || picture.height > 480)
                return fail(file, lineNumber, "size W H, at most 640 x 480");
        } else if (word == "scale") {
            if (!(words >> scale) || scale < 1 || scale > 16)
                return fail(file, lineNumber, "scale 1 to 16");
        } else if (word == "colour") {
            // The character is the one after "colour ", whatever it is.
            int index = -1;
            if (line.size() < 9 || line[8] != ' ')
                return fail(file, lineNumber, "colour C N: one character, a space, an index");
            std::istringstream rest(line.substr(9));
            if (!(rest >> index) || index < 0 || index > 15)
                return fail(file, lineNumber, "a colour is a palette index 0 to 15");
            colours[line[7]] = index;
        } else if (word == "rows") {
            inRows = true;
        } else {
            return fail(file, lineNumber, "unknown line: " + line);
        }
    }
    if (picture.width % scale || picture.height % scale)
        return fail(file, lineNumber, "the size is not a multiple of the scale");
    const int columns = picture.width / scale, lines = picture.height / scale;
    if (static_cast<int>(rows.size()) != lines)
        return fail(file, lineNumber,
                    "expected " + std::to_string(lines) + " rows, found " +
                        std::to_string(rows.size()));
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (int r = 0; r < lines; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r)];
        const int at = rowLines[static_cast<std::size_t>(r)];
        if (static_cast<int>(row.size()) != columns)
            return fail(file, at,
                        "row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) +
                            " characters, not " + std::to_string(columns));
        for (int c = 0; c < columns; ++c) {
            const auto found = colours.find(row[static_cast<std::size_t>(c)]);
            if (found == colours.end())
                return fail(file, at,
                            std::string("row ") + std::to_string(r + 1) + ": no colour for '" +
                                row[static_cast<std::size_t>(c)] + "'");
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    picture.pixels[static_cast<std::size_t>(r * scale + dy) * picture.width +
                                   static_cast<std::size_t>(c * scale + dx)] =
                        static_cast<std::uint8_t>(found->second);
        }
    }
    return true;
}

// Bottom row first; a run never passes 255 pixels.
std::vector<std::uint8_t> runsOf(const Picture& p) {
    std::vector<std::uint8_t> runs;
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            if (!runs.empty() && runs[runs.size() - 2] == c && runs.back() < 255) {
                ++runs.back();
            } else {
                runs.push_back(c);
                runs.push_back(1);
            }
        }
    return runs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::cerr << "usage: makeruns OUTPUT.cpp NAME FILE.art [NAME FILE.art ...]\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Made by makeruns from the about box's character pictures; edit those.\n"
        << "#include \"survey/about_art.h\"\n\nnamespace survey {\n\nnamespace {\n";
    std::ostringstream images;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i], file = argv[i + 1];
        Picture picture;
        if (!readPicture(file, picture)) return 1;
        const auto runs = runsOf(picture);
        if (runs.size() / 2 > 65535) {
            std::cerr << file << ": more than 65535 runs\n";
            return 1;
        }
        out << "\nconst std::uint8_t " << name << "Runs[] = {";
        for (std::size_t k = 0; k < runs.size(); ++k)
            out << (k % 16 ? " " : "\n    ") << static_cast<int>(runs[k]) << ",";
        out << "\n};\n";
        images << "const kvl::RunImage " << name << "{" << name << "Runs, " << runs.size() / 2
               << ", {" << picture.width << ", " << picture.height << "}};\n";
    }
    out << "\n} // namespace\n\n" << images.str() << "\n} // namespace survey\n";
    const std::string text = out.str();
    std::ofstream file(argv[1]);
    file << text;
    return file.good() ? 0 : 1;
}
