// The globrain program: start-up, the settings file, and the objects the
// game is made of, alive for the whole run.
#pragma once

#include "game/files.h"
#include "game/gfx/graphics.h"
#include "game/gfx/image_kit.h"
#include "game/keyboard.h"
#include "game/rules.h"
#include "game/screen.h"
#include "game/sprites.h"

#include <memory>
#include <string>

namespace game {

// The high-score table as the rules and the playing screen see it.
class ScoreBook {
  public:
    virtual ~ScoreBook() = default;
    virtual std::uint32_t readBest() = 0;
    virtual void offerScore(std::uint32_t score, int levelReached) = 0;
};

// No table yet: no best score, and a finished game is not kept.
class NoScoreBook : public ScoreBook {
  public:
    std::uint32_t readBest() override { return 0; }
    void offerScore(std::uint32_t, int) override {}
};

// What the rules use of the program: clock, speaker, keys and scores.
class PlayHost : public GameHost {
  public:
    PlayHost(Keyboard& keyboard, ScoreBook& scores) : keyboard_(keyboard), scores_(scores) {}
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

  private:
    Keyboard& keyboard_;
    ScoreBook& scores_;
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
    std::uint32_t best() const { return best_; }
    int selectedItem() const { return selected_; }

  private:
    void readParameterFile();
    void readConfigFile();
    void seedRandom();
    void holdTitle();
    // Until the title menu arrives the program waits here for Esc.
    void waitForEsc();

    std::string programDir_;
    DataDirectory dataDir_;
    gfx::Graphics graphics_;
    gfx::ImageKit kit_{graphics_};
    Sprites sprites_;
    PlayScreen screen_{graphics_, sprites_};
    Keyboard keyboard_;
    Random random_;
    RandomNumbers numbers_{random_};
    NoScoreBook scores_;
    PlayHost host_{keyboard_, scores_};
    Game game_{screen_, host_, numbers_};
    bool graphicsOpen_ = false;
    std::uint32_t best_ = 0;
    int selected_ = 0;
};

} // namespace game
