// The window's full-screen mode. Where a window manager runs, SDL's desktop full-screen mode asks it
// to cover the display with the window. A bare X server (a virtual display with no window manager)
// has nobody to honour that: SDL takes the window for full screen while the X window keeps its size,
// and a frame drawn for the display's size is cut to the window's corner. There the window itself is
// moved and sized to cover its display instead, and put back where it was when full screen ends.
#pragma once

struct SDL_Window;

namespace dh::desktop {

class FullScreen {
public:
    // Switches `window` to full screen or back; asking for the mode it is in does nothing.
    void Set(SDL_Window* window, bool on);

    // Whether a window manager looks after the window's display: on X, one that announces itself
    // on the root window; any other window system has one.
    static bool WindowManaged(SDL_Window* window);

private:
    bool on_ = false;
    bool covered_ = false;  // full screen by covering the display ourselves
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;  // the window before that
};

}  // namespace dh::desktop
