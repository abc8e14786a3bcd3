// The window, the loop and the order of a desktop frame:
//   events → the frame's input (pointer axes) → Program::Frame → the services' news →
//   3D view → pages → overlays → sound → (screenshot) → swap
// A scenario's frame is the same after Program::Frame, which the runner does.
#include "app/desktop/DesktopHost.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/SettingKeys.h"
#include "app/desktop/FullScreen.h"
#include "app/desktop/NetworkState.h"
#include "app/desktop/PageRenderer.h"
#include "app/desktop/SessionRecorder.h"
#include "app/desktop/audio/SoundPlayer.h"
#include "app/desktop/gl/SceneRenderer.h"
#include "app/desktop/gl/FloorRenderer.h"
#include "app/desktop/gl/Screenshot.h"
#include "app/desktop/gl/TextureCache.h"
#include "app/desktop/input/InputRouter.h"
#include "app/desktop/overlays/AdOverlay.h"
#include "app/desktop/overlays/GameServicesOverlay.h"
#include "app/desktop/overlays/InspectorOverlay.h"
#include "app/desktop/overlays/NotificationBannerOverlay.h"
#include "app/desktop/overlays/OverlayList.h"
#include "app/desktop/overlays/SaveWarningOverlay.h"
#include "app/desktop/overlays/StatsOverlay.h"
#include "app/desktop/overlays/ToastOverlay.h"
#include "app/desktop/overlays/UrlOverlay.h"
#include "app/desktop/overlays/WebViewOverlay.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "platform/sdk/sim/SimPush.h"
#include "platform/sdk/sim/SimWebView.h"
#include "platform/settings/Settings.h"
#include "platform/ui/EventSystem.h"

namespace dh::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Latin letters, punctuation such as dashes and the ellipsis, arrows and stars: what the pages use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0x2605, 0x2606, 0x20AC, 0x20AC, 0};

// The large rasterisations carry only the basic Latin letters (titles and numbers), which keeps
// the font atlas small.
const ImWchar kLargeGlyphRanges[] = {0x0020, 0x007E, 0};

// The pages' display font, as bundled beside the program, then as the font package installs it; a
// plain bold sans serif where neither is there.
const char* const kDisplayFont = "LeagueSpartan-Bold.otf";
const char* const kFontFiles[] = {
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};
// Sizes the page font is rasterised at, in pixels; the overlays use the second.
constexpr float kPageFontSizes[] = {32, 48, 80, 144};


}  // namespace

struct DesktopHost::Impl {
    DesktopOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    ImFont* pageFont = nullptr;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<SceneRenderer> scene;
    DrawList drawList;  // this frame's, its storage kept for the next
    std::unique_ptr<PageRenderer> pages;
    SoundPlayer sound;
    OverlayList overlays;
    StatsOverlay* stats = nullptr;
    AdOverlay* ads = nullptr;
    ToastOverlay* toasts = nullptr;
    UrlOverlay* urls = nullptr;
    SaveWarningOverlay* saveWarning = nullptr;
    GameServicesOverlay* gameServices = nullptr;
    NotificationBannerOverlay* banners = nullptr;
    WebViewOverlay* webView = nullptr;
    InspectorOverlay* inspector = nullptr;
    std::unique_ptr<InputRouter> input;
    Program* program = nullptr;  // the program being drawn, within Run or DrawFrame only
    Connection clicks;           // the program's clicks play the click sound
    bool fullScreenApplied = false;
    FullScreen fullScreen;  // how the window covers the display
    bool inBackground = false;  // the window lost the focus or was minimised
    // The game's own full-screen switch as last followed, and for which run.
    const Runtime* fullScreenRun = nullptr;
    bool gameFullScreen = false;
    bool windowedSaid = false;
    int samples = 0;  // multisampling in use
    FrameStats lastStats;
    PassTimes* times = nullptr;  // set while the passes are timed
    std::unique_ptr<FloorRenderer> floor;  // the benchmark's floor, kept between its turns
    long drawn = 0;  // frames drawn
    Clock::time_point lastDrawStart{}, lastDrawEnd{};  // DrawFrame's last call and return

    ~Impl() {
        // SDL's parts go before SDL itself, the GL objects before their context.
        sound.Close();
        input.reset();
        pages.reset();
        floor.reset();
        scene.reset();
        textures.reset();
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void ApplyFullScreen(bool on) {
        if (on == fullScreenApplied) return;
        fullScreen.Set(window, on);
        fullScreenApplied = on;
    }

    Runtime* runtime() const { return program ? program->runtime() : nullptr; }

    // The window follows the game's switch when it changes, unless the command line keeps a window.
    void FollowFullScreen(Runtime* rt) {
        if (!rt) return;
        if (rt != fullScreenRun) {
            fullScreenRun = rt;
            gameFullScreen = rt->fullScreen;
            return;
        }
        if (rt->fullScreen == gameFullScreen) return;
        gameFullScreen = rt->fullScreen;
        if (!options.windowed) {
            ApplyFullScreen(gameFullScreen);
            Log("Desktop: full screen ", gameFullScreen ? "on" : "off", ", as the game switched it");
        } else if (!windowedSaid) {
            Log("Desktop: the game switched full-screen mode; --windowed keeps the window (F11 toggles it)");
            windowedSaid = true;
        }
    }

    void Attach(Program* p) {
        if (p != program) {
            clicks = {};
            if (p)
                clicks = p->clicked().Connect([this](GameObject&) {
                    Runtime* rt = runtime();
                    sound.PlayClick(rt ? rt->masterVolume : 1.0f);
                });
        }
        program = p;
        ads->Attach(p ? &p->services() : nullptr);
        gameServices->Attach(p ? &p->services().gameServices() : nullptr);
        banners->Attach(p ? &p->services().push() : nullptr);
        webView->Attach(p ? &p->services().webView() : nullptr);
        if (p) p->services().device().SetHostFeed(true);
    }

    bool PumpEvents(bool gameInput);
    void FollowServices();
    // "Report a problem": the session's recording and log copied side by side into a folder of
    // their own, which a panel names.
    void ReportProblem();
    void Render(double wallSeconds, FrameStats& stats, int& pixW, int& pixH);
};

// The window's events. The game hears the player only with `gameInput`, and not through the keys
// or the pointer an overlay takes. False when the player closed the window.
bool DesktopHost::Impl::PumpEvents(bool gameInput) {
    Runtime* rt = runtime();
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            const auto w = e.window.event;
            if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED) inBackground = true;
            if (w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED) inBackground = false;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const auto key = e.key.keysym.sym;
            if (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                // The window at once, and the game's own switch when it hears the player (a scenario's
                // game is left alone).
                ApplyFullScreen(!fullScreenApplied);
                if (rt && gameInput) {
                    rt->fullScreen = gameFullScreen = fullScreenApplied;
                    fullScreenRun = rt;
                    if (options.recorder)
                        options.recorder->Line(std::string("host fullscreen ") + (fullScreenApplied ? "on" : "off"));
                }
                continue;
            }
            if (key == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {  // as closing the window
                open = false;
                continue;
            }
            if (key == SDLK_F9) {
                ReportProblem();
                continue;
            }
            if (key == SDLK_F3) {
                stats->visible = !stats->visible;
                continue;
            }
            if (key == SDLK_F4) {
                inspector->visible = !inspector->visible;
                continue;
            }
        }
        // An overlay that takes the keys hears the Back key; the game hears none of them.
        const bool keyPress = e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN;
        if (keyPress && overlays.TakesKeys()) {
            const bool back = e.type == SDL_KEYDOWN
                                  ? !e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                                  : e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                                        e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
            if (back) overlays.Back();
            continue;
        }
        input->Handle(e, gameInput ? rt : nullptr, winW, winH, !overlays.TakesPointer());
    }
    return open;
}

// What the services put in front of the player since the last frame: toasts for the toast line,
// addresses for their panels (and the browser, when the settings say so); and whether the store
// has failed to save the player's progress.
void DesktopHost::Impl::FollowServices() {
    if (!program) return;
    saveWarning->Follow(program->store());
    for (auto& shown : program->services().device().TakeHostFeed()) {
        if (shown.kind == sdk::sim::SimDevice::Shown::Toast) {
            toasts->Add(std::move(shown.text));
            continue;
        }
        if (shown.kind == sdk::sim::SimDevice::Shown::ProblemReport) {
            ReportProblem();
            continue;
        }
        std::string note;
        if (!Settings::Current().GetBool(settings::kDesktopOpenUrlsInBrowser.key, false))
            note = "Not opened: the browser is off in the settings ([desktop] open_urls_in_browser).";
        else if (SDL_OpenURL(shown.text.c_str()) == 0)
            note = "Handed to the system's browser.";
        else
            note = std::string("The browser could not open it: ") + SDL_GetError();
        urls->Add(std::move(shown.text), std::move(note));
    }
}

void DesktopHost::Impl::ReportProblem() {
    if (!options.recorder) {
        urls->Add("No recording of this session", "A scenario played in the window is not recorded; its script is the report.");
        return;
    }
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "report-%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = options.reportsDir / name;
    std::string error;
    if (options.recorder->CopyTo(folder, error)) {
        Log("Desktop: the problem report is in ", folder.string());
        urls->Add(folder.string(), "The problem report: this session's recording, the saved game it began with and "
                                   "its log. It replays with dinohaul --headless --scenario FILE.");
    } else {
        Log("Desktop: the problem report could not be made: ", error);
        urls->Add("The problem report could not be made", error);
    }
}

// Draws the frame as the game left it: the 3D view, then the pages and overlays over it; then the
// sound. Not yet swapped, so a screenshot can read it.
void DesktopHost::Impl::Render(double wallSeconds, FrameStats& frameStats, int& pixW, int& pixH) {
    Runtime* rt = runtime();
    FollowServices();
    int winW = 0, winH = 0;
    SDL_GL_GetDrawableSize(window, &pixW, &pixH);
    SDL_GetWindowSize(window, &winW, &winH);
    if (rt) {
        DrawListOptions view;
        view.width = pixW;
        view.height = pixH;
        view.shadowMapSize = SceneRenderer::kShadowMapSize;
        BuildDrawList(*rt, view, drawList);
        scene->Render(drawList, pixW, pixH, frameStats);
    } else {
        glViewport(0, 0, pixW, pixH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (times) glFinish();
    const auto pagesStart = Clock::now();
    const double pagesProcessor = times ? PassTimes::ProcessorSeconds() : 0;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (rt) {
        const GameObject* hovered = nullptr;
        int mx = 0, my = 0;
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_FOCUS) && !overlays.TakesPointer()) {
            SDL_GetMouseState(&mx, &my);
            hovered = ui::EventSystem::PointerTarget(InputRouter::ToCanvas(static_cast<float>(mx), static_cast<float>(my), winW, winH));
        }
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        pages->Draw(*rt, *ImGui::GetBackgroundDrawList(), static_cast<int>(size.x), static_cast<int>(size.y), hovered);
    }
    stats->Record(wallSeconds, lastStats);
    overlays.Draw(rt, winW, winH);
    ImGui::Render();
    ImDrawData* draw = ImGui::GetDrawData();
    for (int i = 0; i < draw->CmdListsCount; ++i) {
        frameStats.drawCalls += draw->CmdLists[i]->CmdBuffer.Size;
        frameStats.triangles += draw->CmdLists[i]->IdxBuffer.Size / 3;
    }
    ImGui_ImplOpenGL3_RenderDrawData(draw);
    if (times) {
        glFinish();
        times->Add("pages and overlays", std::chrono::duration<double>(Clock::now() - pagesStart).count(),
                   PassTimes::ProcessorSeconds() - pagesProcessor);
    }
    lastStats = frameStats;

    // Sound: the sources as the frame left them (the truck's engine among them), faded out while a
    // full-screen ad covers the game (paused behind it as on a phone) and while the window is in the
    // background, and back in after.
    const bool adUp = program && program->services().FullScreenUp();
    sound.SetHeard(!adUp && !inBackground);
    sound.Update(rt);

    if (++drawn % 600 == 0) {
        scene->Purge();
        textures->Purge();
    }
}

FrameStats DesktopHost::lastFrameStats() const { return impl_->lastStats; }

std::vector<DesktopHost::PassCost> DesktopHost::PassMilliseconds(Program& program, int frames) {
    Impl& d = *impl_;
    d.Attach(&program);
    PassTimes times;
    d.times = &times;
    d.scene->TimePasses(&times);
    for (int i = 0; i < frames; ++i) {
        FrameStats stats;
        int pixW = 0, pixH = 0;
        d.Render(0, stats, pixW, pixH);
        SDL_GL_SwapWindow(d.window);
    }
    d.scene->TimePasses(nullptr);
    d.times = nullptr;
    std::vector<PassCost> out;
    const int n = std::max(1, frames);
    for (const PassTimes::Pass& p : times.passes) out.push_back({p.name, p.seconds * 1e3 / n, p.processorSeconds * 1e3 / n, p.triangles / n});
    return out;
}

std::pair<double, long long> DesktopHost::FloorSeconds(int frames, bool again) {
    Impl& d = *impl_;
    if (!d.floor || again) {
        d.floor = std::make_unique<FloorRenderer>();
        std::string error;
        if (!d.floor->Build(d.drawList, error)) {
            Log("Desktop: the floor's shader does not build: ", error);
            d.floor.reset();
            return {0, 0};
        }
    }
    FloorRenderer& floor = *d.floor;
    int pixW = 0, pixH = 0;
    SDL_GL_GetDrawableSize(d.window, &pixW, &pixH);
    floor.Draw(pixW, pixH);  // the upload goes with the first
    glFinish();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        floor.Draw(pixW, pixH);
        SDL_GL_SwapWindow(d.window);
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds / std::max(1, frames), floor.triangles()};
}

DesktopHost::DesktopHost(DesktopOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

DesktopHost::~DesktopHost() = default;

bool DesktopHost::DisplayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

bool DesktopHost::Open(std::string& error) {
    Impl& d = *impl_;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the window system: ") + SDL_GetError();
        return false;
    }
    // Multisampling smooths edges for little on a graphics card, but costs a software renderer a
    // third of its frame: "auto" (below 0) asks for 4 samples and drops them on a software renderer.
    const bool autoSamples = d.options.msaa < 0;
    auto makeWindow = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        d.window = SDL_CreateWindow("DinoHaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, d.options.width,
                                    d.options.height, flags);
        if (!d.window) return false;
        d.gl = SDL_GL_CreateContext(d.window);
        if (d.gl) return true;
        SDL_DestroyWindow(d.window);
        d.window = nullptr;
        return false;
    };
    int samples = autoSamples ? 4 : d.options.msaa;
    if (!makeWindow(samples) && samples > 0) makeWindow(samples = 0);  // no multisampled visual: go on without
    if (!d.window || !d.gl) {
        error = std::string("cannot open a window with an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(d.window, d.gl);
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = rendererName ? rendererName : "";
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("Software") != std::string::npos;
    if (autoSamples && software && samples > 0) {
        SDL_GL_DeleteContext(d.gl);
        SDL_DestroyWindow(d.window);
        d.gl = nullptr;
        d.window = nullptr;
        if (!makeWindow(samples = 0)) {
            error = std::string("cannot open a window with an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
    }
    d.samples = samples;
    SDL_GL_MakeCurrent(d.window, d.gl);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    SDL_GL_SetSwapInterval(d.options.vsync ? 1 : 0);
    if (d.samples > 0) glEnable(GL_MULTISAMPLE);

    d.textures = std::make_unique<TextureCache>();
    d.scene = std::make_unique<SceneRenderer>(*d.textures);
    if (!d.scene->Init(error)) {
        error = "the renderer did not start: " + error;
        return false;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved
    io.Fonts->AddFontDefault();
    std::vector<std::string> candidates;
    if (!d.options.fontsDir.empty()) candidates.push_back((d.options.fontsDir / kDisplayFont).string());
    candidates.insert(candidates.end(), std::begin(kFontFiles), std::end(kFontFiles));
    std::vector<ImFont*> pageFonts;
    for (const std::string& file : candidates) {
        SDL_RWops* f = SDL_RWFromFile(file.c_str(), "rb");
        if (!f) continue;
        SDL_RWclose(f);
        for (float size : kPageFontSizes) {
            ImFontConfig config;
            config.OversampleH = size > 60 ? 1 : 2;  // big glyphs need no sub-pixel help
            ImFont* font = io.Fonts->AddFontFromFileTTF(file.c_str(), size, &config,
                                                         size > 60 ? kLargeGlyphRanges : kGlyphRanges);
            if (font) pageFonts.push_back(font);
        }
        if (!pageFonts.empty()) {
            Log("Desktop: the pages' font is ", file);
            break;
        }
    }
    if (pageFonts.empty()) {
        Log("Desktop: no display font found; the pages use the built-in font");
        pageFonts.push_back(io.Fonts->Fonts[0]);
    }
    d.pageFont = pageFonts.size() > 1 ? pageFonts[1] : pageFonts[0];
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(d.window, d.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    d.imgui = true;
    d.pages = std::make_unique<PageRenderer>(*d.textures, std::move(pageFonts));

    // Drawn in this order: the service's ads over the web-view plug-in's page, the toasts, address
    // panels, the unsaved-progress warning, the notification banners and the game service's dialog
    // and screens; the inspector and the numbers on top.
    auto webView = std::make_unique<WebViewOverlay>(d.pageFont);
    d.webView = webView.get();
    d.overlays.Add(std::move(webView));
    auto toasts = std::make_unique<ToastOverlay>(d.pageFont);
    d.toasts = toasts.get();
    d.overlays.Add(std::move(toasts));
    auto urls = std::make_unique<UrlOverlay>(d.pageFont);
    d.urls = urls.get();
    d.overlays.Add(std::move(urls));
    auto saveWarning = std::make_unique<SaveWarningOverlay>(d.pageFont);
    d.saveWarning = saveWarning.get();
    d.overlays.Add(std::move(saveWarning));
    auto banners = std::make_unique<NotificationBannerOverlay>(d.pageFont);
    d.banners = banners.get();
    d.overlays.Add(std::move(banners));
    auto gameServices = std::make_unique<GameServicesOverlay>(d.pageFont);
    d.gameServices = gameServices.get();
    d.overlays.Add(std::move(gameServices));
    auto ads = std::make_unique<AdOverlay>(d.pageFont);
    d.ads = ads.get();
    d.overlays.Add(std::move(ads));
    auto inspector = std::make_unique<InspectorOverlay>();
    d.inspector = inspector.get();
    d.overlays.Add(std::move(inspector));
    auto stats = std::make_unique<StatsOverlay>();
    d.stats = stats.get();
    d.overlays.Add(std::move(stats));
    d.input = std::make_unique<InputRouter>();
    d.sound.Open(d.options.soundsDir);
    if (d.options.fullScreen) d.ApplyFullScreen(true);
    Log("Desktop: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", OpenGL ",
        reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", ", d.samples, " samples per pixel");
    return true;
}

int DesktopHost::Run(Program& program) {
    Impl& d = *impl_;
    d.Attach(&program);
    const bool screenshot = !d.options.screenshot.empty();
    const int framesWanted = std::max(1, d.options.frames);
    SessionRecorder* recorder = d.options.recorder;
    if (recorder) recorder->Attach(&program);
    if (Runtime* rt = d.runtime(); rt && (d.options.fullScreen || d.fullScreenApplied)) {
        rt->fullScreen = true;
        if (recorder) recorder->Line("host fullscreen on");
    }
    // A player ends the ads, and watches a video for longer than a script waits for one.
    sdk::sim::SimServices& services = program.services();
    sdk::sim::SimTiming timing = services.timing();
    timing.videoSeconds = Settings::Current().GetSeconds(settings::kDesktopVideoSeconds);
    services.SetTiming(timing);
    services.SetEnding(sdk::sim::AdEnding::ByHost);
    if (recorder) {
        char seconds[32];
        auto res = std::to_chars(seconds, seconds + sizeof seconds, timing.videoSeconds);
        recorder->Line("hosted " + std::string(seconds, res.ptr));
    }

    // The game's device reports the desktop's own network, looked at again every few seconds.
    auto lookedAtNetwork = Clock::time_point{};
    int frame = 0;
    auto last = Clock::now();
    std::vector<double> frameTimes, gameTimes;
    FrameStats stats;
    int status = 0;
    while (d.PumpEvents(true)) {
        Runtime* rt = d.runtime();
        // The game's frame, with the real frame time (a fixed one for a repeatable screenshot).
        const auto now = Clock::now();
        const double wall = std::chrono::duration<double>(now - last).count();
        last = now;
        if (now - lookedAtNetwork > std::chrono::seconds(5)) {
            lookedAtNetwork = now;
            services.device().SetReachability(SystemReachability());
        }
        d.input->BeforeFrame(rt);
        const auto gameStart = Clock::now();
        // A frame of no time at all is none; a stall counts as a quarter of a second at most.
        const double step = screenshot ? 1.0 / 60.0 : std::clamp(wall, 1e-6, 0.25);
        if (recorder) recorder->Frame(step);
        program.Frame(step);
        const double gameSeconds = std::chrono::duration<double>(Clock::now() - gameStart).count();
        rt = d.runtime();
        if (rt && rt->quitRequested) break;
        d.FollowFullScreen(rt);

        stats.Reset();
        stats.gameSeconds = gameSeconds;
        int pixW = 0, pixH = 0;
        d.Render(wall, stats, pixW, pixH);

        ++frame;
        if (frame > 1) {
            frameTimes.push_back(wall);
            gameTimes.push_back(gameSeconds);
        }
        if (!screenshot && d.options.endAfterFrames > 0 && frame >= d.options.endAfterFrames) break;
        if (screenshot && frame >= framesWanted) {
            std::string error;
            if (!WriteScreenshot(d.options.screenshot, pixW, pixH, error)) {
                std::fprintf(stderr, "dinohaul: %s\n", error.c_str());
                status = 1;
            }
            // What the frames cost, the first ones (uploads) left out when there are enough.
            std::size_t skip = frameTimes.size() > 10 ? 5 : 0;
            double sum = 0, game = 0;
            for (std::size_t i = skip; i < frameTimes.size(); ++i) {
                sum += frameTimes[i];
                game += gameTimes[i];
            }
            const std::size_t n = frameTimes.size() - skip;
            const double mean = n ? sum / static_cast<double>(n) : 0;
            const double meanGame = n ? game / static_cast<double>(n) : 0;
            std::printf(
                "# screenshot %s: %dx%d, %d frames, %.2f ms a frame (%.1f fps; the game's frame %.2f ms), "
                "%d draw calls, %lld triangles\n",
                d.options.screenshot.string().c_str(), pixW, pixH, frame, mean * 1000, mean > 0 ? 1 / mean : 0.0,
                meanGame * 1000, stats.drawCalls, static_cast<long long>(stats.triangles));
            std::fflush(stdout);
            break;
        }
        SDL_GL_SwapWindow(d.window);
    }
    d.sound.Update(nullptr);
    services.device().SetHostFeed(false);
    if (recorder) recorder->Attach(nullptr);
    d.Attach(nullptr);
    return status;
}

bool DesktopHost::DrawFrame(Program& program) {
    Impl& d = *impl_;
    d.Attach(&program);
    const auto now = Clock::now();
    // A frame runs from one drawing's start to the next; the runner's frame fills the gap between
    // one drawing's end and the next one's start.
    const bool first = d.lastDrawStart == Clock::time_point{};
    const double wall = first ? 0.0 : std::chrono::duration<double>(now - d.lastDrawStart).count();
    const double game = first ? 0.0 : std::chrono::duration<double>(now - d.lastDrawEnd).count();
    d.lastDrawStart = now;
    const bool open = d.PumpEvents(false);
    if (open) {
        d.FollowFullScreen(d.runtime());
        FrameStats stats;
        stats.gameSeconds = game;
        int pixW = 0, pixH = 0;
        d.Render(wall, stats, pixW, pixH);
        SDL_GL_SwapWindow(d.window);
    }
    d.Attach(nullptr);
    d.lastDrawEnd = Clock::now();
    return open;
}

}  // namespace dh::desktop
