/*
 * Waits at the title menu for keys that move the selection, change a setting or start a game, and
 * starts a demonstration when no key comes before the idle timer ends. run() passes a key through
 * showPressed(), actOn() and showReleased(). A player's game reaches playGame() through enter(), a
 * demonstration through runDemo(); one loop serves both because the keyboard supplies the
 * demonstration's keys. The selection and the game's settings are the shared state, and a change
 * to them is drawn before it is narrated.
 */
#include "game/menu.h"

#include "game/gfx/graphics.h"

namespace game {
namespace {

namespace L = layout;

// The arrow key on the screen for a key code, or -1.
int arrowOf(int key) {
    switch (key) {
    case kKeyLeft:
        return L::kLeft;
    case kKeyRight:
        return L::kRight;
    case kKeyUp:
        return L::kUp;
    case kKeyDown:
        return L::kDown;
    }
    return -1;
}

// The click each arrow key makes, in the order of the arrows.
constexpr unsigned kArrowHz[L::kArrows] = {70, 90, 50, 30};

bool isSoundKey(int key) {
    return key == 'S' || key == 's';
}

} // namespace

// keyBefore() leaves the key in place, so getKey() can take it afterwards. The idle time starts
// afresh after a demonstration and after each handled key. The loop has no exit of its own: Esc
// ends the program from inside the keyboard's reading of a key.
void TitleMenu::run() {
    TickTimer idle;
    for (;;) {
        keyboard_.flushKeys();
        idle.begin(gfx::tickCount(), kIdleTicks);
        while (!keyboard_.keyBefore(idle)) {
            runDemo();
            idle.begin(gfx::tickCount(), kIdleTicks);
        }
        const int key = keyboard_.getKey();
        showPressed(key);
        actOn(key);
        showReleased(key);
    }
}

// The order matters at both ends. The spoken notice comes before startDemo(), and endDemo() comes
// before flushKeys() and menuBack(), because neither does anything while the demonstration flag is
// set.
void TitleMenu::runDemo() {
    const int remembered = selected_;
    select(L::kPlay);
    screen_.drawDemoLabel();
    narration_.demoStarted();
    gfx::pause(2000);
    keyboard_.startDemo(&demo_);
    demo_.start();
    playGame();
    keyboard_.endDemo();
    keyboard_.flushKeys();
    select(remembered);
    narration_.menuBack(selected_, game_.settings);
}

void TitleMenu::actOn(int key) {
    switch (key) {
    case kKeyEnter:
    case kKeySpace:
        enter();
        break;
    case kKeyUp:
        // Adding the item count before subtracting keeps the remainder from going negative: with
        // seven items, item 0 gives (0 + 7 - 1) % 7 = 6, the last one.
        select((selected_ + L::kMenuItems - 1) % L::kMenuItems);
        narration_.menuItem(selected_, game_.settings);
        break;
    case kKeyDown:
        select((selected_ + 1) % L::kMenuItems);
        narration_.menuItem(selected_, game_.settings);
        break;
    case kKeyLeft:
        adjust(-1);
        break;
    case kKeyRight:
        adjust(+1);
        break;
    case kKeyF11:
        narration_.repeat();
        break;
    case kKeyF12:
        narration_.readMenu(selected_, game_.settings, scores_.best());
        break;
    default:
        if (isSoundKey(key)) switchSound();
        break;
    }
}

// The old item is redrawn plain before the new one is marked, so selecting the item already
// selected still leaves it marked.
void TitleMenu::select(int item) {
    screen_.drawMenuItem(selected_, false);
    selected_ = item;
    screen_.drawMenuItem(selected_, true);
}

void TitleMenu::enter() {
    switch (selected_) {
    case L::kPlay:
        playGame();
        narration_.menuBack(selected_, game_.settings);
        break;
    case L::kHighScores:
        scores_.showTable();
        showBest();
        narration_.menuBack(selected_, game_.settings);
        break;
    case L::kSound:
        switchSound();
        break;
    // The save is an argument of the narration call, so it runs even when nobody listens. The test
    // guards against an empty std::function, which would throw when called.
    case L::kSaveSettings:
        // A failure shows nothing; a listener is told.
        if (saveSettings_) narration_.settingsSaved(saveSettings_());
        break;
    default:
        break; // the settings change with Left and Right only
    }
}

void TitleMenu::adjust(int direction) {
    // A listener hears the value after every press, also at its limit.
    if (selected_ == L::kLevel || selected_ == L::kSet || selected_ == L::kWidth) {
        change(direction);
        narration_.menuValue(selected_, game_.settings, scores_.best());
    }
}

// A limit blocks only the step beyond it, so a value at its limit can still move back. The level
// is kept twice, as startLevel and as an index one lower: start level 3 is index 2. Set and width
// also refresh the best score shown.
void TitleMenu::change(int direction) {
    Settings& s = game_.settings;
    switch (selected_) {
    case L::kLevel:
        if ((direction < 0 && s.startLevel == kMinLevel) ||
            (direction > 0 && s.startLevel == kMaxLevel))
            return;
        s.startLevel += direction;
        game_.levelIndex = s.startLevel - 1;
        screen_.showLevel(s.startLevel);
        break;
    case L::kSet:
        if ((direction < 0 && s.set == kMinSet) || (direction > 0 && s.set == kMaxSet)) return;
        s.set += direction;
        screen_.showSetting(place::kSetY, s.set);
        showBest();
        break;
    case L::kWidth:
        changeWidth(direction);
        break;
    default:
        break;
    }
}

void TitleMenu::changeWidth(int direction) {
    Settings& s = game_.settings;
    if ((direction < 0 && s.width == kMinWidth) || (direction > 0 && s.width == kMaxWidth)) return;
    // The old board goes; the new frame stays empty until the next game.
    screen_.clearBoardArea();
    s.width += direction;
    // Integer division centres the player and rounds down, so a width of 7 gives column 3. It is
    // set before drawFrame(), which is given the column.
    game_.playerColumn = s.width / 2;
    screen_.setWidth(s.width);
    screen_.drawFrame(game_.playerColumn, game_.heldTile());
    screen_.showSetting(place::kWidthY, s.width);
    showBest();
}

void TitleMenu::switchSound() {
    game_.settings.sound = !game_.settings.sound;
    screen_.showSound(game_.settings.sound);
    narration_.sound(game_.settings.sound);
}

void TitleMenu::showBest() {
    screen_.showBest(scores_.readBest());
}

// The tone lasts as long as drawing the arrow takes. The early return also keeps -1 from being
// used as an index into kArrowHz.
void TitleMenu::showPressed(int key) {
    const int arrow = arrowOf(key);
    if (arrow < 0) return;
    if (game_.settings.sound) gfx::toneOn(kArrowHz[arrow]);
    screen_.drawArrow(arrow, true);
    if (game_.settings.sound) gfx::toneOff();
}

void TitleMenu::showReleased(int key) {
    const int arrow = arrowOf(key);
    if (arrow >= 0) screen_.drawArrow(arrow, false);
}

// Plays until game_.running drops to 0, whether a new drop ends the game or F10 aborts it. F10
// also arrives from getKey() when a real key interrupts a demonstration, so both endings share one
// path.
void TitleMenu::playGame() {
    narration_.gameStarted(game_.settings);
    game_.startGame();
    // Enter is no arrow, so the first showReleased() draws nothing.
    int key = kKeyEnter;
    while (game_.running > 0) {
        showReleased(key);
        game_.updateLevel();
        if (game_.dropDue()) {
            game_.addDrop();
            if (game_.running == 0) break;
        }
        // This does not spin: when polled again with nothing new, keyWaiting() waits for input or
        // the next tick, and the loop then checks the level and the next drop again.
        if (!keyboard_.keyWaiting()) continue;
        key = keyboard_.getKey();
        showPressed(key);
        switch (key) {
        case kKeyUp:
            game_.throwHeld();
            break;
        case kKeyDown:
            game_.grabRun();
            break;
        case kKeyLeft:
            // movePlayer() takes 0 for left and 1 for right, unlike adjust(), which takes -1 and
            // +1.
            game_.movePlayer(0);
            break;
        case kKeyRight:
            game_.movePlayer(1);
            break;
        case kKeyF10:
            game_.abortGame();
            break;
        case kKeyF11:
            narration_.repeat();
            break;
        default:
            if (isSoundKey(key)) switchSound();
            break;
        }
        // Keys typed ahead during a move are dropped.
        keyboard_.flushKeys();
    }
    // A game that ends while a key is being handled leaves the loop with that arrow still drawn
    // pressed. The level reached in play is then put back to the chosen start level for the menu.
    showReleased(key);
    keyboard_.setState(InputState::Idle);
    game_.levelIndex = game_.settings.startLevel - 1;
    screen_.showLevel(game_.levelIndex + 1);
}

} // namespace game
