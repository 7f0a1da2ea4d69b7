// The list items of the browsers, the container that owns them, and the
// scrolling pick list that shows them: a selection bar moved by the keys,
// the mouse and incremental search, a choice by Enter or a second press.
#pragma once

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

// Broadcasts of the pick list, carrying the list as their info pointer: the
// selection changed; the selected item was chosen.
inline constexpr std::uint16_t kBcSelectionChanged = 15000;
inline constexpr std::uint16_t kBcItemChosen = 15001;

// One item: a copy of its display string. Items compare as their strings do,
// byte by byte.
class ListWord {
  public:
    explicit ListWord(std::string_view text) : text_(text) {}
    const std::string& text() const { return text_; }
    friend bool operator==(const ListWord& a, const ListWord& b) { return a.text_ == b.text_; }
    friend bool operator<(const ListWord& a, const ListWord& b) { return a.text_ < b.text_; }

  private:
    std::string text_;
};

// The items in order; it owns them. Room for 10 at first, 5 more whenever it
// is full.
class ListWordArray {
  public:
    static constexpr int kInitialCapacity = 10, kGrowBy = 5;
    ListWordArray() { items_.reserve(kInitialCapacity); }
    // False (nothing added) when there is no memory for it.
    bool add(std::string_view text);
    int count() const { return static_cast<int>(items_.size()); }
    int capacity() const { return static_cast<int>(items_.capacity()); }
    const ListWord& at(int index) const { return *items_[static_cast<std::size_t>(index)]; }

  private:
    std::vector<std::unique_ptr<ListWord>> items_;
};

struct PickListColours {
    std::int16_t bevelLight = 15; // the sunken bevel's bottom and right edges
    std::int16_t bevelDark = 10;  // its top and left edges
    std::int16_t item = 1;        // item text, and the selection bar while the list is selected
    std::int16_t selectedItem = 15;
    std::int16_t typedPrefix = 11;
};

class PickList : public kvl::View {
  public:
    // items: not owned; bar: the scroll bar kept in step with the first
    // visible row, not owned, may be null.
    PickList(kvl::Point origin, kvl::Point dimensions, std::uint16_t background,
             const PickListColours& listColours, ListWordArray* items, int visibleRows,
             kvl::ScrollBar* bar);

    void setState(std::uint16_t mask, bool enable, bool draw) override;
    void handleEvent(kvl::Event& event) override;
    void draw() override;

    // The list's own operations, after View's.
    // A new list: selected and top go back to 0.
    virtual void attach(ListWordArray* list);
    // Reads the number of items and gives the bar its range.
    virtual void updateCount();
    // Shows the list from item `row` on (the bar moved).
    virtual void scrollTo(int row);
    // Highlights item `index`, scrolling it into view, and announces it.
    virtual void selectItem(int index);

    // The typed prefix; its room is the list's width in characters less 4.
    const std::string& typedPrefix() const { return prefix_; }
    int prefixCapacity() const { return prefixCapacity_; }

    kvl::ScrollBar* scrollBar;
    std::int16_t selected = 0;
    std::int16_t rows;
    std::int16_t count = 0;
    std::int16_t top = 0;
    std::uint16_t justFocused = 0;
    std::uint16_t showSelection = 1;
    ListWordArray* items;
    PickListColours colours;

  private:
    int rowHeight() const;
    // The highest top that shows no blank rows below the last item.
    int lastTop() const;
    void setTop(int row);
    // The rows only, each composed off screen: no flicker.
    void drawRows();
    void drawRow(int row);
    void announce(std::uint16_t command);
    bool handleKey(std::uint16_t keyCode);
    void moveSelection(int index);
    void typeCharacter(char c);
    void pressAt(kvl::Point where);

    std::string prefix_;
    int prefixCapacity_;
};

} // namespace survey
