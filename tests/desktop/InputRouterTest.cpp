// The window's events as the game hears them: the desktop only translates them into the input
// state (the mouse as the first touch with the pointer axes while held, keys and a controller's
// buttons by name, Escape as Back), and the pages' event step makes the presses, so a click on a
// button presses it once, only over the button it went down on, and a key presses its shortcut.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/desktop/input/InputRouter.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"

namespace dh {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kWindowW = 1280, kWindowH = 720;  // two thirds of the canvas each way

// Canvas (1920×1080, y up) to the window's pixels (y down).
int WinX(float canvasX) { return static_cast<int>(canvasX * kWindowW / kCanvasSize.x); }
int WinY(float canvasY) { return static_cast<int>((kCanvasSize.y - canvasY) * kWindowH / kCanvasSize.y); }

Button& PutButton(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = {offset.x, offset.y, 0};
    o->AddComponent<Image>().size = size;
    Button& b = o->AddComponent<Button>();
    b.size = size;
    return b;
}

// Play: 400 × 200 at the canvas centre (760 … 1160, 440 … 640). CameraBtn: 200 × 100 at the top right.
void BuildPage() {
    GameObject* page = GameObject::Create("Page");
    PutButton("Play", page, {0, 0}, {400, 200});
    PutButton("CameraBtn", page, {800, 400}, {200, 100});
}

class InputRouterTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{{{"Menu", BuildPage}}}};
    ui::EventSystem events{rt};
    desktop::InputRouter router;
    int playClicks = 0, cameraClicks = 0;

    void SetUp() override {
        ASSERT_TRUE(rt.LoadSceneNow("Menu"));
        events.AddShortcut("c", "CameraBtn");
        button("Play").AddListener([this] { ++playClicks; });
        button("CameraBtn").AddListener([this] { ++cameraClicks; });
    }
    static Button& button(const char* name) {
        GameObject* o = GameObject::Find(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) throw std::runtime_error(std::string("the page has no button ") + name);
        return *b;
    }

    void Send(SDL_Event e) { router.Handle(e, &rt, kWindowW, kWindowH, true); }
    void Mouse(Uint32 type, Vec2 canvas) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = WinX(canvas.x);
            e.motion.y = WinY(canvas.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = WinX(canvas.x);
            e.button.y = WinY(canvas.y);
        }
        Send(e);
    }
    void Key(SDL_Keycode key, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        Send(e);
    }
    void Frame() {
        router.BeforeFrame(&rt);
        rt.Frame(kStep);
    }
};

TEST_F(InputRouterTest, WindowPixelsMapOntoTheCanvasFromTheBottomLeft) {
    Vec2 centre = desktop::InputRouter::ToCanvas(640, 360, kWindowW, kWindowH);
    EXPECT_FLOAT_EQ(centre.x, 960);
    EXPECT_FLOAT_EQ(centre.y, 540);
    Vec2 topLeft = desktop::InputRouter::ToCanvas(0, 0, kWindowW, kWindowH);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1080);
    // A window of another shape holds the canvas whole, scaled alike both ways and centred: a
    // 1280 × 1024 window shows it 1280 × 720 with bars of 152 pixels above and below.
    const struct {
        float x, y, canvasX, canvasY;
    } tall[] = {
        {640, 512, 960, 540},   // the middle
        {0, 152, 0, 1080},      // the canvas's top left corner
        {1280, 872, 1920, 0},   // its bottom right
        {640, 40, 960, 1248},   // in the bar above: off the canvas
    };
    for (const auto& c : tall) {
        const Vec2 p = desktop::InputRouter::ToCanvas(c.x, c.y, 1280, 1024);
        EXPECT_FLOAT_EQ(p.x, c.canvasX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.canvasY) << c.x << "," << c.y;
    }
}

TEST_F(InputRouterTest, AClickPressesTheButtonOnceInTheFrameOnlyOverTheButtonItWentDownOn) {
    Mouse(SDL_MOUSEBUTTONDOWN, {900, 540});
    EXPECT_FALSE(button("Play").pressed());  // nothing happens between frames
    Frame();
    EXPECT_TRUE(button("Play").pressed());
    Mouse(SDL_MOUSEBUTTONUP, {910, 545});
    Frame();
    EXPECT_FALSE(button("Play").pressed());
    EXPECT_EQ(playClicks, 1);

    Mouse(SDL_MOUSEBUTTONDOWN, {900, 540});
    Frame();
    Mouse(SDL_MOUSEMOTION, {300, 300});  // dragged off before letting go
    Mouse(SDL_MOUSEBUTTONUP, {300, 300});
    Frame();
    EXPECT_EQ(playClicks, 1);
}

TEST_F(InputRouterTest, TheMouseIsTheFirstTouchAndMovesThePointerAxesWhileHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, {300, 300});
    Frame();
    Input& in = rt.input();
    EXPECT_TRUE(in.primaryPointerHeld());
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);

    Mouse(SDL_MOUSEMOTION, {360, 270});  // 60 right, 30 down on the canvas
    Frame();
    EXPECT_NEAR(in.GetAxis("Mouse X"), 6.0f, 0.2f);
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -3.0f, 0.2f);
    EXPECT_NEAR(in.pointerPosition().x, 360, 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);

    Frame();  // held still: the axes read nothing
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);

    Mouse(SDL_MOUSEBUTTONUP, {360, 270});
    Mouse(SDL_MOUSEMOTION, {600, 600});  // moving with the button up is no drag
    Frame();
    EXPECT_FALSE(in.primaryPointerHeld());
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputRouterTest, KeysBecomeKeyStateAndPressTheirShortcutsWhileTheButtonIsThere) {
    Input& in = rt.input();
    Key(SDLK_c);
    Frame();
    EXPECT_EQ(cameraClicks, 1);
    EXPECT_TRUE(in.GetKeyDown("c"));
    EXPECT_EQ(in.lastDevice(), InputDevice::Keyboard);
    Key(SDLK_c, false);
    Key(SDLK_LEFT);
    Frame();
    EXPECT_FALSE(in.GetKey("c"));
    EXPECT_TRUE(in.GetKey("left"));
    GameObject::Find("CameraBtn")->SetActive(false);
    Key(SDLK_c);
    Frame();
    EXPECT_EQ(cameraClicks, 1);

    // A window that loses the focus never hears the keys let go: they are let go of at once.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    Frame();
    EXPECT_FALSE(in.GetKey("left"));

    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(in.backKeyDown());
    Frame();
    EXPECT_FALSE(in.backKeyDown());

    Mouse(SDL_MOUSEBUTTONDOWN, {300, 300});
    Frame();
    EXPECT_EQ(in.lastDevice(), InputDevice::Pointer);
}

// The pause key pauses, resumes on the pause page, and does nothing behind any other page.
TEST_F(InputRouterTest, ThePauseKeyReachesOnlyWhatAClickCouldReach) {
    events.AddShortcut("p", "PauseBtn");
    events.AddShortcut("p", "ResumeBtn");
    Button* resume = nullptr;
    auto page = [&](const char* name, const char* button) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Image>().size = kCanvasSize;
        o->AddComponent<PageLayer>();
        Button& b = PutButton(button, o, {0, 0}, {300, 100});
        if (!resume) resume = &b;
        o->SetActive(false);
        return o;
    };
    PutButton("PauseBtn", nullptr, {800, 300}, {100, 100});
    GameObject* pause = page("PausePopup", "ResumeBtn");
    GameObject* fail = page("LevelFailPopup", "RetryBtn");
    int pauses = 0, resumes = 0;
    button("PauseBtn").AddListener([&] {
        ++pauses;
        pause->SetActive(true);
    });
    resume->AddListener([&] {
        ++resumes;
        pause->SetActive(false);
    });
    auto tapP = [&] {
        Key(SDLK_p);
        Frame();
        Key(SDLK_p, false);
        Frame();
    };
    tapP();
    EXPECT_EQ(pauses, 1);
    tapP();
    EXPECT_EQ(resumes, 1) << "on the pause page the key resumes";
    EXPECT_EQ(pauses, 1) << "one press a key";
    fail->SetActive(true);
    tapP();
    tapP();
    EXPECT_EQ(pauses, 1) << "behind the fail page the key does nothing";
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(pause->activeSelf());
}

TEST_F(InputRouterTest, AMouseButtonAnOverlayHoldsIsNoFingerInTheGame) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = WinX(900);
    e.button.y = WinY(540);
    router.Handle(e, &rt, kWindowW, kWindowH, false);
    Frame();
    EXPECT_EQ(rt.input().touchCount(), 0);
    EXPECT_FALSE(button("Play").pressed());
}

}  // namespace
}  // namespace dh
