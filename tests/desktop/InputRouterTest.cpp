// The window's pointer and keys as the game hears them: a click on a button is a press (down, up,
// click, exactly once, only over the button it went down on, never on a greyed-out one), a label
// inside a button presses the button, a scroll bar follows a drag, the mouse is the first touch and drives the pointer axes,
// keys press their named buttons and the Back key, and idle keys leave the truck's controls alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/desktop/input/InputRouter.h"
#include "game/DriveInput.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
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

// Play: 400 × 200 at the canvas centre (760 … 1160, 440 … 640), with a caption label inside it.
// CameraBtn: 200 × 100 at the top right.
void BuildPage() {
    GameObject* page = GameObject::Create("Page");
    Button& play = PutButton("Play", page, {0, 0}, {400, 200});
    GameObject* caption = GameObject::Create("Caption", &play.gameObject());
    Text& t = caption->AddComponent<Text>();
    t.size = {300, 80};
    t.text = "PLAY";
    PutButton("CameraBtn", page, {800, 400}, {200, 100});
    // Bar: 1000 × 40 below the centre (x 460 … 1460), its handle a fifth of it.
    GameObject* bar = GameObject::Create("Bar", page);
    bar->transform().localPosition = {0, -400, 0};
    Scrollbar& s = bar->AddComponent<Scrollbar>();
    s.Widget::size = {1000, 40};
    s.size = 0.2f;
}

class InputRouterTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{{{"Menu", BuildPage}}}};
    int hostPresses = 0;
    desktop::InputRouter router{[this] { ++hostPresses; }};
    int playClicks = 0, cameraClicks = 0;

    void SetUp() override {
        ASSERT_TRUE(rt.LoadSceneNow("Menu"));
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
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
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
}

TEST_F(InputRouterTest, AClickOnAButtonPressesItOnceWithThePressedLookInBetween) {
    Mouse(SDL_MOUSEBUTTONDOWN, {900, 540});
    EXPECT_TRUE(button("Play").pressed());
    EXPECT_EQ(playClicks, 0);  // the click comes with the release
    Mouse(SDL_MOUSEBUTTONUP, {910, 545});
    EXPECT_FALSE(button("Play").pressed());
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(hostPresses, 1);
}

TEST_F(InputRouterTest, AClickOnALabelInsideAButtonPressesTheButton) {
    GameObject* caption = button("Play").gameObject().FindChild("Caption");
    ASSERT_NE(caption, nullptr);
    Text* label = caption->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    label->raycastTarget = true;
    Mouse(SDL_MOUSEBUTTONDOWN, {960, 540});
    Mouse(SDL_MOUSEBUTTONUP, {960, 540});
    EXPECT_EQ(playClicks, 1);
}

TEST_F(InputRouterTest, NoPressWhenReleasedElsewhereOrWhenTheButtonIsGreyedOut) {
    Mouse(SDL_MOUSEBUTTONDOWN, {900, 540});
    Mouse(SDL_MOUSEBUTTONUP, {300, 300});  // dragged off before letting go
    EXPECT_EQ(playClicks, 0);
    EXPECT_FALSE(button("Play").pressed());

    button("Play").interactable = false;
    Mouse(SDL_MOUSEBUTTONDOWN, {900, 540});
    EXPECT_FALSE(button("Play").pressed());
    Mouse(SDL_MOUSEBUTTONUP, {900, 540});
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(hostPresses, 0);
}

TEST_F(InputRouterTest, DraggingAScrollBarsHandleSetsItsValueAlongTheBar) {
    GameObject* barObject = GameObject::Find("Bar");
    ASSERT_NE(barObject, nullptr);
    Scrollbar* found = barObject->GetComponent<Scrollbar>();
    ASSERT_NE(found, nullptr);
    Scrollbar& bar = *found;
    // The handle's centre runs from 100 px in to 100 px short of the far end (a 200 px handle).
    Mouse(SDL_MOUSEBUTTONDOWN, {460 + 100, 140});
    EXPECT_NEAR(bar.value(), 0.0f, 0.01f);
    Mouse(SDL_MOUSEMOTION, {960, 140});
    EXPECT_NEAR(bar.value(), 0.5f, 0.01f);
    Mouse(SDL_MOUSEMOTION, {1700, 140});  // past the end: held at 1
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    Mouse(SDL_MOUSEBUTTONUP, {1700, 140});
    Mouse(SDL_MOUSEMOTION, {600, 140});  // released: moving no longer drags
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

TEST_F(InputRouterTest, TheMouseIsTheFirstTouchAndMovesThePointerAxesWhileHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, {300, 300});
    Frame();
    Input& in = rt.input();
    EXPECT_TRUE(in.primaryPointerHeld());
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 0);

    Mouse(SDL_MOUSEMOTION, {360, 270});  // 60 right, 30 down on the canvas
    Frame();
    EXPECT_NEAR(in.GetAxis("Mouse X"), 6.0f, 0.2f);
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -3.0f, 0.2f);
    EXPECT_NEAR(in.pointerPosition().x, 360, 1);

    Frame();  // held still: the axes read nothing
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);

    Mouse(SDL_MOUSEBUTTONUP, {360, 270});
    Mouse(SDL_MOUSEMOTION, {600, 600});  // moving with the button up is no drag
    Frame();
    EXPECT_FALSE(in.primaryPointerHeld());
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);
}

TEST_F(InputRouterTest, KeysPressTheirNamedButtonsOnlyWhileActiveAndEscapeIsBack) {
    Key(SDLK_c);
    EXPECT_EQ(cameraClicks, 1);
    EXPECT_EQ(hostPresses, 1);
    GameObject::Find("CameraBtn")->SetActive(false);
    Key(SDLK_c);
    EXPECT_EQ(cameraClicks, 1);

    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(rt.input().backKeyDown());
    Frame();
    EXPECT_FALSE(rt.input().backKeyDown());
}

// The pause key pauses, resumes on the pause page, and does nothing behind any other page.
TEST_F(InputRouterTest, ThePauseKeyReachesOnlyWhatAClickCouldReach) {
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
    Key(SDLK_p);
    EXPECT_EQ(pauses, 1);
    Key(SDLK_p);
    EXPECT_EQ(resumes, 1) << "on the pause page the key resumes";
    fail->SetActive(true);
    Key(SDLK_p);
    Key(SDLK_p);
    EXPECT_EQ(pauses, 1) << "behind the fail page the key does nothing";
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(pause->activeSelf());
}

TEST_F(InputRouterTest, IdleKeysLeaveTheTrucksControlsToTheOnScreenPedals) {
    DriveInput::Set(0.5f, 0, -0.25f);  // as a pedal or a script's `drive` sets them
    Frame();
    Frame();
    EXPECT_EQ(DriveInput::throttle.get(), 0.5f);
    EXPECT_EQ(DriveInput::steer.get(), -0.25f);
}

}  // namespace
}  // namespace dh
