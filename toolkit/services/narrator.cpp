/*
 * Turns the views on the screen into sentences and hands those that are new to pc::announce.
 * look() follows the focus from the application down and records what it finds as a Scene;
 * settled() compares that Scene with said_, the one recorded by the pass before, speaks the
 * differences and keeps the new one. takeKey() speaks on request and leaves said_ alone, so a
 * reading by key does not change what the next pass finds new. Sentences go out through say(), and
 * last_ holds the latest set for the repeat key.
 */
#include "toolkit/services/narrator.h"

#include "pc/pc.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/editor.h"
#include "toolkit/controls/menu.h"
#include "toolkit/controls/radio_buttons.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/app.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/globals.h"
#include "toolkit/services/progress_window.h"

#include <cctype>

namespace kvl {
namespace {

constexpr char kCheckMark = static_cast<char>(0xFB);

// Nothing a listener would hear: spaces and control characters only.
bool blank(std::string_view text) {
    // Compared as unsigned: where char is signed, letters from 0x80 up would be negative and count
    // as blank. An empty text is blank too.
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) return false;
    return true;
}

// The children of a group in their order (the tab order), groups entered.
void walk(View& view, const std::function<void(View&)>& visit) {
    // A visit cannot stop the descent: when it returns early, the children of a group are still
    // visited. It must not remove views either, as child->next is read after the child's visit.
    visit(view);
    if (auto* group = dynamic_cast<Group*>(&view))
        for (View* child = group->first; child; child = child->next)
            walk(*child, visit);
}

// The index counts from 1; callers leave it 0 when the item was not found.
std::string position(int index, int count) {
    return std::to_string(index) + " of " + std::to_string(count);
}

// Builds the sentence in a fixed order: text, submenu, check state, key, availability, place. A
// checked item "Sound" with param "F5", second of six, gives "Sound, checked, F5, 2 of 6".
std::string describeItem(MenuView& menu, MenuItem& item) {
    std::string text = Narrator::plain(item.text);
    bool checked = false;
    const bool checkItem = item.name == "MenuCheckItem";
    if (checkItem) {
        checked = !item.text.empty() && item.text[0] == kCheckMark;
        // The first byte is dropped whether or not the item is checked. plain() would let the
        // check mark through, as 0xFB lies outside the ranges it treats as pictures.
        text = Narrator::plain(std::string_view(item.text).substr(1));
    }
    if (item.command == 0) text += ", menu";
    if (checkItem) text += checked ? ", checked" : ", not checked";
    if (!item.param.empty()) text += ", " + item.param;
    if (menu.isItemDisabled(&item)) text += ", unavailable";
    // Items without text are left out of both numbers: in a menu of Open, a textless item and
    // Exit, Exit is "2 of 2".
    int index = 0, count = 0;
    for (MenuItem* i = menu.menu ? menu.menu->items : nullptr; i; i = i->next) {
        if (!i->hasText()) continue;
        ++count;
        if (i == &item) index = count;
    }
    return text + ", " + position(index, count);
}

// The place is counted among the radio buttons that are direct children of the same owner; other
// views between them do not count. Without an owner it reads "0 of 0".
std::string describeRadio(RadioButton& radio) {
    int index = 0, count = 0;
    if (radio.owner)
        for (View* v = radio.owner->first; v; v = v->next) {
            if (!dynamic_cast<RadioButton*>(v)) continue;
            ++count;
            if (v == &radio) index = count;
        }
    return Narrator::plain(radio.label) + ", radio button, " +
           (radio.checked ? "checked" : "not checked") + ", " + position(index, count);
}

std::string describeScroller(TextScroller& scroller) {
    int count = 0;
    while (scroller.lines && scroller.lines[count])
        ++count;
    const int top = scroller.deltaY;
    if (top < 0 || top >= count) return {};
    std::string line = Narrator::plain(scroller.lines[top]);
    if (blank(line)) line = "blank line";
    return line + ", line " + position(top + 1, count);
}

// What typing changed in an editor's text: the characters typed, or those
// deleted; the whole text when it changed otherwise.
std::string editorChange(const std::string& before, const std::string& after) {
    // Strips what both texts share at the start, then at the end, and what is left is the change.
    // From "cat" to "cart" the head is 2 and the tail 1, so "r" was added.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail stops where the head ended. From "aa" to "aaa" the head is 2 and nothing of the old
    // text is left for a tail, so one "a" was added; an overlap would make the unsigned lengths
    // below wrap around.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::string removed = before.substr(head, before.size() - head - tail);
    const std::string added = after.substr(head, after.size() - head - tail);
    // A typed space has to be named, since say() skips blank sentences.
    auto spoken = [](const std::string& s) { return blank(s) ? std::string("space") : s; };
    if (removed.empty() && !added.empty()) return spoken(added);
    if (added.empty() && !removed.empty()) return spoken(removed) + " deleted";
    // Reached when something was replaced: "cat" to "cut" removes "a" and adds "u", and the whole
    // text is read.
    return "edit text, " + after;
}

} // namespace

Narrator* gNarrator = nullptr;

Narrator* narrator() {
    return gNarrator;
}

// previous_ is read in the initialiser list, before setNarration() replaces it, so the destructor
// can put it back.
Narrator::Narrator() : previous_(narration()) {
    setNarration(this);
    gNarrator = this;
}

Narrator::~Narrator() {
    // Puts the earlier narration back only while this one is still installed; otherwise it would
    // push out one installed later.
    if (narration() == this) setNarration(previous_);
    if (gNarrator == this) gNarrator = nullptr;
}

// Describers are asked in the order they were added, and the first that answers wins.
void Narrator::addDescriber(Describe describe) {
    describers_.push_back(std::move(describe));
}

void Narrator::addWindowTexts(WindowTexts texts) {
    windowTexts_.push_back(std::move(texts));
}

void Narrator::note(std::string_view sentence) {
    // Dropped while nothing is being announced, so that old notes do not pile up and come out
    // later.
    if (pc::announcing()) notes_.emplace_back(sentence);
}

// Replaces last_, so the repeat key says this sentence, but leaves waiting notes and said_
// untouched: the next pass still reports the changes it finds.
void Narrator::sayNow(std::string_view sentence) {
    if (!pc::announcing()) return;
    last_ = {std::string(sentence)};
    say(last_);
}

// "~P~rint" becomes "Print", and "\x11\xC4 Previous" becomes "Previous".
std::string Narrator::plain(std::string_view text) {
    std::string out;
    if (!text.empty() && text[0] == centredText) text.remove_prefix(1);
    // Only the first pair of marks counts; a later '~' is shown as it is.
    const std::size_t open = text.find('~');
    const std::size_t close = open == std::string_view::npos ? open : text.find('~', open + 1);
    // Arrows and line drawing are pictures, not words ("\x11\xC4 Previous").
    auto picture = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != 1) || (byte >= 0xB0 && byte <= 0xDF);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == open || i == close || picture(text[i])) continue;
        // Leading spaces and runs of spaces are reduced here because a dropped picture can leave
        // spaces on both sides of it.
        if (text[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += text[i];
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The first match decides. A describer that answers an empty string ends the search and keeps the
// view silent; one that answers nullopt passes it on.
std::string Narrator::describe(View& view) {
    for (const Describe& d : describers_)
        if (auto text = d(view)) return *text;
    if (auto* button = dynamic_cast<Button*>(&view)) return plain(button->title) + ", button";
    if (auto* radio = dynamic_cast<RadioButton*>(&view)) return describeRadio(*radio);
    if (auto* menu = dynamic_cast<MenuView*>(&view))
        return menu->currentItem ? describeItem(*menu, *menu->currentItem) : std::string();
    if (auto* scroller = dynamic_cast<TextScroller*>(&view)) return describeScroller(*scroller);
    if (auto* editor = dynamic_cast<Editor*>(&view)) {
        std::string text;
        editor->getText(text);
        return "edit text, " + (text.empty() ? std::string("empty") : text);
    }
    return {};
}

// settled() compares these sentences by their place in the list, so the same window should give
// them in a stable order.
std::vector<std::string> Narrator::windowTexts(View& top) {
    if (auto* menu = dynamic_cast<MenuView*>(&top)) {
        MenuView* parent = menu->parentMenu;
        if (!parent) return {"Menu bar"};
        if (parent->currentItem) return {plain(parent->currentItem->text) + " menu"};
        return {"Menu"};
    }
    auto* window = dynamic_cast<Window*>(&top);
    if (!window) return {};
    for (const WindowTexts& w : windowTexts_)
        if (auto texts = w(*window)) return *texts;
    // Tested ahead of the general reading, which would call it a window and walk its views.
    if (dynamic_cast<ProgressWindow*>(window)) return {"Printing, " + plain(window->title)};
    std::vector<std::string> texts = {plain(window->title) +
                                      (dynamic_cast<Dialog*>(window) ? ", dialog" : ", window")};
    // Buttons are collected apart so that they follow the texts, and are used only if no other
    // selectable control turns up.
    std::vector<std::string> buttons;
    bool onlyButtons = true;
    walk(*window, [&](View& v) {
        // A group's choice, also when a letter changed it from elsewhere.
        if (auto* group = dynamic_cast<ControlGroup*>(&v); group && !group->title.empty()) {
            // Gives a sentence such as "Paper: Letter" for each checked item. Since it is one of
            // the window's texts, settled() notices a new choice even when the focus is elsewhere.
            for (View* c = group->first; c; c = c->next)
                if (auto* item = dynamic_cast<ToggleItem*>(c); item && item->checked)
                    texts.push_back(plain(group->title) + ": " + plain(item->label));
            return;
        }
        // A text that scrolls is read by the line at its top, as it moves.
        if (auto* scroller = dynamic_cast<TextScroller*>(&v);
            scroller && !(scroller->options & of::selectable)) {
            // May be an empty string, which is never spoken but still holds its place in the list.
            texts.push_back(describeScroller(*scroller));
            return;
        }
        if (auto* label = dynamic_cast<TextView*>(&v)) {
            if (!blank(label->text)) texts.push_back(plain(label->text));
        } else if (auto* editor = dynamic_cast<Editor*>(&v);
                   editor && !(editor->options & of::selectable)) {
            std::string text;
            editor->getText(text);
            if (!blank(text)) texts.push_back(text);
        } else if (auto* button = dynamic_cast<Button*>(&v)) {
            buttons.push_back(plain(button->title));
        } else if (v.options & of::selectable && !dynamic_cast<Group*>(&v)) {
            onlyButtons = false;
        }
    });
    // A box that only asks: its buttons are part of what it says.
    if (onlyButtons && !buttons.empty()) {
        std::string list = "Buttons: ";
        for (std::size_t i = 0; i < buttons.size(); ++i)
            list += (i ? ", " : "") + buttons[i];
        texts.push_back(list);
    }
    return texts;
}

// Starts with the window's own texts, then adds the controls in tab order. look() is needed here
// only to tell which control has the focus.
std::vector<std::string> Narrator::readAll(View& top) {
    std::vector<std::string> all = windowTexts(top);
    const Scene scene = look();
    if (auto* menu = dynamic_cast<MenuView*>(&top)) {
        for (MenuItem* i = menu->menu ? menu->menu->items : nullptr; i; i = i->next)
            if (i->hasText())
                all.push_back(describeItem(*menu, *i) +
                              (i == menu->currentItem ? ", focused" : ""));
        return all;
    }
    walk(top, [&](View& v) {
        // All of a text, not just its top line, as sentences rather than
        // screen lines: a line that starts in lower case goes on from the
        // line before, which was wrapped to fit the window.
        if (auto* scroller = dynamic_cast<TextScroller*>(&v)) {
            // True once this text has given a sentence that the next line may continue. "Press Esc
            // to" and "cancel." become one sentence, while a blank line between them would keep
            // them apart.
            bool goesOn = false;
            for (const char* const* line = scroller->lines; line && *line; ++line) {
                std::string text = plain(*line);
                if (blank(text)) { // also a rule drawn with lines
                    goesOn = false;
                    continue;
                }
                // all.back() belongs to this scroller, because goesOn is set only after one of its
                // lines was stored. The text is not blank here, so text[0] exists.
                if (goesOn && std::islower(static_cast<unsigned char>(text[0])))
                    all.back() += " " + text;
                else
                    all.push_back(std::move(text));
                goesOn = true;
            }
            return;
        }
        // A button whose command is disabled is out of the tab order but
        // still on the screen, greyed.
        auto* button = dynamic_cast<Button*>(&v);
        const bool greyed = button && !button->commandEnabled(button->command);
        // Groups are passed over because walk() reaches their controls one by one.
        if ((!(v.options & of::selectable) && !greyed) || dynamic_cast<Group*>(&v)) return;
        std::string text = describe(v);
        if (text.empty()) return;
        all.push_back(text + (greyed ? ", unavailable" : "") +
                      (&v == scene.focused ? ", focused" : ""));
    });
    return all;
}

Narrator::Scene Narrator::look() {
    Scene s;
    // Follows current from group to group. The deepest window or menu view met becomes top, the
    // deepest titled group becomes group, and the view where the chain ends has the focus.
    View* v = application;
    while (v) {
        if (dynamic_cast<Window*>(v) || dynamic_cast<MenuView*>(v)) s.top = v;
        if (auto* group = dynamic_cast<ControlGroup*>(v); group && !group->title.empty())
            s.group = group;
        auto* g = dynamic_cast<Group*>(v);
        if (!g || !g->current) break;
        v = g->current;
    }
    if (!s.top) {
        if (desktop) s.texts = {"No window is open; F10 opens the menu bar"};
        return s;
    }
    s.focused = v;
    s.texts = windowTexts(*s.top);
    // A window at the end of its own chain is not described, as its texts already name it. A menu
    // view is described even then: the description is its current item.
    if (v != s.top || dynamic_cast<MenuView*>(v)) s.description = describe(*v);
    if (auto* editor = dynamic_cast<Editor*>(v)) editor->getText(s.editorText);
    if (application) {
        const std::uint16_t context = application->getHintContext();
        // Context 0 is the program's own title line, not a hint.
        if (context != 0) s.hint = application->getHint(context);
    }
    return s;
}

// One pass speaks in this order: notes, texts, group, description, hint.
void Narrator::settled() {
    Scene now = look();
    std::vector<std::string> out = std::move(notes_);
    // A moved-from vector may hold anything, so it is emptied explicitly.
    notes_.clear();
    const bool topChanged = now.top != said_.top;
    // Compared place by place: if only the second of three texts changed, only that one is said. A
    // text that disappeared is not mentioned, and one inserted early makes those after it count as
    // changed.
    for (std::size_t i = 0; i < now.texts.size(); ++i)
        if (topChanged || i >= said_.texts.size() || now.texts[i] != said_.texts[i])
            out.push_back(now.texts[i]);
    const bool focusChanged = topChanged || now.focused != said_.focused || refocus_;
    // Said on entering the group; moving between controls inside it does not repeat the name.
    if (focusChanged && now.group && now.group != said_.group)
        out.push_back(plain(static_cast<ControlGroup*>(now.group)->title) + " group");
    if (focusChanged && !now.description.empty())
        out.push_back(now.description);
    else if (now.description != said_.description && !now.description.empty())
        out.push_back(dynamic_cast<Editor*>(now.focused)
                          ? editorChange(said_.editorText, now.editorText)
                          : now.description);
    // A new focus repeats the hint even if it is the same as before.
    if ((focusChanged || now.hint != said_.hint) && !now.hint.empty()) out.push_back(now.hint);
    refocus_ = false;
    // Kept also when the pass has nothing to say, so the next comparison starts from the present
    // screen. now must not be used after this.
    said_ = std::move(now);
    // A silent pass leaves last_ alone, so the repeat key still finds the last thing said.
    if (out.empty()) return;
    last_ = out;
    say(out);
}

// Answers true for a key it used. With no window or menu open, the read key says the texts look()
// gives for that case.
bool Narrator::takeKey(std::uint16_t keyCode) {
    if (keyCode == kRepeatKey) {
        say(last_);
        return true;
    }
    if (keyCode == kReadWindowKey) {
        const Scene scene = look();
        last_ = scene.top ? readAll(*scene.top) : scene.texts;
        say(last_);
        return true;
    }
    return false;
}

// said_ is compared by address only. A new view may get the address of a destroyed one and would
// then pass for already announced; null makes it count as new.
void Narrator::forget(const View* view) {
    if (said_.top == view) said_.top = nullptr;
    if (said_.focused == view) said_.focused = nullptr;
    if (said_.group == view) said_.group = nullptr;
}

void Narrator::say(const std::vector<std::string>& sentences) {
    bool first = true;
    for (const std::string& s : sentences) {
        // Skipped before first is cleared, so a blank sentence at the start does not use up the
        // one that interrupts.
        if (blank(s)) continue;
        pc::announce(s, first ? pc::Politeness::Assertive : pc::Politeness::Polite);
        first = false;
    }
}

} // namespace kvl
