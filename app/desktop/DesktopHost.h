// The desktop host: a resizable SDL2 window with an OpenGL 3.3 core context, running a Program
// frame by frame with the real frame time — events, the game's frame, the 3D view, the pages, the
// overlays, sound — until the window closes or the game asks to quit.
//
// With a screenshot file it renders a set number of frames with a fixed frame step of 1/60 s,
// writes the last one as a PNG and prints what the frames cost.
//
// The simulated services show in the window: their full-screen ads (which the player ends), the
// device's toasts and the addresses the game opened, the game's notifications in the tray, and the
// game service's sign-in dialog and screens. The window follows the game's full-screen switch. A scenario played in the window steps the game
// itself; the host draws each frame it steps (DrawFrame) with the same drawing as its own loop.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/gl/FrameStats.h"

namespace dh {
class Program;
}

namespace dh::desktop {

class SessionRecorder;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullScreen = false;
    bool windowed = false;  // the window never follows the game's own switch to full screen
    int msaa = -1;  // samples per pixel; 0 turns multisampling off; below 0: 4, or 0 on a software renderer
    std::filesystem::path soundsDir;
    std::filesystem::path fontsDir;  // the bundled display font and its licence
    std::filesystem::path screenshot;  // empty: play until quit
    int frames = 30;                   // frames to render before the screenshot
    int endAfterFrames = 0;            // with no screenshot: the window closes after this many (0: never)
    // Records the session the window plays (null: none); "report a problem" copies its recording.
    SessionRecorder* recorder = nullptr;
    std::filesystem::path reportsDir;  // where problem reports go
};

class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Whether the environment names a display to open a window on.
    static bool DisplayNamed();

    // Opens the window, the GL context, the renderers and the sound. False, with the reason, when
    // there is no display or no OpenGL 3.3.
    bool Open(std::string& error);
    // Plays until the player quits, the game asks to, or the screenshot is written. The exit status:
    // 0, or 1 when the screenshot could not be written.
    int Run(Program& program);
    // Draws the frame someone else just stepped (a scenario's), and takes in the window's events:
    // the player may look, toggle full screen and the frame-rate display, and close the window, but
    // the game hears none of it and the ads end by themselves. False when the player closed the
    // window.
    bool DrawFrame(Program& program);

    // ---- for measuring (the desktop benchmark) -------------------------------------------------
    // What the last frame drawn cost the renderer: draw calls and triangles.
    FrameStats lastFrameStats() const;
    // The last frame drawn again `frames` times, each pass waiting for the GPU: milliseconds a
    // frame by pass (the shadow map, the sky, the 3D items by their top-level object, the pages).
    struct PassCost {
        std::string pass;
        double milliseconds;
        double processorMilliseconds;  // of all the process's threads (the software renderer's too)
        long long triangles;  // a frame's, where the pass counts them (the 3D items)
    };
    std::vector<PassCost> PassMilliseconds(Program& program, int frames);
    // The floor under a frame: its 3D triangles drawn `frames` times by a minimal loop (see
    // FloorRenderer), each frame shown; seconds a frame, and the triangles drawn. The triangles are
    // taken from the last frame drawn, or (with `again` false) kept from the last call.
    std::pair<double, long long> FloorSeconds(int frames, bool again = true);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dh::desktop
