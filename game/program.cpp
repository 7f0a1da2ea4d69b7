#include "game/program.h"

#include "game/banner.h"
#include "game/exit.h"
#include "pc/pc.h"

#include <cstdio>

namespace game {

Program::Program(std::string programDir, const Getenv& getenv)
    : programDir_(std::move(programDir)), dataDir_(dataDirectory(getenv)) {}

int Program::run() {
    try {
        startUp();
        menu_.run();
    } catch (const ExitProgram& exit) {
        pc::speakerOff();
        if (graphicsOpen_) graphics_.close();
        if (!exit.message.empty()) std::printf("%s\n", exit.message.c_str());
        std::fflush(stdout);
        return exit.status;
    }
    return 0;
}

void Program::readParameterFile() {
    const std::string path = findResource(kParameterName, programDir_);
    if (path.empty()) return;
    if (auto file = FileSource::open(path)) game_.levels = readParameters(*file);
}

void Program::readConfigFile() {
    // Only the first 8 bytes matter; a longer file is read no further.
    auto file = FileSource::open(dataFile(dataDir_, kConfigName));
    if (!file) return;
    std::uint8_t bytes[kConfigSize];
    const std::size_t n = file->read(bytes, sizeof bytes);
    game_.applySettings(parseConfig(std::span<const std::uint8_t>(bytes, n)));
}

void Program::seedRandom() {
    const pc::DateTime t = pc::now();
    random_.seed(static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 +
                                            t.hundredths));
}

bool Program::saveSettings() {
    if (!prepareDataDirectory(dataDir_)) return false;
    const auto bytes = encodeConfig(game_.settings);
    const pc::TerminationHold hold; // a signal waits until the settings are saved
    return replaceFile(dataFile(dataDir_, kConfigName), bytes);
}

void Program::holdTitle() {
    // Drawing the playing screen once took the PC a moment, during which the
    // title was seen; keep it up that long, or until a key is pressed (the
    // key is left for the wait that follows).
    TickTimer timer;
    timer.begin(gfx::tickCount(), secondsToTicks(2));
    keyboard_.keyBefore(timer);
}

void Program::startUp() {
    pc::setTypematic(0, 0); // 250 ms delay, 30 a second
    gfx::startSpeaker();
    readParameterFile();
    readConfigFile();
    seedRandom();
    if (!bannersIntact(bannerTexts())) {
        std::string text;
        for (const char* banner : bannerTexts())
            text += std::string(banner) + "\n";
        text.pop_back();
        throw ExitProgram{1, text};
    }
    if (!graphics_.open())
        throw ExitProgram{1, std::string(" Graphics System Error: ") + graphics_.errorText()};
    graphicsOpen_ = true;
    graphics_.setFillSolid(0);

    const std::string library = findResource(kLibraryName, programDir_);
    if (library.empty()) {
        // The game still runs, with no pictures: say where they were sought.
        std::string places;
        for (const std::string& place : resourcePlaces(kLibraryName, programDir_))
            places += (places.empty() ? "" : ", ") + place;
        std::fprintf(stderr, "globrain: %s not found (looked for %s); no pictures are drawn\n",
                     kLibraryName, places.c_str());
    }
    if (auto bytes = readFile(library, gfx::kMaxLibraryBytes)) kit_.useLibrary(std::move(*bytes));
    kit_.setPaletteOf("titr.pcx");
    kit_.draw("label.pcx", 0, 0, 0);
    kit_.draw("titr.pcx", 1, 0, 0);
    keyboard_.waitSeconds(4);

    graphics_.setVisualPage(1);
    graphics_.setActivePage(0);
    holdTitle();
    kit_.draw("game_lib.pcx", 0, 0, 0);
    sprites_ = cutSprites(graphics_);

    scores_.loadTable();
    scores_.readBest();
    kit_.draw("field.pcx", 0, 0, 0);
    screen_.setWidth(game_.width());
    screen_.drawArrows();
    screen_.drawFrame(game_.playerColumn, game_.heldTile());
    screen_.showScore(game_.score);
    screen_.showRuns(game_.runs);
    screen_.showBest(scores_.best());
    screen_.drawMenu(menu_.selected(), game_.settings, game_.levelIndex);
    graphics_.setVisualPage(0);
    keyboard_.waitSeconds(2);
    narration_.menuShown(menu_.selected(), game_.settings);
}

} // namespace game
