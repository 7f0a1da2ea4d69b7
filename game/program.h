// The globrain program: start-up, the settings file, and the objects the
// game is made of, alive for the whole run.
#pragma once

#include "game/demo.h"
#include "game/files.h"
#include "game/gfx/graphics.h"
#include "game/gfx/image_kit.h"
#include "game/high_scores.h"
#include "game/keyboard.h"
#include "game/menu.h"
#include "game/narration.h"
#include "game/rules.h"
#include "game/screen.h"
#include "game/sprites.h"

#include <memory>
#include <string>

namespace game {

// What the rules use of the program: clock, speaker, keys and scores.
class PlayHost : public GameHost {
  public:
    PlayHost(Keyboard& keyboard, ScoreBook& scores, Narration& narration)
        : keyboard_(keyboard), scores_(scores), narration_(narration) {}
    std::uint32_t ticks() override { return gfx::tickCount(); }
    void pause(unsigned ms) override { gfx::pause(ms); }
    void toneOn(unsigned hz) override { gfx::toneOn(hz); }
    void toneOff() override { gfx::toneOff(); }
    // Checked once per animation step, so it does not wait.
    bool keyWaiting() override {
        return (keyboard_.demo() && !keyboard_.busy()) || keyboard_.realKeyPending();
    }
    void discardKey() override { keyboard_.getKey(); }
    void flushKeys() override { keyboard_.flushKeys(); }
    void beginBusy() override { keyboard_.beginBusy(); }
    void endBusy() override { keyboard_.endBusy(); }
    void waitSeconds(int seconds) override { keyboard_.waitSeconds(seconds); }
    void setInputState(InputState state) override { keyboard_.setState(state); }
    std::uint32_t readBest() override { return scores_.readBest(); }
    void offerScore(std::uint32_t score, int levelReached) override {
        scores_.offerScore(score, levelReached);
    }
    void scoreChanged(std::int32_t score) override { narration_.scoreChanged(score); }
    void levelChanged(int level) override { narration_.levelChanged(level); }
    void gameOver(std::int32_t score, int runs, int level) override {
        narration_.gameOver(score, runs, level);
    }

  private:
    Keyboard& keyboard_;
    ScoreBook& scores_;
    Narration& narration_;
};

constexpr const char* kConfigName = "globrain.cfg";
constexpr const char* kParameterName = "GLOBRAIN.prm";
constexpr const char* kLibraryName = "globrain.dat";

class Program {
  public:
    Program(std::string programDir, const Getenv& getenv);

    // The whole run; returns the exit status.
    int run();
    // Start-up up to the title menu.
    void startUp();
    // Writes the configuration file; false when it cannot be written
    // (which the game does not report).
    bool saveSettings();

    Game& game() { return game_; }
    PlayScreen& screen() { return screen_; }
    Keyboard& keyboard() { return keyboard_; }
    gfx::Graphics& graphics() { return graphics_; }
    const Sprites& sprites() const { return sprites_; }
    const DataDirectory& dataDir() const { return dataDir_; }
    HighScores& scores() { return scores_; }
    TitleMenu& menu() { return menu_; }
    DemoKeys& demoKeys() { return demoKeys_; }
    std::uint32_t best() const { return scores_.best(); }
    int selectedItem() const { return menu_.selected(); }

  private:
    void readParameterFile();
    void readConfigFile();
    void seedRandom();
    void holdTitle();

    std::string programDir_;
    DataDirectory dataDir_;
    gfx::Graphics graphics_;
    gfx::ImageKit kit_{graphics_};
    Sprites sprites_;
    PlayScreen screen_{graphics_, sprites_};
    Keyboard keyboard_;
    Narration narration_{keyboard_};
    Random random_;
    RandomNumbers numbers_{random_};
    // The table keeps a reference to the game made below; it is not used
    // before the game exists.
    HighScores scores_{dataDir_, graphics_, sprites_, keyboard_, narration_, game_};
    PlayHost host_{keyboard_, scores_, narration_};
    Game game_{screen_, host_, numbers_};
    DemoKeys demoKeys_{game_, pauseWithInput};
    TitleMenu menu_{game_,
                    screen_,
                    keyboard_,
                    narration_,
                    scores_,
                    demoKeys_,
                    [this] { return saveSettings(); }};
    bool graphicsOpen_ = false;
};

} // namespace game
