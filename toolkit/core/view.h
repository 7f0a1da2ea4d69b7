// The root of the toolkit's classes: a rectangle of the screen relative to
// its owner, with state and option words, a clip rectangle and a class name,
// the geometry rules for moving and resizing, and the drawing protocol.
#pragma once

#include "toolkit/core/event.h"
#include "toolkit/core/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

class Group;

// State bits.
namespace sf {
inline constexpr std::uint16_t visible = 0x0001;
inline constexpr std::uint16_t selected = 0x0002;
inline constexpr std::uint16_t disabled = 0x0004;
inline constexpr std::uint16_t dragging = 0x0008;
inline constexpr std::uint16_t focused = 0x0010;
inline constexpr std::uint16_t exposed = 0x0020; // set from the application down; nothing tests it
inline constexpr std::uint16_t active = 0x0040;
inline constexpr std::uint16_t modal = 0x0080;
inline constexpr std::uint16_t zoomed = 0x0100;
inline constexpr std::uint16_t keyDrag = 0x0200;
} // namespace sf

// Option bits.
namespace of {
inline constexpr std::uint16_t selectable = 0x0001;
inline constexpr std::uint16_t firstClick = 0x0002;
inline constexpr std::uint16_t topSelect = 0x0004;
inline constexpr std::uint16_t preProcess = 0x0008;
inline constexpr std::uint16_t postProcess = 0x0010;
inline constexpr std::uint16_t isDefault = 0x0020;
inline constexpr std::uint16_t centerX = 0x0100;
inline constexpr std::uint16_t centerY = 0x0200;
} // namespace of

// Drag modes.
namespace dm {
inline constexpr std::uint16_t move = 1;
inline constexpr std::uint16_t resize = 2;
} // namespace dm

// How a view follows a change (dw, dh) of its owner's size: nonzero grow
// flags grow it by that much, nonzero move flags move it.
struct GrowMode {
    std::uint16_t growWidth = 0, growHeight = 0, moveX = 0, moveY = 0;
};

class View {
  public:
    // dimensions: the width and height; the view keeps them minus 1 as its
    // size.
    View(Point origin, Point dimensions, std::uint16_t color);
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The virtual operations, in their fixed order (0 to 51).
    virtual void getEvent(Event& event);
    virtual void getEventOfKind(Event& event, std::uint16_t what);
    virtual Point minSize();
    virtual int lineHeight();
    virtual bool valid(std::uint16_t command);
    virtual void setName(std::string_view text);
    virtual bool handlesEnter();
    virtual std::uint16_t getHintContext();
    virtual void calcClip();
    virtual void clipToScreen();
    virtual void makeFirst();
    virtual Point maxOrigin();
    virtual Point minOrigin();
    virtual int itemCount();
    virtual void itemActionA(int first);
    virtual void itemActionB(int first);
    virtual void dragView(Event& event, std::uint16_t mode);
    virtual Rect getExtent();
    virtual Rect getBounds();
    virtual void hide();
    virtual void show();
    virtual void shutDown();
    virtual Point makeGlobal(Point p);
    virtual Point ownerOffset(Point p);
    virtual Point makeLocal(Point p);
    virtual std::uint16_t execute();
    virtual void clearEvent(Event& event);
    virtual void putEvent(const Event& event);
    virtual void select();
    virtual void handleEvent(Event& event);
    virtual Point maxSize();
    virtual void draw();
    virtual void drawView();
    virtual void applyClip();
    virtual View* topView();
    virtual void userMoveTo(int x, int y);
    virtual void userMoveBy(int dx, int dy);
    virtual void moveBy(int dx, int dy);
    virtual void growBy(int dw, int dh);
    virtual void userGrowBy(int dw, int dh);
    virtual void moveTo(int x, int y);
    virtual void userSetSize(int w, int h);
    // w, h in the stored form: the last coordinates inside the view.
    virtual void setSize(int w, int h);
    virtual void setState(std::uint16_t mask, bool enable, bool draw);
    virtual View* nextView();
    virtual View* prevView();
    virtual void disableCommand(std::uint16_t command);
    virtual void enableCommand(std::uint16_t command);
    virtual bool commandEnabled(std::uint16_t command);
    virtual bool containsPoint(Point p);
    virtual bool mouseInView(const Event& event);
    virtual ~View();

    // The view's top-left corner on the screen.
    Point globalOrigin() { return makeGlobal({0, 0}); }

    Point origin;
    Point size;              // width - 1, height - 1
    Point sizeMargin;        // setSize keeps size within the owner's size minus this
    std::uint16_t color = 0; // fill colour
    View* next = nullptr;    // toward the top of the owner's stacking order
    View* prev = nullptr;
    Group* owner = nullptr;
    std::uint16_t state = 0;
    std::uint16_t options = 0;
    Rect clip;        // visible part, screen coordinates
    std::string name; // class name
    std::uint16_t hintContext = 0;
    GrowMode growMode;
    // Added to what a mouse drag does; move alone (without resize) also keeps
    // the keyboard drag from resizing.
    std::uint16_t dragMode = 0;
    std::uint16_t eventMask = ev::command | ev::mouse | ev::reserved | ev::broadcast;

  private:
    void dragByMouse(Event& event, std::uint16_t mode);
    void dragByKeyboard(std::uint16_t mode);
};

// Hides, shuts down and deletes a view; null is ignored.
void destroyView(View* view);

} // namespace kvl
