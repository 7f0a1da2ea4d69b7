// A word-wrapping multi-line text field: a fixed buffer laid out in lines at
// spaces and carriage returns, a blinking cursor in insert or overwrite
// shape, and passages between marker characters shown highlighted.
#pragma once

#include "toolkit/core/view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct EditorColours {
    std::uint16_t text = 0;
    std::uint16_t highlight = 0; // between marker characters
    std::uint16_t spare = 0;     // carried along, not drawn with
    std::uint16_t cursor = 0;
};

class Editor : public View {
  public:
    // The state bit the editor sets whenever the user changes the text.
    static constexpr std::uint16_t edited = 0x1000;
    static constexpr char carriageReturn = 0x0D;

    // fontHeight 0: the standard font. blinkTicks: clock ticks between blinks.
    Editor(Point origin, Point dimensions, std::uint16_t color, const EditorColours& editorColours,
           int maxLines, int maxLength, char markerChar, int fontHeight, int blinkTicks);
    ~Editor() override;

    // Replaces the text (at most maxLength characters) and lays it out again;
    // false when it does not fit the lines. Draws nothing.
    bool setText(std::string_view source);
    // The text; returns its length.
    int getText(std::string& target) const;
    // Appends line i's characters to targets[i] (growing the list as needed);
    // returns the number of lines.
    int getLines(std::vector<std::string>& targets) const;
    // Moves the cursor to a column of a displayed line.
    void setCursor(int column, int line);
    int textLength() const;

    bool valid(std::uint16_t command) override;
    bool handlesEnter() override;
    void setState(std::uint16_t mask, bool enable, bool draw) override;
    void handleEvent(Event& event) override;
    void draw() override;

    // The editor's own operations, after View's.
    virtual void drawLine(int line);
    virtual void showCursor();
    virtual void hideCursor();
    // cursorLine and cursorColumn from cursorOffset.
    virtual void cursorFromOffset();
    // Characters per line.
    virtual int columns();
    // Lays the text out from the line before the cursor's on; false (the line
    // tables untouched) when it needs more lines than there are.
    virtual bool reflow();

    std::unique_ptr<char[]> text; // maxLength + 1 bytes; null when it could not be had
    std::uint16_t maxLength = 0;
    std::unique_ptr<std::int16_t[]> lineStart;
    std::unique_ptr<std::int16_t[]> lineLength;
    std::uint16_t maxLines = 0;
    std::uint16_t textColor = 0, highlightColor = 0, spareColor = 0, cursorColor = 0;
    std::uint16_t fontHeight = 0;
    std::unique_ptr<std::int16_t[]> lineChanged;
    std::int16_t cursorColumn = 0, cursorLine = 0, cursorOffset = 0;
    std::uint16_t cursorShown = 0;
    std::uint16_t insertMode = 1;
    std::uint16_t blinkTicks = 0;
    std::uint32_t nextBlink = 0;
    char markerChar = 0;
    std::int16_t lastLine = 0;

  protected:
    // The height of the font the editor draws in.
    int drawingFont() const;
    // Toggles the cursor when its time has come.
    void blink();
    // Draws every line from 0 to lastLine, the cursor off until the next blink.
    void drawLines();

  private:
    bool layout(int fromLine);
    bool handleKey(const Event& event);
    bool typeChar(char c);
    bool deleteAt(int offset);
    void removeRange(int from, int to);
    void flipCursor();
    int lineOf(int offset) const;
    int offsetAt(int line, int column) const;
    void markLine(int line);
};

} // namespace kvl
