// The application shell: the command lists and the Application class that consumes the event queue,
// converts hot keys, keeps the disabled commands and runs the main loop.
#pragma once

#include "toolkit/core/globals.h"
#include "toolkit/core/group.h"

#include <cstdint>
#include <forward_list>

namespace kvl {

// The status line as the application sees it: the application's idle pass
// hands it the context of the focused view. The status-line control derives
// from it; showHelpContext is its first operation after View's.
class StatusLineBase : public View {
  public:
    using View::View;
    virtual void showHelpContext(std::uint16_t context) = 0;
};

// Key code to command entries; the newest entry comes first.
class CommandList {
  public:
    struct Entry {
        std::uint16_t keyCode = 0;
        std::uint16_t command = 0;
    };
    void put(std::uint16_t keyCode, std::uint16_t command);
    bool removeCommand(std::uint16_t command); // the first entry with it
    bool removeKey(std::uint16_t keyCode);
    bool hasCommand(std::uint16_t command) const;
    const std::forward_list<Entry>& entries() const { return entries_; }

  private:
    template <typename Match> bool removeFirst(Match match);
    std::forward_list<Entry> entries_;
};

class Application : public Group {
  public:
    static constexpr std::uint16_t quitResult = 236;

    Application();
    ~Application() override;

    void getEvent(Event& event) override;
    void getEventOfKind(Event& event, std::uint16_t what) override;
    void putEvent(const Event& event) override;
    bool valid(std::uint16_t command) override;
    void handleEvent(Event& event) override;
    void draw() override;
    void disableCommand(std::uint16_t command) override;
    void enableCommand(std::uint16_t command) override;
    bool commandEnabled(std::uint16_t command) override;

    // The application's own operations (64 to 67).
    virtual void idle();
    virtual const char* getHint(std::uint16_t context); // never null
    virtual void beep();
    virtual const char* titleHint() = 0;

    CommandList hotKeys;
    CommandList disabledCommands; // key codes 0

  private:
    void convertHotKey(Event& event);
    bool takenByNarration(const Event& event);
    bool closeEndsTracking(Event& event);
    void idleAndWait();
    void noticeCloseRequest();
};

} // namespace kvl
