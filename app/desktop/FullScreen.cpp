// Full screen with and without a window manager.
#include "app/desktop/FullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if DH_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace dh::desktop {

bool FullScreen::WindowManaged(SDL_Window* window) {
#if DH_HAS_X11
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know which layout the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    // A failed query also counts as managed, which leaves Set on SDL's own full-screen mode.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager of today names its own check window on the root; no atom, no manager.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // Success alone proves nothing: a missing property also returns it, with type None and count
    // 0.
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

void FullScreen::Set(SDL_Window* window, bool on) {
    if (on == on_ || !window) return;
    on_ = on;
    if (on && !WindowManaged(window)) {
        // Position and size are saved before the window is touched, since leaving full screen
        // restores from them.
        SDL_GetWindowPosition(window, &x_, &y_);
        SDL_GetWindowSize(window, &w_, &h_);
        SDL_Rect bounds{};
        // If the bounds can't be read, covered_ stays false and SDL's mode is used, both now and
        // on the way back.
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
            covered_ = true;
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            return;
        }
    }
    // covered_ decides, not a new WindowManaged call, so leaving undoes the method used to enter
    // even if a manager has started since.
    if (!on && covered_) {
        covered_ = false;
        SDL_SetWindowSize(window, w_, h_);
        SDL_SetWindowPosition(window, x_, y_);
        SDL_SetWindowBordered(window, SDL_TRUE);
        return;
    }
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace dh::desktop
