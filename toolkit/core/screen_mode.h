// The video mode as the toolkit sets it: the mode change with the input
// hooks taken out and put back around it, the screen's measures it leaves
// in the globals, and the start-up mode given back at the end.
#pragma once

namespace kvl {

// Sets a video mode (-1 keeps the mode and only measures it), with the input
// hooks taken out and put back around a real change.
void setVideoMode(int mode, int fontHeight);

// Remembers the video mode in force when made and measures it; restores that
// mode when destroyed. A program makes one after its machine, before the
// first setVideoMode.
class ScreenMode {
  public:
    ScreenMode();
    ~ScreenMode();
    ScreenMode(const ScreenMode&) = delete;
    ScreenMode& operator=(const ScreenMode&) = delete;
    int startMode() const { return startMode_; }

  private:
    int startMode_;
};

// Sets the VGA's Enable Set/Reset register for all four planes, as drawing
// expects it after every mode change and every pointer hide.
void writeEnableSetReset();

} // namespace kvl
