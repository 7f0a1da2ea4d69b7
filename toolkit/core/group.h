// A view that owns other views: their list is also their stacking order; it
// remembers the current child, routes events to its children, draws them,
// passes state changes on, resizes them with itself and runs a modal loop.
#pragma once

#include "toolkit/core/view.h"

#include <functional>

namespace kvl {

enum class SelectMode { normal = 0, enter = 1, leave = 2 };

class Group : public View {
  public:
    // Routing phases of the event being delivered (`phase`).
    static constexpr std::uint16_t kPreProcess = 0, kFocused = 1, kPostProcess = 2;

    Group(Point origin, Point dimensions, std::uint16_t color);
    ~Group() override;

    Point minSize() override;
    bool valid(std::uint16_t command) override;
    std::uint16_t getHintContext() override;
    int itemCount() override;
    void itemActionA(int first) override;
    void itemActionB(int first) override;
    void shutDown() override;
    std::uint16_t execute() override;
    void handleEvent(Event& event) override;
    void draw() override;
    void drawView() override;
    void setSize(int w, int h) override;
    void setState(std::uint16_t mask, bool enable, bool draw) override;

    // The group's own operations, continuing the order (52 to 63).
    virtual void insert(View* view);
    virtual void remove(View* view);
    virtual void drawSubViews(View* from, View* to);
    virtual void focusView(View* view, bool enable);
    virtual void setCurrent(View* view, SelectMode mode);
    virtual void resetCurrent();
    virtual void selectNext(bool forwards);
    virtual View* firstMatch(std::uint16_t stateMask, std::uint16_t optionsMask);
    // Children from the top (last) down; an action must not remove the child
    // it is handed.
    virtual View* firstThat(const std::function<bool(View&)>& test);
    virtual void forEach(const std::function<void(View&)>& action);
    virtual std::uint16_t execView(View* view);
    virtual void setSelectedState(View* view, bool enable);

    View* current = nullptr; // selected child
    View* first = nullptr;   // bottom of the stacking order
    View* last = nullptr;    // top
    std::uint16_t phase = kFocused;
    std::uint16_t endState = 0; // nonzero ends execute

  private:
    friend class View;
    void unlink(View* view);
    void deliver(View* child, Event& event);
    void drawDragOutline();
};

} // namespace kvl
