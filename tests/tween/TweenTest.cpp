// Tweens in running frames: where objects start, pass and land, delays, time scale, replacing and
// stopping, objects that go away mid-tween, callbacks that act on tweens, and misuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"
#include "tests/tween/TweenTestSupport.h"

// Counts allocations, to show that running tweens allocate nothing frame after frame.
namespace {
// Drives a Runtime by hand in steps of 1/60 s and checks what tweens do to transforms and
// callbacks at known moments. The fixture gives each test its own Runtime; a test creates objects,
// starts tweens on them and runs frames to let time pass. Linear easing keeps the expected
// midpoints plain arithmetic, and several waits carry one extra step because the summed steps may
// fall just short of a tween's length. This counter is raised by the replaced global operator new
// and read by the last test, which compares a frame with tweens to one without.
std::atomic<long> g_allocations{0};
}
// Out of line, so the compiler does not pair an inlined free() with a new expression it can see.
[[gnu::noinline]] void* operator new(std::size_t n) {
    // Counts calls, not bytes, and freeing does not lower it, so a temporary made and dropped
    // within one frame still shows.
    ++g_allocations;
    // malloc(0) may return null, which would look like running out of memory, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both the plain and the sized form have to give them back with
// free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace dh {
namespace {

using test::kStep;
using test::RunFor;
using ::testing::HasSubstr;
using ::testing::SizeIs;

class TweenTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{}};

    // An object at local `local` under a parent at x = 1000, so world and local positions differ.
    GameObject& Placed(const char* name, Vec3 local) {
        GameObject* parent = GameObject::Create(std::string(name) + "Parent");
        // Only x is offset, so y and z read the same in local and world coordinates and tests can
        // check them on localPosition either way.
        parent->transform().localPosition = {1000, 0, 0};
        GameObject* o = GameObject::Create(name, parent);
        o->transform().localPosition = local;
        return *o;
    }
};

TEST_F(TweenTest, MoveFromStartsAtTheGivenPlaceAndLandsExactlyWhereTheObjectWas) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "world");
        GameObject& o = Placed(local ? "Local" : "World", {100, 50, 7});
        const Vec3 home = o.transform().position();  // (1100, 50, 7)
        Tween::MoveFrom(o, TweenArgs().X(-800).Time(0.5f).IsLocal(local).Ease(Ease::Linear));

        // At once at the start on the named axis, in the coordinates asked for; the others untouched.
        const Vec3 start = local ? o.transform().localPosition : o.transform().position();
        EXPECT_EQ(start.x, -800);
        EXPECT_EQ(o.transform().localPosition.y, 50);
        EXPECT_EQ(o.transform().localPosition.z, 7);

        RunFor(rt, 0.25);
        // Local: (-800 + 100) / 2 = -350. World: (-800 + 1100) / 2 = 150. A tween that mixed up
        // the two coordinate systems would miss by hundreds.
        const float halfway = local ? (-800 + 100) / 2.0f : (-800 + 1100) / 2.0f;
        EXPECT_NEAR(local ? o.transform().localPosition.x : o.transform().position().x, halfway, 1.0f);
        RunFor(rt, 0.2);
        EXPECT_LT(o.transform().position().x, home.x);  // not there before its time

        // 15 + 12 frames have run; these 4 make 31, one more than the 30 that 0.5 s takes. The
        // checks that follow are exact, so the tween must have finished.
        RunFor(rt, 0.05 + kStep);
        EXPECT_EQ(o.transform().localPosition.x, 100);
        EXPECT_EQ(o.transform().position(), home);
        RunFor(rt, 0.5);
        EXPECT_EQ(o.transform().position(), home);  // and stays
    }
}

TEST_F(TweenTest, ScaleToGoesFromTheScaleItHasAndScaleFromComesBackToIt) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, const TweenArgs&)> start;
        Vec3 atOnce, halfway, atEnd;
    };
    // Both cases travel the same line in opposite directions, so they share the midpoint: (1 + 2)
    // / 2 = 1.5, (1 + 3) / 2 = 2 and (0.7 + 0.1) / 2 = 0.4.
    const std::array<Case, 2> cases{{
        {"ScaleTo", [](GameObject& o, const TweenArgs& a) { Tween::ScaleTo(o, a); }, {1, 1, 0.7f}, {1.5f, 2, 0.4f}, {2, 3, 0.1f}},
        {"ScaleFrom", [](GameObject& o, const TweenArgs& a) { Tween::ScaleFrom(o, a); }, {2, 3, 0.1f}, {1.5f, 2, 0.4f}, {1, 1, 0.7f}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create(c.name);
        o->transform().localScale.z = 0.7f;
        // 0.7 + (0.1 − 0.7) · 1 is not 0.1 in floats: landing exactly takes more than the last step.
        c.start(*o, {{"x", 2}, {"y", 3}, {"z", 0.1f}, {"time", 0.5}, {"easetype", "linear"}});
        // Before any frame runs, ScaleTo has left the scale alone while ScaleFrom has already
        // jumped to the named values.
        EXPECT_EQ(o->transform().localScale, c.atOnce);
        RunFor(rt, 0.25);
        EXPECT_NEAR(o->transform().localScale.x, c.halfway.x, 0.01f);
        EXPECT_NEAR(o->transform().localScale.y, c.halfway.y, 0.01f);
        EXPECT_NEAR(o->transform().localScale.z, c.halfway.z, 0.01f);
        RunFor(rt, 0.25 + kStep);
        EXPECT_EQ(o->transform().localScale, c.atEnd);
    }
}

TEST_F(TweenTest, ADelayedFromTweenWaitsAtItsStartAndADelayedToTweenStartsFromWhereTheDelayLeftIt) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* badge = GameObject::Create("Badge");
    Tween::MoveFrom(panel, TweenArgs().X(-800).Delay(0.25f).Time(0.5f).Ease(Ease::Linear));
    Tween::ScaleTo(badge, TweenArgs().X(2).Delay(0.25f).Time(0.5f).Ease(Ease::Linear));

    // 12 frames, 0.05 s short of the delay: the From tween already holds its start, and the To
    // tween has not touched the scale.
    RunFor(rt, 0.2);
    EXPECT_EQ(panel->transform().localPosition.x, -800);
    EXPECT_EQ(badge->transform().localScale.x, 1);
    badge->transform().localScale.x = 3;  // the game changes it while the tween waits

    RunFor(rt, 0.3);  // 0.25 s into the tweens' time
    EXPECT_NEAR(panel->transform().localPosition.x, -400, 2.0f);
    // Halfway from 3 to 2. Had the start been read when ScaleTo was called, this would be halfway
    // from 1 to 2, which is 1.5.
    EXPECT_NEAR(badge->transform().localScale.x, 2.5f, 0.01f);
    RunFor(rt, 0.25 + kStep);
    EXPECT_EQ(panel->transform().localPosition.x, 0);
    EXPECT_EQ(badge->transform().localScale.x, 2);
}

TEST_F(TweenTest, ValueToCallsOnUpdateEachFrameWithTheEasedValueUntilItLandsOnTo) {
    for (Ease ease : {Ease::Linear, Ease::Spring, Ease::EaseInOutBack, Ease::EaseOutExpo}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        GameObject* o = GameObject::Create("Counter");
        std::vector<float> byName, byEnum;
        // The ease named as remote configuration would name it, and as code names it.
        // Ends whose difference does not add back exactly in floats, so landing on `to` is checked.
        Tween::ValueTo(o, {{"from", 0.7f}, {"to", 0.1f}, {"time", 0.5}, {"easetype", EaseName(ease)},
                           {"onupdate", [&](float v) { byName.push_back(v); }}});
        // Needs an object of its own: a second value tween on the same object would replace the
        // first.
        Tween::ValueTo(GameObject::Create("Twin"), TweenArgs().From(0.7f).To(0.1f).Time(0.5f).Ease(ease).OnUpdate(
                                                       [&](float v) { byEnum.push_back(v); }));
        RunFor(rt, 1.0);

        // 60 frames run but the calls end with the landing, on frame 30 or, if the summed steps
        // fall just short of 0.5 s, on frame 31.
        ASSERT_THAT(byName, SizeIs(::testing::AllOf(::testing::Ge(30u), ::testing::Le(31u))));
        // Call k comes after k + 1 steps, so the first has t = 1/30, which gives 0.68 for Linear.
        // The last call is left out here and checked for exact equality below.
        for (std::size_t k = 0; k + 1 < byName.size(); ++k) {
            const float t = static_cast<float>((k + 1) * kStep / 0.5);
            EXPECT_NEAR(byName[k], 0.7f - 0.6f * EaseAt(ease, t), 1e-4f) << k;
        }
        EXPECT_EQ(byName.back(), 0.1f);
        EXPECT_EQ(byEnum, byName);
    }
}

// Starts a value tween from its Update in the frame it is told to.
class Starter : public Behaviour<Starter> {
public:
    std::int64_t atFrame = -1;
    // Belongs to the test and must be set before the frame in atFrame comes, since the callback
    // writes through it.
    std::vector<float>* heard = nullptr;
    void Update() override {
        if (Time::frameCount() != atFrame) return;
        Tween::ValueTo(gameObject(), TweenArgs().From(0).To(1).Time(0.5f).Ease(Ease::Linear).OnUpdate(
                                         [h = heard](float v) { h->push_back(v); }));
    }
};

TEST_F(TweenTest, ATweenStartedDuringAFrameShowsItsStartThatFrameAndMovesFromTheNext) {
    std::vector<float> heard;
    Starter& s = GameObject::Create("Starter")->AddComponent<Starter>();
    s.heard = &heard;
    s.atFrame = 3;
    RunFor(rt, 3 * kStep);
    // The start value arrives in the very frame whose Update made the tween; no step has been
    // added to its time yet.
    EXPECT_THAT(heard, ::testing::ElementsAre(0.0f));
    rt.Frame(kStep);
    ASSERT_THAT(heard, SizeIs(2));
    EXPECT_NEAR(heard[1], static_cast<float>(kStep / 0.5), 1e-6f);
}

TEST_F(TweenTest, WithNothingNamedATweenTakesOneSecondOutExpoInWorldCoordinates) {
    GameObject& o = Placed("Plain", {0, 0, 0});  // at world x 1000
    Tween::MoveFrom(o, TweenArgs().X(0));
    EXPECT_EQ(o.transform().position().x, 0);  // world x 0, not local x 0
    RunFor(rt, 0.5);
    // OutExpo at half time is 1 - 1/32, so x should be near 968.75, well away from the 500 a
    // linear tween would show.
    EXPECT_NEAR(o.transform().position().x, 1000 * EaseAt(Ease::EaseOutExpo, 0.5f), 1.0f);
    RunFor(rt, 0.4);
    EXPECT_LT(o.transform().position().x, 1000);
    RunFor(rt, 0.1 + kStep);
    EXPECT_EQ(o.transform().position().x, 1000);
}

TEST_F(TweenTest, AtTimeScaleZeroScaledTweensStandStillAndUnscaledOnesGoOn) {
    GameObject* scaled = GameObject::Create("Scaled");
    GameObject* unscaled = GameObject::Create("Unscaled");
    int scaledCalls = 0;
    Tween::MoveFrom(scaled, TweenArgs().X(-800).Time(0.5f).OnUpdate([&](float) { ++scaledCalls; }));
    Tween::MoveFrom(unscaled, TweenArgs().X(-800).Time(0.5f).IgnoreTimeScale(true));
    rt.Frame(kStep);
    // Taken after one frame, so the tween is under way and a frozen position differs from one that
    // never started.
    const float held = scaled->transform().localPosition.x;
    const int callsBefore = scaledCalls;

    Time::SetTimeScale(0);
    RunFor(rt, 1.0);
    EXPECT_EQ(scaled->transform().localPosition.x, held);
    EXPECT_EQ(scaledCalls, callsBefore);
    EXPECT_EQ(unscaled->transform().localPosition.x, 0);

    Time::SetTimeScale(1);
    // 30 more frames on top of the one before the pause: the frozen second must not count, yet the
    // tween still has its full 0.5 s.
    RunFor(rt, 0.5);
    EXPECT_EQ(scaled->transform().localPosition.x, 0);
}

TEST_F(TweenTest, StopHaltsEveryTweenOfTheObjectAndANewTweenReplacesOnlyItsOwnKind) {
    GameObject* stopped = GameObject::Create("Stopped");
    int calls = 0;
    Tween::MoveFrom(stopped, TweenArgs().X(-800).Ease(Ease::Linear));
    Tween::ScaleTo(stopped, TweenArgs().X(2).Ease(Ease::Linear));
    Tween::ValueTo(stopped, TweenArgs().From(0).To(1).OnUpdate([&](float) { ++calls; }));

    GameObject* replaced = GameObject::Create("Replaced");
    Tween::MoveFrom(replaced, TweenArgs().X(-800).Ease(Ease::Linear));
    Tween::ScaleTo(replaced, TweenArgs().X(2).Ease(Ease::Linear));

    RunFor(rt, 0.25);
    Tween::Stop(stopped);
    const Vec3 heldPosition = stopped->transform().localPosition;
    const Vec3 heldScale = stopped->transform().localScale;
    const int callsHeld = calls;
    Tween::MoveFrom(replaced, TweenArgs().Y(-300).Ease(Ease::Linear));
    // A quarter of the default one second has passed: -800 + 800 · 0.25 = -600. The new move names
    // only y, so x should stay here.
    const float xLeft = replaced->transform().localPosition.x;
    EXPECT_NEAR(xLeft, -600, 2.0f);

    RunFor(rt, 0.5);
    EXPECT_EQ(replaced->transform().localPosition.x, xLeft);  // the first move is over
    // The second move began at -300 and is half done, with its end at the y of 0 the object had
    // when it was called.
    EXPECT_NEAR(replaced->transform().localPosition.y, -150, 2.0f);
    RunFor(rt, 1.0);
    EXPECT_EQ(stopped->transform().localPosition, heldPosition);
    EXPECT_EQ(stopped->transform().localScale, heldScale);
    EXPECT_EQ(calls, callsHeld);
    // Were the first move still running, x would have reached 0 by now.
    EXPECT_EQ(replaced->transform().localPosition, (Vec3{xLeft, 0, 0}));
    EXPECT_EQ(replaced->transform().localScale.x, 2);  // the scale tween was not replaced
}

TEST_F(TweenTest, ATweenWhoseObjectGoesAwayStopsWithoutTouchingIt) {
    enum class Event { DeactivateSelf, DeactivateParent, DestroySelf, DestroyParent };
    for (Event event : {Event::DeactivateSelf, Event::DeactivateParent, Event::DestroySelf, Event::DestroyParent}) {
        SCOPED_TRACE(static_cast<int>(event));
        GameObject* parent = GameObject::Create("Parent");
        GameObject* o = GameObject::Create("Moving", parent);
        // The callbacks hold a reference to this round's counter, so their tweens must be gone
        // before the round ends.
        int calls = 0;
        Tween::MoveFrom(o, TweenArgs().X(-800).Ease(Ease::Linear).OnUpdate([&](float) { ++calls; }));
        Tween::ValueTo(o, TweenArgs().From(0).To(1).OnUpdate([&](float) { ++calls; }));
        RunFor(rt, 0.25);
        const int callsHeld = calls;
        const Vec3 held = o->transform().localPosition;

        switch (event) {
            case Event::DeactivateSelf: o->SetActive(false); break;
            case Event::DeactivateParent: parent->SetActive(false); break;
            case Event::DestroySelf: Destroy(o); break;
            case Event::DestroyParent: Destroy(parent); break;
        }
        RunFor(rt, 0.5);
        EXPECT_EQ(calls, callsHeld);
        // After a destroy, o must not be read any more, so the check goes by name and the round
        // ends with continue.
        if (event == Event::DestroySelf || event == Event::DestroyParent) {
            EXPECT_EQ(GameObject::Find("Moving"), nullptr);
            // Only this case leaves a parent behind; in the other the parent itself was destroyed.
            // Clearing it keeps rounds apart.
            if (event == Event::DestroySelf) Destroy(parent);
            rt.Frame(kStep);
            continue;
        }
        EXPECT_EQ(o->transform().localPosition, held);
        // Stopped, not paused: coming back does not bring the tween back.
        o->SetActive(true);
        parent->SetActive(true);
        RunFor(rt, 1.0);
        EXPECT_EQ(o->transform().localPosition, held);
        EXPECT_EQ(calls, callsHeld);
        Destroy(parent);
        rt.Frame(kStep);
    }
}

TEST_F(TweenTest, CallbacksMayChainStopAndFailWithoutUpsettingOtherTweens) {
    test::ErrorCapture errors;
    GameObject* chained = GameObject::Create("Chained");
    std::vector<float> second;
    Tween::ValueTo(chained, TweenArgs().From(0).To(1).Time(0.1f).OnUpdate([&](float v) {
        // Comparing with == works because the last call delivers `to` exactly. The new tween is of
        // the same kind on the same object, started while the old one is still inside its
        // callback.
        if (v == 1) Tween::ValueTo(chained, TweenArgs().From(5).To(6).Time(0.1f).OnUpdate([&](float w) { second.push_back(w); }));
    }));
    GameObject* quitter = GameObject::Create("Quitter");
    int quitterCalls = 0;
    Tween::ValueTo(quitter, TweenArgs().From(0).To(1).OnUpdate([&](float) {
        ++quitterCalls;
        Tween::Stop(quitter);
    }));
    GameObject* failing = GameObject::Create("Failing");
    int failingCalls = 0;
    Tween::ValueTo(failing, TweenArgs().From(0).To(1).OnUpdate([&](float) {
        ++failingCalls;
        // The exception must end at this tween: it is logged once with the object's name, the
        // callback is not called again, and the bystander still lands.
        throw std::runtime_error("no score text");
    }));
    GameObject* bystander = GameObject::Create("Bystander");
    Tween::MoveFrom(bystander, TweenArgs().X(-800).Time(0.3f));

    RunFor(rt, 0.5);
    ASSERT_FALSE(second.empty());
    // The chained tween is first heard after it has moved, so 5 itself is not in the list.
    EXPECT_GT(second.front(), 5);
    EXPECT_EQ(second.back(), 6);
    EXPECT_EQ(quitterCalls, 1);
    EXPECT_EQ(failingCalls, 1);
    ASSERT_THAT(errors.lines, SizeIs(1));
    EXPECT_THAT(errors.lines[0], HasSubstr("'Failing': onupdate failed: no score text"));
    EXPECT_EQ(bystander->transform().localPosition.x, 0);
}

TEST_F(TweenTest, MisuseIsLoggedAndTouchesNothing) {
    GameObject* o = GameObject::Create("Target");
    o->transform().localPosition = {5, 6, 7};
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    int calls = 0;
    auto count = [&](float) { ++calls; };
    struct Case {
        std::function<void()> call;
        const char* logged;
    };
    const std::vector<Case> cases{
        {[&] { Tween::MoveFrom(hidden, TweenArgs().X(1)); }, "'Hidden' not started: the object is not active"},
        {[&] { Tween::MoveFrom(o, TweenArgs().Time(0.1f)); }, "it names no axis"},
        {[&] { Tween::ScaleFrom(o, TweenArgs()); }, "it names no axis"},
        {[&] { Tween::ValueTo(o, TweenArgs().From(1).OnUpdate(count)); }, "it needs both from and to"},
        {[&] { Tween::ScaleTo(static_cast<GameObject*>(nullptr), TweenArgs().X(2)); }, "ScaleTo of no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A fresh capture per case, so the count of exactly one line belongs to this call alone.
        test::ErrorCapture errors;
        c.call();
        // Gives a tween that was started in spite of the error time to move something or log
        // again.
        RunFor(rt, 0.2);
        ASSERT_THAT(errors.lines, SizeIs(1));
        EXPECT_THAT(errors.lines[0], HasSubstr(c.logged));
    }
    EXPECT_EQ(o->transform().localPosition, (Vec3{5, 6, 7}));
    EXPECT_EQ(o->transform().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(hidden->transform().localPosition, Vec3{});
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, RunningTweensAllocateNothingFromFrameToFrame) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(GameObject::Create("Item"));
    // Lets first-frame work on the new objects pass, so it does not inflate the idle count.
    RunFor(rt, 0.1);
    auto allocationsOfAFrame = [&] {
        const long before = g_allocations.load();
        rt.Frame(kStep);
        return g_allocations.load() - before;
    };
    // A baseline rather than zero: whatever an ordinary frame allocates is allowed, and the tweens
    // may add nothing to it.
    const long idle = allocationsOfAFrame();

    float sum = 0;
    // 60 tweens, three kinds on each of 20 objects. At 5 s long, none of them ends during the few
    // frames that follow.
    for (GameObject* o : objects) {
        Tween::MoveFrom(o, TweenArgs().X(-800).Time(5));
        Tween::ScaleFrom(o, TweenArgs().X(0).Y(0).Time(5).Ease(Ease::Spring));
        Tween::ValueTo(o, TweenArgs().From(0).To(1).Time(5).OnUpdate([&sum](float v) { sum += v; }));
    }
    // Starting tweens may allocate; these frames keep that, and any growth in the first steps, out
    // of the measured one.
    RunFor(rt, 0.1);
    const float sumBefore = sum;
    EXPECT_EQ(allocationsOfAFrame(), idle);
    EXPECT_GT(sum, sumBefore);  // they did run in that frame
    EXPECT_GT(objects[0]->transform().localPosition.x, -800);
}

}  // namespace
}  // namespace dh
