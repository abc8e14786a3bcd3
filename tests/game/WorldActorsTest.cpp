// The world's small actors: creatures reacting to dinosaurs, gates, the landscape dressing,
// self-removing and spinning objects.
#include <gtest/gtest.h>

#include "frontend/LevelSelectionHandler.h"
#include "game/ChangeTexture.h"
#include "game/RoamAnim1.h"
#include "game/RotateObject.h"
#include "game/destroyAfter.h"
#include "game/gate.h"
#include "game/windrotate.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"

namespace dh {
namespace {

// A collision with `other` and nothing else known about it.
Collision HitBy(GameObject* other) {
    Collision c;
    c.gameObject = other;
    return c;
}

// GoogleTest builds a new fixture for each test, so `rt` is a fresh runtime that already exists
// when `SetUp` resets the process statics and is still alive when `TearDown` resets them again.
// State left in those statics by one test therefore does not reach the next.
class WorldActors : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessStatics(); }
    void TearDown() override { ResetProcessStatics(); }
    // Steps the fixture's runtime by fixed frames of 1/60 s, so counts convert to time exactly:
    // 299 frames are 4.98 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
    }
    Runtime rt{RuntimeConfig{}};
};

std::shared_ptr<const AnimationClip> Clip(const char* name, bool loop) {
    return std::make_shared<AnimationClip>(name, loop);
}

// Borrowed pointers to one dinosaur and one animal; the struct owns neither.
struct Creature {
    GameObject* dino;
    GameObject* animal;
    RoamAnim1* roam;
};

// Puts the dinosaur `distance` along +z and leaves the animal where it was created. The sign of
// the animal's z then tells its direction: positive is towards the dinosaur, negative is away.
Creature MakeCreature(float distance, bool hunt) {
    GameObject* dino = GameObject::Create("Dino");
    dino->tag = "Dino";
    dino->transform().localPosition = {0, 0, distance};
    GameObject* animal = GameObject::Create("Animal");
    auto& anim = animal->AddComponent<Animation>();
    anim.AddClip(Clip("WalkNew", true));
    anim.AddClip(Clip("RunNew", true));
    anim.AddClip(Clip("DieNew", false));
    // With automatic play off, a current clip can only come from the creature's own script, which
    // lets a test expect an empty name before any reaction.
    anim.playAutomatically = false;
    auto& roam = animal->AddComponent<RoamAnim1>();
    roam.Animal1 = animal;
    // The tests place the dinosaur around this radius: 31 is outside, 30 lies on the edge and
    // counts as inside, 20 is well within.
    roam.DistanceToFind = 30;
    roam.Animal1Speed = 1;
    roam.Is_Hunt = hunt;
    // A hunter turns to the dinosaur and runs forwards; the others face it and back away.
    roam.TowardsDino = hunt;
    roam.Is_ToFixAngle = hunt;
    return {dino, animal, &roam};
}

TEST_F(WorldActors, CreatureReactsOnlyWithinItsRadius) {
    Creature c = MakeCreature(31, false);
    // A middle value leaves the ramp room to move both ways: 0.5 falls to 0.49 in the first frame,
    // then rises to 0.51 in the second.
    c.roam->SpeedToLook = 0.5f;
    Frames(1);  // Start, then one frame outside the radius
    EXPECT_NEAR(c.roam->SpeedToLook, 0.49f, 1e-4f) << "outside, the ramp falls by 0.01 a frame";
    EXPECT_EQ(c.animal->GetComponent<Animation>()->currentClip(), "");
    c.dino->transform().localPosition = {0, 0, 30};
    Frames(1);
    EXPECT_NEAR(c.roam->SpeedToLook, 0.51f, 1e-4f) << "inside, it grows by 0.02 a frame";
    EXPECT_EQ(c.animal->GetComponent<Animation>()->currentClip(), "WalkNew");
    EXPECT_LT(c.animal->transform().position().z, 0) << "a fleeing creature backs away from the dinosaur";
}

TEST_F(WorldActors, HuntersRunAtSpeedFive) {
    Creature c = MakeCreature(20, true);
    Frames(1);
    EXPECT_EQ(c.animal->GetComponent<Animation>()->currentClip(), "RunNew");
    // `MakeCreature` set the speed to 1, so a 5 here must have been written by the component
    // itself.
    EXPECT_FLOAT_EQ(c.roam->Animal1Speed, 5);
    EXPECT_GT(c.animal->transform().position().z, 0) << "it runs towards the dinosaur";
}

TEST_F(WorldActors, ADeadCreatureNeverActsAgain) {
    Creature c = MakeCreature(20, false);
    // One frame lets the creature start and react before it is hit, so the later checks compare
    // against a creature that was already moving.
    Frames(1);
    GameObject* other = GameObject::Create("Rock");
    other->tag = "Rock";
    // The handler is called directly, so no colliders or physics step are needed to deliver the
    // hit.
    c.roam->OnCollisionEnter(HitBy(other));
    EXPECT_FALSE(c.roam->Is_Died) << "only a dinosaur's body kills";
    GameObject* body = GameObject::Create("Hitbox");
    // The tag that kills is "Dinos", not the "Dino" that marks the animal to react to.
    body->tag = "Dinos";
    c.roam->OnCollisionEnter(HitBy(body));
    EXPECT_TRUE(c.roam->Is_Died);
    EXPECT_EQ(c.animal->GetComponent<Animation>()->currentClip(), "DieNew");
    // Position and ramp are taken after the death. The dinosaur is still 20 away, so a living
    // creature would go on moving and its ramp would climb by 0.02 a frame; exact equality shows
    // that neither value was touched.
    Vec3 at = c.animal->transform().position();
    float ramp = c.roam->SpeedToLook;
    Frames(10);
    c.roam->OnCollisionEnter(HitBy(body));
    EXPECT_EQ(c.animal->transform().position(), at);
    EXPECT_EQ(c.roam->SpeedToLook, ramp);
    EXPECT_EQ(c.animal->GetComponent<Animation>()->currentClip(), "DieNew");
}

TEST_F(WorldActors, GateOpensByItsFlagAndItsSoundToggles) {
    AudioClips::Register("GateHum", 2);
    GameObject* g = GameObject::Create("Gate");
    auto controller = std::make_shared<AnimatorController>();
    // The one transition leads from Closed to Open, so the test covers opening and has no way back
    // to try.
    controller->Bool("open").State("Closed").State("Open").Transition("Closed", "Open", {{"open", true}});
    g->AddComponent<Animator>().controller = controller;
    auto& gt = g->AddComponent<gate>();
    gt.gateSound = "GateHum";
    // The gate's audio source is expected after this first frame; the assertion below stops the
    // test before a null one is used.
    Frames(1);
    ASSERT_NE(gt.gateAudio, nullptr);
    EXPECT_TRUE(gt.gateAudio->loop);
    EXPECT_FLOAT_EQ(gt.gateAudio->volume, 0.5f);
    EXPECT_FLOAT_EQ(gt.gateAudio->spatialBlend, 1.0f);
    // This sets the flag; the animator needs the following frame to take the transition.
    gt.SetOpen(true);
    Frames(1);
    EXPECT_EQ(g->GetComponent<Animator>()->currentState(), "Open");
    // Despite its name this call is a toggle: the first starts the hum, the second stops it.
    gt.EnableSound();
    EXPECT_TRUE(gt.gateAudio->isPlaying());
    gt.EnableSound();
    EXPECT_FALSE(gt.gateAudio->isPlaying());
}

TEST_F(WorldActors, DressingFollowsTheLevel) {
    // Levels 4 and 6 have a fixed look, winter and summer, and are paired with theme counts that
    // would give the opposite elsewhere. For the other levels the count decides: 0 is summer, 1 is
    // winter, and 7 leaves the template's materials alone.
    const struct {
        int level;
        int themeCount;
        bool snow;
    } cases[] = {{4, 0, true}, {6, 1, false}, {1, 0, false}, {2, 1, true}, {3, 7, false}};
    for (auto& c : cases) {
        LevelSelectionHandler::LevelToLoad = c.level;
        // A runtime of its own for each case keeps the objects of one case out of the next. It is
        // stepped through `run`, since `Frames` would step the fixture's runtime instead.
        Runtime run{RuntimeConfig{}};
        auto summer = Material::Make("Ground_Summer", {0, 1, 0, 1});
        auto winter = Material::Make("Ground_Winter", {1, 1, 1, 1});
        auto snowSky = Skybox::Gradient({1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1});
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Make("Template", {0, 0, 0, 1}));
        // The ground is drawn in tiles: each is dressed as the ground.
        GameObject* tile = GameObject::Create("GroundTile", ground);
        tile->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Make("Template", {0, 0, 0, 1}));
        GameObject* tree = GameObject::Create("Tree");
        tree->tag = "Trees";
        tree->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Make("Template", {0, 0, 0, 1}));
        auto& dress = GameObject::Create("Landscape")->AddComponent<ChangeTexture>();
        dress.Ground_Summer = summer;
        dress.Ground_Winter = winter;
        dress.Trees_04_Summer = summer;
        dress.Trees_04_Winter = winter;
        dress.Snow_Skybox = snowSky;
        dress.GroundObj = ground;
        dress.ThemeCount = c.themeCount;
        run.Frame(1.0 / 60);
        auto* shown = ground->GetComponent<MeshRenderer>()->sharedMaterial().get();
        // Of the cases above, level 3 with a count of 7 is the one that comes here.
        if (c.themeCount > 1 && c.level != 4 && c.level != 6) {
            EXPECT_EQ(shown->name, "Template") << "level " << c.level << ": the template's own look";
        } else {
            // Pointers are compared, so the ground must share the very material it was given; a
            // copy with the same name would fail.
            EXPECT_EQ(shown, c.snow ? winter.get() : summer.get()) << "level " << c.level;
            EXPECT_EQ(tree->GetComponent<MeshRenderer>()->sharedMaterial().get(), shown);
            EXPECT_EQ(tile->GetComponent<MeshRenderer>()->sharedMaterial().get(), shown);
        }
        // Both sides are booleans: with snow the sky must be `snowSky`, and without it must be
        // something else, also for the undressed level 3.
        EXPECT_EQ(SceneLighting::Effective().skybox == snowSky, c.snow) << "level " << c.level;
    }
}

TEST_F(WorldActors, SelfRemovalAndSpinners) {
    GameObject* smoke = GameObject::Create("Smoke");
    smoke->AddComponent<destroyAfter>();
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<RotateObject>().Speed = 1.5f;
    GameObject* blades = GameObject::Create("Blades");
    blades->AddComponent<windrotate>();
    // 299 frames are 4.98 s and 301 are 5.02 s. The checks stand on either side of frame 300,
    // where rounding could put the clock just under or over 5 s.
    Frames(299);
    EXPECT_NE(GameObject::Find("Smoke"), nullptr);
    Frames(2);
    EXPECT_EQ(GameObject::Find("Smoke"), nullptr) << "gone on the first frame past 5 s";
    // Spinners turn per frame, also while the game is paused.
    rt.clock().timeScale = 0;
    Vec3 before = blades->transform().localEulerAngles();
    Frames(10);
    Vec3 after = blades->transform().localEulerAngles();
    // Ten frames at 2 degrees make 20. Adding 360 before the remainder covers a wrap: from 350 to
    // 10 gives -340 + 360 = 20.
    EXPECT_NEAR(std::fmod(after.z - before.z + 360.0f, 360.0f), 20.0f, 0.01f);
    // The sign has turned for 299 + 2 + 10 = 311 frames: 466.5 degrees, or 106.5 after a full
    // turn. The tolerance is below one frame's 1.5 degrees, so a single missed frame would fail.
    EXPECT_NEAR(sign->transform().localEulerAngles().y, std::fmod(311 * 1.5f, 360.0f), 0.5f);
}

}  // namespace
}  // namespace dh
