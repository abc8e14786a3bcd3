// Something the host draws over the game's pages: the frame-rate display, and the screens of the
// simulated outside services (an interstitial, a rewarded video, a toast, an opened address) when
// they show. An overlay that takes the pointer keeps clicks and taps from reaching the game beneath
// it; one that takes the keys keeps the keyboard's and the pad's buttons from it as well.
#pragma once

namespace dh {
class Runtime;
}

namespace dh::desktop {

class OverlayLayout;

class Overlay {
public:
    // Where this frame's boxes may go without covering a control (set by the list it is added to).
    OverlayLayout* layout = nullptr;

    virtual ~Overlay() = default;
    // Draws this frame with Dear ImGui, over a window of width × height pixels.
    virtual void Draw(Runtime* rt, int width, int height) = 0;
    virtual bool TakesPointer() const { return false; }
    virtual bool TakesKeys() const { return false; }
    // The Back key (Escape, the pad's B or Back) while this overlay takes the keys. True when it
    // used it.
    virtual bool Back() { return false; }
    // A finished overlay is dropped from the list after its frame.
    virtual bool Done() const { return false; }
};

}  // namespace dh::desktop
