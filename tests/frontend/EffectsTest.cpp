// The motion effects on a small page of their own: the held button, the pulse, the slide-in, the
// fade and the shaped button's hit test, with the game running and paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "frontend/AlphaButtonClickMask.h"
#include "frontend/ButtonAnimation.h"
#include "frontend/FadeEffectHandler.h"
#include "frontend/MoveEffectHandler.h"
#include "frontend/PingPongEffect.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/Widget.h"

namespace dh::test {
namespace {

// Drives real effect components through whole frames of a one-scene runtime and compares the
// scale, position, alpha or raycast result with values worked out by hand. A test hands `Page` a
// builder that creates the objects, keeps raw pointers to them, then steps time with `Frames` or
// `Seconds` and reads the state back. Those pointers are good only until the next `Page`, which
// replaces the runtime. `Page` therefore comes first, and time scale changes come after it, once
// the first frame has run. Error lines gather in `errors_` for the whole test, across pages.
constexpr double kStep = 1.0 / 60;

class EffectsTest : public ::testing::Test {
  protected:
    // The sink captures `this`, so it must not outlive the fixture; `TearDown` puts the former one
    // back.
    void SetUp() override {
        previous_ = SetLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors_.emplace_back(m);
        });
    }
    void TearDown() override {
        // The runtime goes first, while the sink is still installed, so an error logged during its
        // destruction still has a live `errors_` to land in.
        rt_.reset();
        SetLogSink(previous_);
    }
    // A page built by `build`, loaded, with its first frame run.
    void Page(std::function<void()> build) {
        // Destroys the old runtime before the new one is built. The assignment below alone would
        // construct the second while the first still lived.
        rt_.reset();
        RuntimeConfig config;
        config.scenes = {{"Effects", std::move(build)}};
        rt_ = std::make_unique<Runtime>(std::move(config));
        // A failed ASSERT here returns from `Page` only; the calling test carries on with whatever
        // its builder managed to set.
        ASSERT_TRUE(rt_->LoadSceneNow("Effects"));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Frame(kStep);
    }
    // Rounds to the nearest whole frame, so a product that lands just under an integer does not
    // lose one: 1.4 s is 84 frames, 0.15 s is 9.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

    // An object with a picture, `at` in its parent's rectangle.
    static Image& Picture(const char* name, GameObject* parent, Vec3 at, Vec2 size = {200, 100}) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().localPosition = at;
        Image& image = o->AddComponent<Image>();
        image.Widget::size = size;
        return image;
    }
    static GameObject* Widget(const char* name, GameObject* parent, Vec3 at, Vec2 size = {200, 100}) {
        return &Picture(name, parent, at, size).gameObject();
    }

    std::unique_ptr<Runtime> rt_;
    std::vector<std::string> errors_;
    LogSink previous_;
};

// Runs the same expectations at time scale 1 and 0, which shows that the press animation does not
// follow the scaled game time.
TEST_F(EffectsTest, AHeldButtonShrinksAndComesBackAtOnceEvenWhilePaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        GameObject* button = nullptr;
        Page([&] {
            button = Widget("Btn", nullptr, {0, 0, 0});
            button->AddComponent<Button>();
            // Linear easing stays strictly between its two ends part way through, which the pair
            // of bounds on `partWay` relies on.
            button->AddComponent<ButtonAnimation>().effectType = Ease::Linear;
        });
        Time::SetTimeScale(timeScale);
        ui::PointerDown(*button);
        Frames(3);
        const float partWay = button->transform().localScale.x;
        EXPECT_LT(partWay, 1.0f);
        EXPECT_GT(partWay, 0.9f);
        // Three frames have run, so these six make 0.15 s held, enough for the shrink to have
        // reached 0.9 exactly. Only x and y shrink; z stays 1.
        Seconds(0.1);
        EXPECT_FLOAT_EQ(button->transform().localScale.x, 0.9f);
        EXPECT_FLOAT_EQ(button->transform().localScale.y, 0.9f);
        EXPECT_FLOAT_EQ(button->transform().localScale.z, 1.0f);
        ui::PointerUp(*button);
        // A single frame is enough because the release snaps back instead of easing.
        Frames(1);
        EXPECT_FLOAT_EQ(button->transform().localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(button->transform().localScale.y, 1.0f);

        // A button whose page closes while it is held comes back full size.
        ui::PointerDown(*button);
        // Held until fully shrunk and then hidden without a `PointerUp`, so the full size has to
        // come from the hiding or showing itself.
        Seconds(0.2);
        button->SetActive(false);
        button->SetActive(true);
        Frames(1);
        EXPECT_FLOAT_EQ(button->transform().localScale.x, 1.0f);
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(EffectsTest, APulseBeatsBetweenNearly90AndNearly100PercentAndHoldsWhilePaused) {
    GameObject* pulse = nullptr;
    GameObject* page = nullptr;
    Page([&] {
        page = Widget("Page", nullptr, {0, 0, 0});
        pulse = Widget("Play", page, {0, 0, 0});
        pulse->AddComponent<PingPongEffect>();
    });
    Seconds(1.4);  // two beats to settle
    // Both start outside the range of the pulse, so the first sample replaces them.
    float lo = 2, hi = 0;
    // Samples every frame of 1.4 s, two beats of 0.7 s. The bounds leave a hundredth at each end,
    // because a frame need not fall exactly on a turning point.
    for (int i = 0; i < 84; ++i) {  // two more beats
        Frames(1);
        lo = std::min(lo, pulse->transform().localScale.x);
        hi = std::max(hi, pulse->transform().localScale.x);
    }
    EXPECT_GE(lo, 0.9f);
    EXPECT_LT(lo, 0.91f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_LE(hi, 1.0f);

    Time::SetTimeScale(0);
    const float still = pulse->transform().localScale.x;
    Seconds(1);
    EXPECT_FLOAT_EQ(pulse->transform().localScale.x, still);
    Time::SetTimeScale(1);

    // Hidden with its page, it waits quietly and beats again when shown.
    page->SetActive(false);
    Seconds(2);
    page->SetActive(true);
    // Read before any frame runs. The 0.4 s that follow are not a whole number of 0.7 s beats, so
    // a running pulse is not simply back where it began.
    const float shown = pulse->transform().localScale.x;
    Seconds(0.4);
    EXPECT_NE(pulse->transform().localScale.x, shown);
    // The streamed message is evaluated only when the check fails, so `front()` is not called on
    // an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(EffectsTest, APanelSlidesInFromItsSideEachTimeItIsShown) {
    const struct {
        eMOVE_MODE mode;
        int axis;     // 0 x, 1 y
        // The world value is used as a local one. The holder stands at (100, 50) and the panel at
        // its origin, so Up starts at local y 50 + 1000 = 1050 and slides to local 0.
        float start;  // local value on that axis at the start: the world value ± 1000
    } cases[] = {{eMOVE_MODE::Up, 1, 50 + 1000.0f},
                 {eMOVE_MODE::Down, 1, 50 - 1000.0f},
                 {eMOVE_MODE::Left, 0, 100 - 1000.0f},
                 {eMOVE_MODE::Right, 0, 100 + 1000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* panel = nullptr;
        Page([&] {
            GameObject* holder = Widget("Holder", nullptr, {100, 50, 0});
            panel = Widget("Panel", holder, {0, 0, 0});
            auto& move = panel->AddComponent<MoveEffectHandler>();
            move._moveMode = c.mode;
            move.moveTime = 0.5f;
            move.moveDelay = 0.2f;
            // Hidden while the page is built, so the first `SetActive(true)` below is its first
            // showing.
            panel->SetActive(false);
        });
        auto along = [&] {
            const Vec3 p = panel->transform().localPosition;
            return c.axis == 0 ? p.x : p.y;
        };
        auto across = [&] {
            const Vec3 p = panel->transform().localPosition;
            return c.axis == 0 ? p.y : p.x;
        };
        for (int showing = 0; showing < 2; ++showing) {
            panel->SetActive(true);
            // No frame has run since the panel was shown: the start position must be in place at
            // once, or the panel would flash at home.
            EXPECT_FLOAT_EQ(along(), c.start);
            EXPECT_FLOAT_EQ(across(), 0);
            Seconds(0.15);  // the delay
            EXPECT_FLOAT_EQ(along(), c.start);
            // In-out back: a pull-back away from home first, an overshoot past it at the end.
            float furthest = 0, beyond = 0;
            // With the 9 frames already run, 40 more make 49, past the 42 that delay and slide
            // take (0.2 + 0.5 s). Dividing by `c.start` cancels its sign, so one pair of bounds
            // serves all four directions.
            for (int i = 0; i < 40; ++i) {
                Frames(1);
                const float v = along() / c.start;  // 1 at the start, 0 at home
                furthest = std::max(furthest, v);
                beyond = std::min(beyond, v);
                if (showing == 1 && i == 15) break;  // cut short: the next showing starts afresh
            }
            if (showing == 0) {
                EXPECT_GT(furthest, 1.0f);
                EXPECT_LT(beyond, 0.0f);
                EXPECT_FLOAT_EQ(along(), 0);
            }
            panel->SetActive(false);
        }
        // Paused, the slide waits where it starts.
        Time::SetTimeScale(0);
        // The previous showing was cut off about 0.2 s into its slide, so this also checks that a
        // half-finished slide leaves nothing behind.
        panel->SetActive(true);
        Seconds(1);
        EXPECT_FLOAT_EQ(along(), c.start);
        // Back to normal speed before the next case builds its page.
        Time::SetTimeScale(1);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(EffectsTest, APictureFadesLinearlyEachTimeItIsShown) {
    const struct {
        eFADE_MODE mode;
        float amount;
        float from;
    } cases[] = {{eFADE_MODE::FadeIn, 1, 0}, {eFADE_MODE::fadeOut, 0, 1}, {eFADE_MODE::FadeIn, 0.6f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        GameObject* picture = nullptr;
        Image* shown = nullptr;
        Page([&] {
            shown = &Picture("Picture", nullptr, {0, 0, 0});
            // Alpha 0.3 matches neither starting value, so the check right after showing proves
            // that the fade sets its own start.
            shown->color = {0.2f, 0.4f, 0.6f, 0.3f};
            picture = &shown->gameObject();
            auto& fade = picture->AddComponent<FadeEffectHandler>();
            fade._fademode = c.mode;
            fade.fadeAmount = c.amount;
            fade.fadeTime = 1;
            fade.fadeDelay = 0.5f;
            picture->SetActive(false);
        });
        ASSERT_NE(shown, nullptr);
        Image& image = *shown;
        for (int showing = 0; showing < 2; ++showing) {
            picture->SetActive(true);
            EXPECT_FLOAT_EQ(image.color.a, c.from);
            Seconds(0.5);
            // The delay has just run out. The fade moves at most 1/60 per frame, so 0.02 allows
            // for one frame of it.
            EXPECT_NEAR(image.color.a, c.from, 0.02f);
            for (float share : {0.25f, 0.5f, 0.75f}) {
                Seconds(0.25);
                // For amount 0.6 at share 0.5 the expected alpha is 0.3; the tolerance covers
                // about two frames.
                EXPECT_NEAR(image.color.a, c.from + (c.amount - c.from) * share, 0.04f) << share;
            }
            // Brings the total to 1.55 s, just past the 1.5 s of delay and fade, so the end value
            // is exact.
            Seconds(0.3);
            EXPECT_FLOAT_EQ(image.color.a, c.amount);
            EXPECT_FLOAT_EQ(image.color.r, 0.2f);
            EXPECT_FLOAT_EQ(image.color.b, 0.6f);
            picture->SetActive(false);
        }
        Time::SetTimeScale(0);
        picture->SetActive(true);
        // Longer than delay and fade together, so a fade that ignored the pause would have
        // finished.
        Seconds(2);
        EXPECT_FLOAT_EQ(image.color.a, c.from);
        Time::SetTimeScale(1);
    }
}

std::shared_ptr<const Texture> Uniform(std::uint8_t alpha, bool readable = true) {
    auto t = std::make_shared<Texture>();
    t->name = "Uniform";
    t->width = t->height = 4;
    t->rgba().assign(4 * 4 * 4, 255);
    // Four bytes per pixel with alpha last, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < t->rgba().size(); i += 4) t->rgba()[i] = alpha;
    t->readable = readable;
    return t;
}

TEST_F(EffectsTest, AShapedButtonTakesPressesOnlyWhereItsPictureIsOpaque) {
    const Vec2 centre{kCanvasSize.x / 2, kCanvasSize.y / 2};
    GameObject *under = nullptr, *round = nullptr;
    auto build = [&](std::shared_ptr<const Texture> texture) {
        // The texture is captured by value because the builder runs after this call has returned;
        // `under` and `round` are written through references.
        return [&, texture] {
            // Larger than the button and beneath it, so a press that the button lets through lands
            // here instead of on nothing.
            under = Widget("Under", nullptr, {0, 0, 0}, {600, 600});
            Image& picture = Picture("Round", nullptr, {0, 0, 0}, {300, 300});
            picture.texture = texture;
            round = &picture.gameObject();
            round->AddComponent<Button>();
            round->AddComponent<AlphaButtonClickMask>();
        };
    };
    // A disc: the centre is opaque, the corners of its rectangle are clear.
    Page(build(TextureGen::FromFunction(
        64, 64,
        [](float u, float v) {
            return Color{1, 1, 1, std::hypot(u - 0.5f, v - 0.5f) < 0.45f ? 1.0f : 0.0f};
        },
        "Disc")));
    EXPECT_EQ(ui::Raycast(centre), round);
    // Offset 140 of 300 is 0.467 on each axis, inside the rectangle but 0.66 from the centre,
    // beyond the disc's 0.45. Offset 100 on one axis is 0.33, inside the disc.
    EXPECT_EQ(ui::Raycast(centre + Vec2{140, 140}), under);
    EXPECT_EQ(ui::Raycast(centre + Vec2{100, 0}), round);

    // Alpha 0.1 or less lets the press through; a little more takes it.
    Page(build(Uniform(25)));  // 0.098
    EXPECT_EQ(ui::Raycast(centre), under);
    Page(build(Uniform(26)));  // 0.102
    EXPECT_EQ(ui::Raycast(centre), round);
    EXPECT_TRUE(errors_.empty());

    // A picture that cannot be read: said once, and the whole rectangle takes presses.
    Page(build(Uniform(0, false)));
    // The alpha is 0 throughout, so a hit shows that the picture is not consulted at all.
    EXPECT_EQ(ui::Raycast(centre + Vec2{140, 140}), round);
    // The list was empty before this page, so both errors belong to it. The count is asserted
    // first because the next line indexes the second entry.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_EQ(errors_[1], "This script need an Image with a readbale Texture2D to work.");
}

}  // namespace
}  // namespace dh::test
