// The toolkit's side of announcements: a program that has a narrator
// (toolkit/services/narrator.h) puts it here, and the core tells it when the
// views have settled, offers it the keys it reads with, and says when a view
// goes. Nothing is told while nobody listens (pc::announcing).
#pragma once

#include <cstdint>

namespace kvl {

class View;

class Narration {
  public:
    virtual ~Narration() = default;
    // The event queue is empty: the views are as the user sees them.
    virtual void settled() = 0;
    // A key before anything else sees it; true when the narrator took it.
    virtual bool takeKey(std::uint16_t keyCode) = 0;
    // The view is going; nothing may point at it any more.
    virtual void forget(const View* view) = 0;
};

// The program's narrator while one is installed, else null.
Narration* narration();
void setNarration(Narration* narration);

} // namespace kvl
