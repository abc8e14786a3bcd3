// Scenes: loading after the frame that asked, the order of hooks and listeners across a load,
// background loads and their progress, and objects kept across loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "tests/runtime/RuntimeTestSupport.h"

namespace dh {
namespace {

using test::Hook;
using test::Journal;
using test::JournalSince;
using test::kStep;
using test::LogCapture;
using test::MakeProbe;
using test::Note;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The fixture clears the journal before and after each test but builds no runtime: the scene list
// is part of the config, so each test constructs its own.
class SceneTest : public test::RuntimeTest {};

// A scene of quiet probes named "<scene>.<object>" (their passes are not noted).
SceneDef QuietScene(std::string scene, std::vector<std::string> objects) {
    // Both arguments are captured by value because the builder runs at load time, long after this
    // call has returned. Awake and OnEnable have already been noted when `notePasses` is cleared;
    // Start is noted too, since the flag silences only the per-frame passes.
    return {scene, [scene, objects] {
                for (const auto& o : objects) MakeProbe(scene + "." + o).notePasses = false;
            }};
}

// Registers a scene-loaded listener owned by the probe.
void ListenForLoads(Probe& p) {
    // Passing the probe as owner ends the listener with it. The label is copied, so the listener
    // itself never reads the probe.
    Scenes::OnLoaded(
        &p, [label = p.label](std::string_view scene) { Note(label + " heard " + std::string(scene)); });
}

TEST_F(SceneTest, ALoadRunsAfterTheFrameThatAskedAndHooksFollowTheGamesOrder) {
    Runtime rt(WithScenes({
        {"One",
         [] {
             // The actions are handed over at construction because Awake runs while the probe is
             // being attached; set with On() afterwards they would miss it. Listening from Awake
             // is early enough to hear "One" itself announced.
             MakeProbe("Keeper", nullptr,
                       {{Hook::Awake,
                         [](Probe& p) {
                             KeepAcrossLoads(&p.gameObject());
                             ListenForLoads(p);
                         }}})
                 .notePasses = false;
             MakeProbe(
                 "X", nullptr,
                 {{Hook::Update,
                   [](Probe&) {
                       // Asking in the second frame keeps the Start hooks of the first out of the
                       // traced journal. The request comes from Update, so the "active One" noted
                       // by LateUpdate shows that the rest of the frame still plays in the old
                       // scene.
                       if (Time::frameCount() == 2) Scenes::Load("Two");
                   }},
                  {Hook::LateUpdate, [](Probe&) { Note("active " + std::string(Scenes::ActiveName())); }}});
         }},
        QuietScene("Two", {"Y", "Z"}),
    }));
    // An immediate load wakes the scene and tells the listeners without a frame, so no Start
    // appears yet.
    ASSERT_TRUE(rt.LoadSceneNow("One"));
    EXPECT_THAT(Journal(),
                ElementsAre("Keeper.Awake", "Keeper.OnEnable", "X.Awake", "X.OnEnable", "Keeper heard One"));
    EXPECT_EQ(Scenes::ActiveName(), "One");

    // This frame uses up the Start hooks of Keeper and X; clearing the journal then leaves just
    // the frame that asks for the load.
    rt.Frame(kStep);
    Journal().clear();
    rt.Frame(kStep);
    // The new scene starts in the frame it took over, before the host draws that frame.
    EXPECT_THAT(Journal(), ElementsAre("X.FixedUpdate", "X.Update", "X.LateUpdate", "active One",  //
                                       "X.OnDisable", "X.OnDestroy", "Two.Y.Awake", "Two.Y.OnEnable",
                                       "Two.Z.Awake", "Two.Z.OnEnable", "Keeper heard Two", "Two.Y.Start",
                                       "Two.Z.Start"));
    EXPECT_EQ(Scenes::ActiveName(), "Two");
    // The index is the scene's position in the config's list, counted from 0.
    EXPECT_EQ(Scenes::ActiveIndex(), 1);

    // One more frame shows that Y and Z do not start twice and that nothing of X is left running.
    // The probes still alive keep their passes out of the journal.
    Journal().clear();
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), IsEmpty());
}

// What a host draws after the frame in which a scene took over is the scene as started: what its
// Start hooks made has started too, and what they destroyed is gone. A scene loaded before any
// frame starts at the top of the first one, so it is never drawn unstarted either.
TEST_F(SceneTest, ASceneHasStartedBeforeTheFrameItTookOverIsDrawn) {
    // Manager's Start does both things a late start could get wrong: it makes an object that needs
    // its own Start in the same frame, and it destroys one that must be gone by the end of it.
    // Scaffold carries no probe, so it is checked by name and not through the journal.
    const SceneDef level{"Level", [] {
                             GameObject::Create("Scaffold");
                             MakeProbe("Manager", nullptr,
                                       {{Hook::Start,
                                         [](Probe&) {
                                             MakeProbe("Truck").notePasses = false;
                                             Destroy(GameObject::Find("Scaffold"));
                                         }}})
                                 .notePasses = false;
                         }};
    enum class Way { ByName, InTheBackground, BeforeAnyFrame };
    for (Way way : {Way::ByName, Way::InTheBackground, Way::BeforeAnyFrame}) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
        // The fixture clears the journal once per test, not once per way, so each round has to do
        // it.
        Journal().clear();
        RuntimeConfig config = WithScenes({QuietScene("Title", {"A"}), level});
        // With no load time to wait for, the background load takes over in the single frame run
        // below, just as a load by name does.
        config.backgroundLoadSeconds = 0;
        Runtime rt(std::move(config));
        if (way == Way::BeforeAnyFrame) {
            ASSERT_TRUE(rt.LoadSceneNow("Level"));
            // The scene is awake but not started: loading outside a frame leaves Start to the next
            // one.
            EXPECT_FALSE(rt.ActiveSceneStarted());
            EXPECT_THAT(Journal(), ElementsAre("Manager.Awake", "Manager.OnEnable"));
        } else {
            // Title gets a whole frame first, so Level arrives as a takeover at the end of a
            // running frame and not as the first scene.
            ASSERT_TRUE(rt.LoadSceneNow("Title"));
            rt.Frame(kStep);
            if (way == Way::ByName) {
                Scenes::Load("Level");
            } else {
                Scenes::LoadAsync("Level");
            }
        }
        rt.Frame(kStep);
        ASSERT_EQ(Scenes::ActiveName(), "Level");
        EXPECT_TRUE(rt.ActiveSceneStarted());
        // Cutting at Manager.Awake drops Title's lines, so all three ways are held to the same
        // sequence.
        EXPECT_THAT(JournalSince("Manager.Awake"), ElementsAre("Manager.Awake", "Manager.OnEnable", "Manager.Start",
                                                               "Truck.Awake", "Truck.OnEnable", "Truck.Start"));
        EXPECT_EQ(GameObject::Find("Scaffold"), nullptr);
    }
}

TEST_F(SceneTest, TheLastRequestOfAFrameWinsAndUnknownScenesChangeNothing) {
    LogCapture logs;
    Runtime rt(WithScenes({QuietScene("One", {"A"}), QuietScene("Two", {"B"}), QuietScene("Three", {"C"})}));
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_FALSE(rt.LoadSceneNow("Nowhere"));
    // Three scenes have positions 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(rt.LoadSceneNow(3));
    EXPECT_EQ(Scenes::ActiveName(), "One");
    EXPECT_EQ(Scenes::Count(), 3);

    Journal().clear();
    // "Two" is replaced by position 2, which is "Three"; the two bad requests are logged and leave
    // that standing. Two.B never wakes, so a replaced request costs nothing. One.A.Start is in the
    // journal because this is the first frame, and the outgoing scene still plays it.
    Scenes::Load("Two");
    Scenes::Load(2);
    Scenes::Load("Nope");  // neither replaces the request standing
    Scenes::Load(-1);
    rt.Frame(kStep);
    EXPECT_EQ(Scenes::ActiveName(), "Three");
    EXPECT_THAT(Journal(), ElementsAre("One.A.Start", "One.A.OnDisable", "One.A.OnDestroy", "Three.C.Awake",
                                       "Three.C.OnEnable", "Three.C.Start"));

    Journal().clear();
    // This time no valid request stands, so the bad ones must not reload or unload the current
    // scene.
    Scenes::Load("Nope");
    Scenes::Load(99);
    rt.Frame(kStep);
    rt.Frame(kStep);
    EXPECT_EQ(Scenes::ActiveName(), "Three");
    EXPECT_THAT(Journal(), IsEmpty());

    const auto errors = logs.Errors();
    // One line for each refused call, in call order: two immediate loads, two beside a valid
    // request, two alone.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_THAT(errors[0], HasSubstr("'Nowhere'"));
    EXPECT_THAT(errors[1], HasSubstr("position 3"));
    EXPECT_THAT(errors[2], HasSubstr("'Nope'"));
    EXPECT_THAT(errors[3], HasSubstr("position -1"));
    EXPECT_THAT(errors[4], HasSubstr("'Nope'"));
    EXPECT_THAT(errors[5], HasSubstr("position 99"));
}

TEST_F(SceneTest, ListenersGoWithTheirOwners) {
    Runtime rt(WithScenes({
        {"One", [] { ListenForLoads(MakeProbe("Local")); }},
        {"Two", [] {}},
        {"Three", [] {}},
    }));
    ASSERT_TRUE(rt.LoadSceneNow("One"));
    Probe& kept = MakeProbe("Kept");
    KeepAcrossLoads(&kept.gameObject());
    // The holder is kept and only its component is destroyed, which shows that a listener is tied
    // to the component and not to the object's life.
    GameObject* holder = GameObject::Create("Holder");
    KeepAcrossLoads(holder);
    Probe& dropped = holder->AddComponent<Probe>("Dropped");
    ListenForLoads(kept);
    ListenForLoads(dropped);
    // A null owner ties the listener to no component, so it hears both loads.
    Scenes::OnLoaded(nullptr, [](std::string_view scene) { Note("anyone heard " + std::string(scene)); });

    Journal().clear();
    // Destruction waits for the coming frame but is carried out before that frame's load is
    // announced, so Dropped does not hear even "Two". Local goes with scene "One" and misses it as
    // well.
    Destroy(&dropped);
    Scenes::Load("Two");
    rt.Frame(kStep);
    Scenes::Load("Three");
    rt.Frame(kStep);
    std::vector<std::string> heard;
    for (const auto& line : Journal())
        if (line.find(" heard ") != std::string::npos) heard.push_back(line);
    EXPECT_THAT(heard,
                ElementsAre("Kept heard Two", "anyone heard Two", "Kept heard Three", "anyone heard Three"));
}

// A creature that leaves debris when it goes, and debris that leaves dust: all of it belongs to the
// scene being unloaded and goes with it, hooks and all.
TEST_F(SceneTest, ObjectsMadeByHooksWhileASceneUnloadsGoWithIt) {
    // Builds the actions of a probe that, when destroyed, makes another called `what` carrying
    // `then` as its own actions. Both are copied into the action because it runs after this call
    // has returned.
    auto leaves = [](std::string what, Probe::Actions then) {
        return Probe::Actions{
            {Hook::OnDestroy, [what, then](Probe&) { MakeProbe(what, nullptr, then).notePasses = false; }}};
    };
    Runtime rt(WithScenes({
        {"One",
         [&] {
             // Nesting gives a chain of three: Creature1 makes Creature1.Debris as it goes, and
             // that makes Dust. Unloading therefore has to repeat until no new objects appear; one
             // sweep over the creatures would leave the debris behind.
             for (auto* name : {"Creature1", "Creature2"})
                 MakeProbe(name, nullptr, leaves(std::string(name) + ".Debris", leaves("Dust", {})))
                     .notePasses = false;
         }},
        QuietScene("Two", {"B"}),
    }));
    ASSERT_TRUE(rt.LoadSceneNow("One"));
    Journal().clear();
    Scenes::Load("Two");
    rt.Frame(kStep);
    rt.Frame(kStep);
    const auto journal = Journal();
    // Exactly one OnDestroy each: objects made in mid-unload are neither missed nor torn down
    // twice.
    for (auto* name : {"Creature1", "Creature2", "Creature1.Debris", "Creature2.Debris"}) {
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(name) + ".OnDestroy"), 1) << name;
        EXPECT_EQ(GameObject::Find(name), nullptr) << name;
    }
    // The dust made by the debris' own teardown is the scene's too: it wakes, then goes.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Dust.Awake"), 2);
    // Both chains end in an object called Dust, hence two.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Dust.OnDestroy"), 2);
    EXPECT_EQ(GameObject::Find("Dust"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Dust.Start"), 0);
    // Nothing from the old scene follows the new one's first Awake, so the whole chain has gone
    // before "Two" is built.
    EXPECT_THAT(JournalSince("Two.B.Awake"), ElementsAre("Two.B.Awake", "Two.B.OnEnable", "Two.B.Start"));
}

TEST_F(SceneTest, AnUnknownBackgroundLoadLogsAndChangesNothing) {
    LogCapture logs;
    Runtime rt(WithScenes({QuietScene("One", {"A"})}));
    ASSERT_TRUE(rt.LoadSceneNow("One"));
    auto op = Scenes::LoadAsync("Nope");
    // Even an unknown scene gives a handle, so a caller can poll it without a null check.
    ASSERT_TRUE(op);
    for (int i = 0; i < 5; ++i) rt.Frame(0.25);
    EXPECT_EQ(Scenes::ActiveName(), "One");
    EXPECT_NE(GameObject::Find("One.A"), nullptr);
    // The error is logged once, not again in each of the five frames.
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_THAT(logs.Errors()[0], HasSubstr("'Nope'"));
}

// Progress as a loading bar shows it, read after each frame.
struct Seen {
    float progress;
    bool done;
    std::string active;
};
// Entry i holds the state after frame i + 1, so a takeover shows in the entry of the frame that
// made it.
std::vector<Seen> Watch(Runtime& rt, const AsyncLoad& op, int frames, double step) {
    std::vector<Seen> out;
    for (int i = 0; i < frames; ++i) {
        rt.Frame(step);
        out.push_back({op.progress(), op.isDone(), std::string(Scenes::ActiveName())});
    }
    return out;
}
void ExpectSeen(const std::vector<Seen>& seen, const std::vector<Seen>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test; it is needed here so that the
    // loop cannot index past the shorter list.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_NEAR(seen[i].progress, expected[i].progress, 1e-6);
        EXPECT_EQ(seen[i].done, expected[i].done);
        EXPECT_EQ(seen[i].active, expected[i].active);
    }
}

TEST_F(SceneTest, ABackgroundLoadFillsToNinetyPercentInRealTimeThenTakesOver) {
    RuntimeConfig config = WithScenes({QuietScene("One", {"A"}), QuietScene("Two", {"B"})});
    config.backgroundLoadSeconds = 0.5;
    Runtime rt(std::move(config));
    ASSERT_TRUE(rt.LoadSceneNow("One"));
    Time::SetTimeScale(0);  // the bar fills in real time, paused game or not

    auto op = Scenes::LoadAsync("Two");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->sceneName(), "Two");
    EXPECT_FLOAT_EQ(op->progress(), 0);
    EXPECT_FALSE(op->isDone());
    // Each frame adds 0.125 of 0.5 seconds, a quarter of the load, and the load fills only the
    // first 0.9 of the bar: 0.25 * 0.9 = 0.225. The fourth frame completes the time and takes over
    // at once, so 0.9 is never seen here and the bar jumps from 0.675 to 1.
    ExpectSeen(Watch(rt, *op, 5, 0.125), {{0.225f, false, "One"},
                                          {0.45f, false, "One"},
                                          {0.675f, false, "One"},
                                          {1.0f, true, "Two"},
                                          {1.0f, true, "Two"}});
    EXPECT_NE(GameObject::Find("Two.B"), nullptr);
    EXPECT_EQ(GameObject::Find("One.A"), nullptr);
}

TEST_F(SceneTest, ABackgroundLoadHeldBackWaitsAtNinetyPercent) {
    RuntimeConfig config = WithScenes({QuietScene("One", {"A"}), QuietScene("Two", {"B"})});
    config.backgroundLoadSeconds = 0.5;
    Runtime rt(std::move(config));
    ASSERT_TRUE(rt.LoadSceneNow("One"));
    // Valid only while "One" is loaded, so its count is read before activation is allowed.
    Probe* a = GameObject::Find("One.A")->GetComponent<Probe>();

    auto op = Scenes::LoadAsync("Two");
    // Set before the first frame, so the load cannot take over before it is held.
    op->allowSceneActivation = false;
    const auto held = Watch(rt, *op, 20, 0.125);
    // The first three frames are still filling; the other 17 of the 20 stand at 0.9, however long
    // the wait.
    ExpectSeen({held.begin() + 3, held.end()}, std::vector<Seen>(17, {0.9f, false, "One"}));
    EXPECT_EQ(a->updates, 20);  // the old scene plays on meanwhile

    op->allowSceneActivation = true;
    // The load time is long past, so one frame is enough once activation is allowed.
    ExpectSeen(Watch(rt, *op, 1, 0.125), {{1.0f, true, "Two"}});
}

// A loading screen: the scene loaded in the background starts the next background load as it wakes.
TEST_F(SceneTest, ASceneLoadedInTheBackgroundMayStartTheNextBackgroundLoadAsItWakes) {
    // Declared before the runtime because the scene's builder and its Awake action write to it by
    // reference.
    std::shared_ptr<AsyncLoad> next;
    RuntimeConfig config = WithScenes({
        QuietScene("Title", {"A"}),
        {"Loading",
         [&next] {
             MakeProbe("Bar", nullptr,
                       {{Hook::Awake, [&next](Probe&) { next = Scenes::LoadAsync("Level"); }}})
                 .notePasses = false;
         }},
        QuietScene("Level", {"Truck"}),
    });
    config.backgroundLoadSeconds = 0.25;
    Runtime rt(std::move(config));
    ASSERT_TRUE(rt.LoadSceneNow("Title"));
    auto first = Scenes::LoadAsync("Loading");
    // A load of 0.25 seconds takes two frames of 0.125. The first handle must still report done
    // although the second load was requested in the middle of its takeover.
    ExpectSeen(Watch(rt, *first, 2, 0.125), {{0.45f, false, "Title"}, {1.0f, true, "Loading"}});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sceneName(), "Level");
    // The second load starts from zero in the frame after the request: 0.45 first, with no credit
    // for the frame that woke the loading screen.
    ExpectSeen(Watch(rt, *next, 3, 0.125),
               {{0.45f, false, "Loading"}, {1.0f, true, "Level"}, {1.0f, true, "Level"}});
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveAndKeepRunning) {
    // Optional, so that the test can end the runtime itself and then read what the teardown noted.
    std::optional<Runtime> rt;
    rt.emplace(WithScenes({
        {"One",
         [] {
             Probe& manager = MakeProbe("Manager");
             // Keeping any object of a tree keeps the whole tree.
             MakeProbe("Panel", &manager.gameObject(),
                       {{Hook::Awake, [](Probe& p) { KeepAcrossLoads(&p.gameObject()); }}});
             MakeProbe("Local");
         }},
        QuietScene("Two", {"B"}),
    }));
    ASSERT_TRUE(rt->LoadSceneNow("One"));
    // The manager and panel pointers are used again after the load, which is sound only because
    // those objects are kept. `local` must not be touched once "Two" is requested and a frame has
    // run.
    Probe* manager = GameObject::Find("Manager")->GetComponent<Probe>();
    Probe* panel = GameObject::Find("Panel")->GetComponent<Probe>();
    Probe* local = GameObject::Find("Local")->GetComponent<Probe>();
    manager->notePasses = panel->notePasses = local->notePasses = false;
    rt->Frame(kStep);

    Journal().clear();
    Scenes::Load("Two");
    rt->Frame(kStep);
    rt->Frame(kStep);
    EXPECT_THAT(Journal(), ElementsAre("Local.OnDisable", "Local.OnDestroy", "Two.B.Awake", "Two.B.OnEnable",
                                       "Two.B.Start"));
    // One update for each of the three frames: the frame with the load neither skips kept objects
    // nor runs them twice.
    EXPECT_EQ(manager->updates, 3);
    EXPECT_EQ(panel->updates, 3);
    // Comparing addresses shows that these are the same objects, not new ones under the old names.
    EXPECT_EQ(GameObject::Find("Manager"), &manager->gameObject());
    EXPECT_EQ(GameObject::Find("Panel"), &panel->gameObject());
    EXPECT_EQ(GameObject::Find("Local"), nullptr);
    EXPECT_EQ(manager->gameObject().FindChild("Panel"), &panel->gameObject());

    // Kept objects still leave when the game ends, with their hooks.
    Journal().clear();
    // The journal is a static and outlives the runtime, so the final hooks can still be read.
    // Their order across objects is left open; only the set is checked.
    rt.reset();
    EXPECT_THAT(Journal(),
                ::testing::UnorderedElementsAre("Two.B.OnDisable", "Two.B.OnDestroy", "Manager.OnDisable",
                                                "Panel.OnDisable", "Manager.OnDestroy", "Panel.OnDestroy"));
}

}  // namespace
}  // namespace dh
