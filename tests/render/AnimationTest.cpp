// Animation clips and state machines as a player sees them: parts move along their keys, loop or
// hold, freeze in a paused game, blend when cross-faded, call operations at their events, a gate
// opens on its flag and stays open, and a part or creature destroyed mid-clip breaks nothing.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"

namespace dh::test {
namespace {

constexpr double kQuarter = 0.25;  // one frame: a quarter second of game time

// A creature: a body with a leg, and clips that move and swing the leg.
struct Creature {
    GameObject* root;
    GameObject* leg;
    Animation* anim;
};

std::shared_ptr<AnimationClip> Walk() {
    auto c = std::make_shared<AnimationClip>("WalkNew", true);
    c->Position("Body/Leg", 0, {0, 0, 0}).Position("Body/Leg", 1, {2, 0, 0});
    c->Rotation("Body/Leg", 0, Vec3{0, 0, 0}).Rotation("Body/Leg", 1, Vec3{80, 0, 0});
    return c;
}

std::shared_ptr<AnimationClip> Die() {
    auto c = std::make_shared<AnimationClip>("DieNew");
    c->Position("Body/Leg", 0, {0, 4, 0}).Position("Body/Leg", 0.5f, {0, 8, 0});
    c->Rotation("", 0, Vec3{0, 0, 0}).Rotation("", 0.5f, Vec3{0, 0, 90});  // falls over
    return c;
}

Creature MakeCreature(const char* autoClip = "") {
    GameObject* root = GameObject::Create("Dino");
    GameObject* body = GameObject::Create("Body", root);
    GameObject* leg = GameObject::Create("Leg", body);
    auto& anim = root->AddComponent<Animation>();
    anim.AddClip(Walk());
    anim.AddClip(Die());
    anim.clip = autoClip;
    return {root, leg, &anim};
}

float AngleX(const GameObject* o) {
    float a = o->transform().localEulerAngles().x;
    return a > 180 ? a - 360 : a;
}

TEST(Animation, PartsFollowTheKeysLoopingOrHoldingTheLastFrame) {
    Runtime rt(Scenes());
    Creature c = MakeCreature("WalkNew");
    rt.Frame(kQuarter);
    EXPECT_EQ(c.anim->currentClip(), "WalkNew");
    ExpectNear(c.leg->transform().localPosition, {0.5f, 0, 0}, 1e-4f);
    EXPECT_NEAR(AngleX(c.leg), 20, 0.05f);
    rt.Frame(kQuarter);
    ExpectNear(c.leg->transform().localPosition, {1, 0, 0}, 1e-4f);
    EXPECT_NEAR(AngleX(c.leg), 40, 0.05f);
    // Looping: a quarter into the second pass the leg is back near the start.
    Frames(rt, 3, kQuarter);
    ExpectNear(c.leg->transform().localPosition, {0.5f, 0, 0}, 1e-4f);
    EXPECT_NEAR(c.anim->normalizedTime(), 1.25f, 1e-4f);
    EXPECT_TRUE(c.anim->IsPlaying("WalkNew"));

    // A clip that does not loop ends on its last frame and stays there.
    c.anim->Play("DieNew");
    rt.Frame(kQuarter);
    ExpectNear(c.leg->transform().localPosition, {0, 6, 0}, 1e-4f);
    Frames(rt, 3, kQuarter);
    ExpectNear(c.leg->transform().localPosition, {0, 8, 0}, 1e-4f);
    EXPECT_NEAR(c.root->transform().localEulerAngles().z, 90, 0.05f);
    EXPECT_FALSE(c.anim->isPlaying());
    EXPECT_EQ(c.anim->currentClip(), "DieNew");
    EXPECT_EQ(c.anim->normalizedTime(), 1);
    // Finished, the clip no longer holds the parts: game code may move them.
    c.leg->transform().localPosition = {9, 9, 9};
    rt.Frame(kQuarter);
    ExpectNear(c.leg->transform().localPosition, {9, 9, 9}, 0);
}

TEST(Animation, APausedGameFreezesItAndSpeedScalesIt) {
    Runtime rt(Scenes());
    Creature c = MakeCreature("WalkNew");
    rt.Frame(kQuarter);
    Time::SetTimeScale(0);
    Frames(rt, 4, kQuarter);
    ExpectNear(c.leg->transform().localPosition, {0.5f, 0, 0}, 1e-4f);
    Time::SetTimeScale(1);
    c.anim->speed = 2;
    rt.Frame(kQuarter);
    ExpectNear(c.leg->transform().localPosition, {1.5f, 0, 0}, 1e-4f);
}

TEST(Animation, CrossFadeBlendsFromThePoseItLeavesAndLeavesAPlayingClipAlone) {
    Runtime rt(Scenes());
    Creature c = MakeCreature("WalkNew");
    Frames(rt, 2, kQuarter);  // leg at x = 1
    // Asking again for the clip that plays changes nothing (a creature asks every frame).
    c.anim->CrossFade("WalkNew");
    rt.Frame(kQuarter);
    ExpectNear(c.leg->transform().localPosition, {1.5f, 0, 0}, 1e-4f);

    c.anim->CrossFade("DieNew", 0.5f);
    rt.Frame(kQuarter);
    // Half-way through the fade: half-way from x 1.5 to the clip's (0, 6, 0) at 0.25 s.
    ExpectNear(c.leg->transform().localPosition, {0.75f, 3, 0}, 1e-4f);
    EXPECT_TRUE(c.anim->IsPlaying("DieNew"));
    rt.Frame(kQuarter);
    ExpectNear(c.leg->transform().localPosition, {0, 8, 0}, 1e-4f);

    ErrorCapture errors;
    EXPECT_FALSE(c.anim->Play("Fly"));
    EXPECT_TRUE(errors.Saw("Fly"));
    EXPECT_EQ(c.anim->currentClip(), "DieNew");
}

// Counts the "Step" events it hears, and can destroy its object on one.
class Steps : public Behaviour<Steps> {
public:
    Steps() { Operation("Step", &Steps::Step); }
    void Step(std::string_view foot) {
        heard.emplace_back(foot);
        if (outside) outside->emplace_back(foot);
        if (destroyOnStep) Destroy(&gameObject());
    }
    std::vector<std::string> heard;
    bool destroyOnStep = false;
    std::vector<std::string>* outside = nullptr;  // outlives the component
};

TEST(Animation, EventsCallOperationsEachTimePlaybackPassesThem) {
    Runtime rt(Scenes());
    Creature c = MakeCreature();
    auto steps = std::make_shared<AnimationClip>(*Walk());
    steps->name = "Steps";
    steps->Event(0, "Step", "left").Event(0.5f, "Step", "right");
    c.anim->AddClip(steps);
    auto& ears = c.root->AddComponent<Steps>();
    c.anim->Play("Steps");
    rt.Frame(kQuarter);
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"left"}));  // the start counts
    Frames(rt, 4, kQuarter);                                    // to 1.25 s: 0.5, 1.0
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"left", "right", "left"}));
    Frames(rt, 4, kQuarter);  // to 2.25 s
    EXPECT_EQ(ears.heard.size(), 5u);
}

TEST(Animation, APartOrTheCreatureDestroyedMidClipIsSafe) {
    Runtime rt(Scenes());
    ErrorCapture errors;
    Creature c = MakeCreature("WalkNew");
    GameObject* tail = GameObject::Create("Tail", c.root);
    auto clip = std::make_shared<AnimationClip>(*Walk());
    clip->name = "Wag";
    clip->Position("Tail", 0, {0, 0, 0}).Position("Tail", 1, {0, 0, -4});
    c.anim->AddClip(clip);
    c.anim->Play("Wag");
    rt.Frame(kQuarter);
    Destroy(c.leg);
    rt.Frame(kQuarter);  // the leg goes at the end of this frame
    rt.Frame(kQuarter);
    ExpectNear(tail->transform().localPosition, {0, 0, -3}, 1e-4f);  // the rest still moves

    // The creature destroyed by its own clip's event, and another one mid-clip.
    Creature d = MakeCreature();
    auto stepping = std::make_shared<AnimationClip>(*Walk());
    stepping->name = "Steps";
    stepping->Event(0.3f, "Step", "last").Event(0.3f, "Step", "never");
    d.anim->AddClip(stepping);
    auto& ears = d.root->AddComponent<Steps>();
    std::vector<std::string> heard;
    ears.destroyOnStep = true;
    ears.outside = &heard;
    d.anim->Play("Steps");
    Destroy(c.root);
    Frames(rt, 4, kQuarter);
    EXPECT_EQ(GameObject::Find("Dino"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"last"}));  // nothing more once it is going
    EXPECT_TRUE(errors.errors.empty()) << errors.errors.front();
}

// The gate's controller: opens on "open", holds open, closes when the flag drops.
std::shared_ptr<const AnimatorController> GateController() {
    auto open = std::make_shared<AnimationClip>("Open");
    open->Rotation("Door", 0, Vec3{0, 0, 0}).Rotation("Door", 1, Vec3{0, 90, 0});
    auto close = std::make_shared<AnimationClip>("Close");
    close->Rotation("Door", 0, Vec3{0, 90, 0}).Rotation("Door", 1, Vec3{0, 0, 0});
    auto c = std::make_shared<AnimatorController>();
    c->Bool("open")
        .State("Closed")
        .State("Opening", open)
        .State("Closing", close)
        .Transition("Closed", "Opening", {{"open", true}})
        .Transition("Opening", "Closing", {{"open", false}})
        .Transition("Closing", "Opening", {{"open", true}});
    EXPECT_EQ(c->Check(), "");
    return c;
}

float Yaw(const GameObject* o) { return o->transform().localEulerAngles().y; }

TEST(Animator, AGateOpensOnItsFlagHoldsOpenAndClosesAgain) {
    Runtime rt(Scenes());
    GameObject* gate = GameObject::Create("Gate");
    GameObject* door = GameObject::Create("Door", gate);
    auto& animator = gate->AddComponent<Animator>();
    animator.controller = GateController();
    rt.Frame(kQuarter);
    EXPECT_EQ(animator.currentState(), "Closed");
    EXPECT_FALSE(animator.GetBool("open"));
    rt.Frame(kQuarter);
    EXPECT_NEAR(Yaw(door), 0, 1e-3f);

    animator.SetBool("open", true);
    rt.Frame(kQuarter);
    EXPECT_EQ(animator.currentState(), "Opening");
    EXPECT_NEAR(Yaw(door), 22.5f, 0.05f);
    Frames(rt, 3, kQuarter);
    EXPECT_NEAR(Yaw(door), 90, 0.05f);
    Frames(rt, 8, kQuarter);  // the flag still up: open it stays
    EXPECT_EQ(animator.currentState(), "Opening");
    EXPECT_NEAR(Yaw(door), 90, 0.05f);
    EXPECT_GE(animator.normalizedTime(), 1);

    // A paused game holds the gate mid-swing.
    animator.SetBool("open", false);
    rt.Frame(kQuarter);
    EXPECT_EQ(animator.currentState(), "Closing");
    Time::SetTimeScale(0);
    Frames(rt, 4, kQuarter);
    EXPECT_NEAR(Yaw(door), 67.5f, 0.05f);
    Time::SetTimeScale(1);
    Frames(rt, 3, kQuarter);
    EXPECT_NEAR(Yaw(door), 0, 0.05f);

    ErrorCapture errors;
    animator.SetBool("opne", true);
    EXPECT_TRUE(errors.Saw("opne"));
}

TEST(Animator, ExitTimesAnyStateTransitionsAndClipEvents) {
    Runtime rt(Scenes());
    GameObject* gate = GameObject::Create("Gate");
    GameObject::Create("Door", gate);
    auto open = std::make_shared<AnimationClip>("Open");
    open->Rotation("Door", 0, Vec3{0, 0, 0}).Rotation("Door", 1, Vec3{0, 90, 0}).Event(0.5f, "Step", "creak");
    // Once open, rest in "Open" (a state with no clip: the pose stays); "Broken" from anywhere.
    auto c = std::make_shared<AnimatorController>();
    c->Bool("open")
        .Bool("broken")
        .State("Closed")
        .State("Opening", open)
        .State("Open")
        .State("Broken")
        .Transition("Closed", "Opening", {{"open", true}})
        .Transition("Opening", "Open", {}, 0, 1.0f)
        .Transition("*", "Broken", {{"broken", true}});
    ASSERT_EQ(c->Check(), "");
    auto& animator = gate->AddComponent<Animator>();
    animator.controller = c;
    auto& ears = gate->AddComponent<Steps>();

    animator.SetBool("open", true);
    Frames(rt, 3, kQuarter);
    EXPECT_EQ(animator.currentState(), "Opening");
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"creak"}));
    Frames(rt, 2, kQuarter);
    EXPECT_EQ(animator.currentState(), "Open");  // once the clip had run to its end
    EXPECT_NEAR(Yaw(gate->FindChild("Door")), 90, 0.05f);

    animator.SetBool("broken", true);
    rt.Frame(kQuarter);
    EXPECT_EQ(animator.currentState(), "Broken");
    Frames(rt, 2, kQuarter);
    EXPECT_EQ(animator.currentState(), "Broken");  // no restart from "any state" into itself

    animator.Play("Opening");
    EXPECT_EQ(animator.currentState(), "Opening");
    ErrorCapture errors;
    animator.Play("Flying");
    EXPECT_TRUE(errors.Saw("Flying"));

    AnimatorController broken;
    broken.State("A").Transition("A", "B", {{"missing", true}});
    EXPECT_NE(broken.Check().find("'B'"), std::string::npos);
    EXPECT_NE(broken.Check().find("'missing'"), std::string::npos);
}

}  // namespace
}  // namespace dh::test
