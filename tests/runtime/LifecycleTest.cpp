// The lifecycle of objects and components within frames: hook order, hierarchical activity, the
// enable and disable hooks, destroying and creating during passes, and hooks that throw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <memory>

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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Journal lines read `label.Hook`, in the order the hooks ran. A probe with `notePasses` off
// leaves out FixedUpdate, Update and LateUpdate but still notes its other hooks and counts its
// updates, so such tests list only the lifecycle hooks.
class LifecycleTest : public test::RuntimeTest {};

// The label is taken by value because the coroutine goes on after its caller has returned; its own
// copy lives in the coroutine's frame, while a reference could dangle.
Routine NoteAfterNextFrame(std::string label) {
    co_await NextFrame();
    Note(label + ".Routine");
}

// An object made inactive before it gets components, so they wait to wake.
GameObject* MakeInactive(std::string name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->SetActive(false);
    return o;
}

// A host that replaces its runtime may build the new one before the old one ends.
TEST_F(LifecycleTest, RuntimesMayEndInAnyOrder) {
    // Remembers the runtime that was current beforehand, if there was one, to compare with at the
    // end.
    Runtime* outside = Runtime::Current();
    auto first = std::make_unique<Runtime>(RuntimeConfig{});
    // Probes go into the current runtime, the one built last, so this one belongs to `first` and
    // the next to `second`.
    MakeProbe("InFirst").notePasses = false;
    auto second = std::make_unique<Runtime>(RuntimeConfig{});
    MakeProbe("InSecond").notePasses = false;
    EXPECT_EQ(Runtime::Current(), second.get());
    // Ending the older runtime must leave the newer one current. Its own object still gets
    // OnDisable and OnDestroy, although its runtime is no longer the current one.
    first.reset();
    EXPECT_EQ(Runtime::Current(), second.get());
    EXPECT_EQ(GameObject::Find("InSecond")->name, "InSecond");
    EXPECT_EQ(GameObject::Find("InFirst"), nullptr);
    second.reset();
    // Falls back to the runtime that was there before both, and not to `first`, which has already
    // ended.
    EXPECT_EQ(Runtime::Current(), outside);
    EXPECT_THAT(Journal(), ElementsAre("InFirst.Awake", "InFirst.OnEnable", "InSecond.Awake",
                                       "InSecond.OnEnable", "InFirst.OnDisable", "InFirst.OnDestroy",
                                       "InSecond.OnDisable", "InSecond.OnDestroy"));
}

TEST_F(LifecycleTest, HooksOfAFrameRunInTheGamesOrder) {
    Runtime rt(RuntimeConfig{});
    // Runs once per fixed step, after the FixedUpdate hooks of that step, so a frame with two
    // steps notes it twice.
    rt.AddFixedSystem([](float dt) { Note("physics " + ToText(dt)); });
    rt.AddLateSystem([] { Note("late system"); });

    MakeProbe("A", nullptr,
              {{Hook::Start, [](Probe& p) { p.StartCoroutine(NoteAfterNextFrame(p.label)); }},
               {Hook::Update, [](Probe& p) {
                    // A delay of 0 does not mean a call on the spot: Ping runs later in the same
                    // frame, after the Update pass and before the waiting routines go on.
                    if (Time::frameCount() == 2) p.Invoke("Ping", 0);
                    if (Time::frameCount() == 3) Destroy(&p.gameObject());
                }}});
    // Awake and OnEnable run while the probe is being made, before any frame; Start waits for the
    // first frame.
    EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable"));

    Journal().clear();
    // Work posted to the main thread runs at the very start of the next frame, ahead of even the
    // Start hooks.
    rt.mainThread().Post([] { Note("queue"); });
    rt.Frame(kStep);
    // The routine begun in Start stops at its `co_await`, so its line is missing here and appears
    // in the second frame, after Ping.
    EXPECT_THAT(Journal(), ElementsAre("queue", "A.Start", "A.FixedUpdate", "physics 0.02", "A.Update",
                                       "A.LateUpdate", "late system"));

    Journal().clear();
    // The fixed hook and the physics system alternate: one step is finished before the next
    // begins.
    rt.Frame(2 * kStep);  // two fixed steps, then one update
    EXPECT_THAT(Journal(), ElementsAre("A.FixedUpdate", "physics 0.02", "A.FixedUpdate", "physics 0.02",
                                       "A.Update", "A.Ping", "A.Routine", "A.LateUpdate", "late system"));

    Journal().clear();
    rt.Frame(kStep);  // A destroys itself in Update: it finishes the frame, then leaves
    EXPECT_THAT(Journal(), ElementsAre("A.FixedUpdate", "physics 0.02", "A.Update", "A.LateUpdate",
                                       "late system", "A.OnDisable", "A.OnDestroy"));

    Journal().clear();
    rt.Frame(kStep);
    // The systems belong to the runtime and keep running when no object is left.
    EXPECT_THAT(Journal(), ElementsAre("physics 0.02", "late system"));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, ObjectsMadeDuringAPassWakeAtOnceAndUpdateFromTheNextFrame) {
    Runtime rt(RuntimeConfig{});
    Probe* made = nullptr;
    Probe* doomed = nullptr;
    MakeProbe("Maker", nullptr, {{Hook::Update, [&](Probe&) {
                                      if (made) return;
                                      // Awake and OnEnable run inside this call, so their lines
                                      // come before `made`. The new object takes no part in the
                                      // rest of this frame, not even LateUpdate, because it has
                                      // not started.
                                      made = &MakeProbe("New");
                                      doomed = &MakeProbe("Brief");
                                      // The object is destroyed in the frame that made it, so it
                                      // never starts, yet it still gets OnDisable and OnDestroy.
                                      // The pointer must not be used once the frame has ended.
                                      Destroy(&doomed->gameObject());
                                      Note("made");
                                  }}});
    Journal().clear();
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), ElementsAre("Maker.Start", "Maker.FixedUpdate", "Maker.Update", "New.Awake",
                                       "New.OnEnable", "Brief.Awake", "Brief.OnEnable", "made",
                                       "Maker.LateUpdate", "Brief.OnDisable", "Brief.OnDestroy"));
    Journal().clear();
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), ElementsAre("New.Start", "Maker.FixedUpdate", "New.FixedUpdate", "Maker.Update",
                                       "New.Update", "Maker.LateUpdate", "New.LateUpdate"));
    EXPECT_EQ(GameObject::Find("Brief"), nullptr);
}

// Per-frame hooks however a class comes by them: declared private, inherited from an intermediate
// base, added by a subclass that has no Behaviour of its own, or on a class written by hand.
class PrivateHooks : public Behaviour<PrivateHooks> {
  private:
    void FixedUpdate() override { Note("PrivateHooks.FixedUpdate"); }
    void Update() override { Note("PrivateHooks.Update"); }
    void LateUpdate() override { Note("PrivateHooks.LateUpdate"); }
};
class UpdatingBase : public Component {
  public:
    // The name comes from the most derived class, so the journal shows `ViaBase.Update` although
    // the hook is written here.
    void Update() override { Note(std::string(TypeName()) + ".Update"); }
};
class ViaBase : public Behaviour<ViaBase, UpdatingBase> {};
class UpdateOnly : public Behaviour<UpdateOnly> {
  public:
    void Update() override { Note("UpdateOnly.Update"); }
};
// Has to be called in two passes: Update comes from its base, LateUpdate from itself. Neither may
// hide the other.
class LateToo : public UpdateOnly {
  public:
    void LateUpdate() override { Note("LateToo.LateUpdate"); }
};
// Supplies TypeName and Clone itself, without the Behaviour template, to show that the passes do
// not depend on that template to find a hook.
class ByHand : public Component {
  public:
    std::string_view TypeName() const override { return "ByHand"; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ByHand>(*this); }
    void FixedUpdate() override { Note("ByHand.FixedUpdate"); }
};

TEST_F(LifecycleTest, EveryOverriddenPassHookIsCalled) {
    Runtime rt(RuntimeConfig{});
    GameObject* o = GameObject::Create("O");
    o->AddComponent<PrivateHooks>();
    o->AddComponent<ViaBase>();
    o->AddComponent<LateToo>();
    o->AddComponent<ByHand>();
    rt.Frame(kStep);
    // The passes run one after another, and within a pass the components are called in the order
    // they were added.
    EXPECT_THAT(Journal(), ElementsAre("PrivateHooks.FixedUpdate", "ByHand.FixedUpdate",
                                       "PrivateHooks.Update", "ViaBase.Update", "UpdateOnly.Update",
                                       "PrivateHooks.LateUpdate", "LateToo.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeAndStopsItsPasses) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    Probe& c = MakeProbe("C", &p.gameObject());
    Probe& g = MakeProbe("G", &c.gameObject());
    // The updates counter goes on counting, and the test uses it to see which frames reached a
    // probe.
    for (Probe* probe : {&p, &c, &g}) probe->notePasses = false;
    rt.Frame(kStep);
    EXPECT_EQ(GameObject::Find("G"), &g.gameObject());

    Journal().clear();
    p.gameObject().SetActive(false);
    // The hooks run from the parent down, within the call to SetActive.
    EXPECT_THAT(Journal(), ElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable"));
    EXPECT_FALSE(g.gameObject().activeInHierarchy());
    // An object's own switch stays as it was set; only the combined state changes with the parent.
    // That is how G can come back later without being switched on itself.
    EXPECT_TRUE(g.gameObject().activeSelf());
    EXPECT_FALSE(g.isActiveAndEnabled());
    // Find passes over inactive objects, including those that are inactive only because of a
    // parent.
    EXPECT_EQ(GameObject::Find("G"), nullptr);

    // Switching a child off under an inactive parent changes nothing a hook would see.
    Journal().clear();
    c.gameObject().SetActive(false);
    rt.Frame(kStep);
    p.gameObject().SetActive(true);
    // C's own switch was turned off meanwhile, so C and the G below it stay off when P returns.
    EXPECT_THAT(Journal(), ElementsAre("P.OnEnable"));
    rt.Frame(kStep);
    // P missed the second frame and ran in the first and third. C and G ran only in the first.
    EXPECT_EQ(p.updates, 2);
    EXPECT_EQ(c.updates, 1);
    EXPECT_EQ(g.updates, 1);

    Journal().clear();
    c.gameObject().SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("C.OnEnable", "G.OnEnable"));
    rt.Frame(kStep);
    EXPECT_EQ(g.updates, 2);
    // Start runs once in a component's life, so coming back notes OnEnable alone.
    EXPECT_THAT(JournalSince("C.OnEnable"), ElementsAre("C.OnEnable", "G.OnEnable"));  // no second Start
}

TEST_F(LifecycleTest, DisablingAComponentSkipsItsPassesAndKeepsItsNeighbours) {
    Runtime rt(RuntimeConfig{});
    // Built while inactive so that `late` can be disabled before any hook has run.
    GameObject* o = MakeInactive("O");
    Probe& x = o->AddComponent<Probe>("X");
    Probe& y = o->AddComponent<Probe>("Y");
    Probe& late = o->AddComponent<Probe>("Late");
    for (Probe* probe : {&x, &y, &late}) probe->notePasses = false;
    late.SetEnabled(false);  // disabled before the object ever became active
    o->SetActive(true);
    // Awake follows the object's activity and ignores the component's own switch, so `Late` wakes
    // here, but it gets neither OnEnable nor Start until it is enabled.
    EXPECT_THAT(Journal(), ElementsAre("X.Awake", "X.OnEnable", "Y.Awake", "Y.OnEnable", "Late.Awake"));
    rt.Frame(kStep);

    Journal().clear();
    x.SetEnabled(false);
    EXPECT_THAT(Journal(), ElementsAre("X.OnDisable"));
    EXPECT_FALSE(x.isActiveAndEnabled());
    rt.Frame(kStep);
    EXPECT_EQ(x.updates, 1);
    EXPECT_EQ(y.updates, 2);

    Journal().clear();
    x.SetEnabled(true);
    late.SetEnabled(true);
    rt.Frame(kStep);
    // X had started before, so only its OnEnable comes back; Late gets its first OnEnable in the
    // call and its Start in the frame.
    EXPECT_THAT(Journal(), ElementsAre("X.OnEnable", "Late.OnEnable", "Late.Start"));
    // X ran in the first and third frames, Late in the third only.
    EXPECT_EQ(x.updates, 2);
    EXPECT_EQ(late.updates, 1);

    // Disabling and enabling on an inactive object is remembered, not announced.
    Journal().clear();
    // Y is switched off while its object is inactive. It has already had its OnDisable from the
    // object, so the switch causes no second one, and Y is simply missing from the OnEnable lines
    // that follow.
    o->SetActive(false);
    y.SetEnabled(false);
    o->SetActive(true);
    EXPECT_THAT(Journal(),
                ElementsAre("X.OnDisable", "Y.OnDisable", "Late.OnDisable", "X.OnEnable", "Late.OnEnable"));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectFirstBecomesActive) {
    Runtime rt(RuntimeConfig{});
    GameObject* parent = MakeInactive("Parent");
    parent->AddComponent<Probe>("Parent");
    Probe& child = MakeProbe("Child", parent);
    // This object has its own switch off as well, so activating the parent wakes Child but leaves
    // Off without even its Awake.
    GameObject* off = MakeInactive("Off", parent);
    off->AddComponent<Probe>("Off");
    for (int i = 0; i < 3; ++i) rt.Frame(kStep);
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(child.updates, 0);

    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"));
    Journal().clear();
    rt.Frame(kStep);
    // Both objects finish one pass before either begins the next.
    EXPECT_THAT(Journal(),
                ElementsAre("Parent.Start", "Child.Start", "Parent.FixedUpdate", "Child.FixedUpdate",
                            "Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"));
}

// A component whose hook switches its own object off, the first time round; a second component T
// sits after it on the same object.
TEST_F(LifecycleTest, AHookMaySwitchItsOwnObjectOff) {
    struct Case {
        Hook hook;
        std::vector<std::string> journal;
        int updatesOfT;
    };
    // When Awake or OnEnable switches the object off, T is not woken until the object is active
    // again. When Start does it, T's Start moves to the next frame; when Update does it, T's
    // Update is skipped for that frame. S does not repeat its Awake or Start.
    const std::vector<Case> cases = {
        {Hook::Awake,
         {"activate", "S.Awake", "frame", "reactivate", "S.OnEnable", "T.Awake", "T.OnEnable", "frame",
          "S.Start", "T.Start"},
         1},
        {Hook::OnEnable,
         {"activate", "S.Awake", "S.OnEnable", "S.OnDisable", "frame", "reactivate", "S.OnEnable", "T.Awake",
          "T.OnEnable", "frame", "S.Start", "T.Start"},
         1},
        {Hook::Start,
         {"activate", "S.Awake", "S.OnEnable", "T.Awake", "T.OnEnable", "frame", "S.Start", "S.OnDisable",
          "T.OnDisable", "reactivate", "S.OnEnable", "T.OnEnable", "frame", "T.Start"},
         1},
        {Hook::Update,
         {"activate", "S.Awake", "S.OnEnable", "T.Awake", "T.OnEnable", "frame", "S.Start", "T.Start",
          "S.OnDisable", "T.OnDisable", "reactivate", "S.OnEnable", "T.OnEnable", "frame"},
         1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(test::kHookNames[static_cast<std::size_t>(tc.hook)]));
        // The runtime of the previous round ended after that round's checks and noted its objects'
        // last hooks; they are dropped here.
        Journal().clear();
        Runtime rt(RuntimeConfig{});
        // Starting inactive puts both components in place before any hook runs. On an active
        // object S would wake, and might switch the object off, before T was added.
        GameObject* o = MakeInactive("O");
        bool done = false;
        Probe& s = o->AddComponent<Probe>("S", Probe::Actions{{tc.hook, [&done](Probe& p) {
                                                                   // `std::exchange` returns the old value, so only the
                                                                   // first call goes on. Otherwise the OnEnable and
                                                                   // Update cases would switch the object off again
                                                                   // after it is reactivated.
                                                                   if (std::exchange(done, true)) return;
                                                                   p.gameObject().SetActive(false);
                                                               }}});
        Probe& t = o->AddComponent<Probe>("T");
        s.notePasses = t.notePasses = false;

        Note("activate");
        o->SetActive(true);
        Note("frame");
        rt.Frame(kStep);
        EXPECT_FALSE(o->activeInHierarchy());
        Note("reactivate");
        o->SetActive(true);
        Note("frame");
        rt.Frame(kStep);
        EXPECT_THAT(Journal(), ElementsAreArray(tc.journal));
        // The only update T gets is in the second frame: in the first one the object is off before
        // T's turn in the Update pass.
        EXPECT_EQ(t.updates, tc.updatesOfT);
    }
}

TEST_F(LifecycleTest, AnObjectDestroyedInItsOwnHookFinishesTheFrameThenLeaves) {
    for (Hook hook : {Hook::Start, Hook::FixedUpdate, Hook::Update, Hook::LateUpdate}) {
        SCOPED_TRACE(std::string(test::kHookNames[static_cast<std::size_t>(hook)]));
        Journal().clear();
        Runtime rt(RuntimeConfig{});
        int findsDuringFrame = 0;
        MakeProbe("D", nullptr, {{hook, [](Probe& p) {
                                      Destroy(&p.gameObject());
                                      Destroy(&p.gameObject());  // a second call does nothing
                                      EXPECT_TRUE(p.gameObject().destroyRequested());
                                  }}});
        Probe& watcher = MakeProbe("W", nullptr, {{Hook::LateUpdate, [&](Probe&) {
                                                       if (GameObject::Find("D")) ++findsDuringFrame;
                                                   }}});
        watcher.notePasses = false;
        Journal().clear();
        rt.Frame(kStep);
        rt.Frame(kStep);
        // The journal is the same for all four hooks: even an object destroyed in Start goes
        // through the three passes of that frame before it leaves, and the second frame adds
        // nothing.
        EXPECT_THAT(Journal(), ElementsAre("D.Start", "W.Start", "D.FixedUpdate", "D.Update", "D.LateUpdate",
                                           "D.OnDisable", "D.OnDestroy"));
        // The watcher looks in LateUpdate in both frames. It finds D in the first, although D's
        // destruction was already requested, and not in the second.
        EXPECT_EQ(findsDuringFrame, 1);  // findable until the end of its last frame
        EXPECT_EQ(GameObject::Find("D"), nullptr);
    }
}

// A destroys objects before and after it in the pass: each stays usable to the end of the frame,
// then its tree leaves (OnDisable for the whole tree before any OnDestroy) and hears nothing more.
TEST_F(LifecycleTest, DestroyingOthersDuringAPassTakesEffectAtTheEndOfTheFrame) {
    Runtime rt(RuntimeConfig{});
    Probe& before = MakeProbe("Before");
    // Set only after A exists, so that the pass order is Before, A, After. The hook captures the
    // variable by reference and first reads it in frame 2, when it is set.
    Probe* after = nullptr;
    Probe& a = MakeProbe("A", nullptr, {{Hook::Update, [&](Probe&) {
                                             if (Time::frameCount() != 2) return;
                                             Destroy(&after->gameObject());
                                             Destroy(&before.gameObject());
                                             after->Invoke("Ping", 0.5f);  // outlives its owner: never fires
                                         }}});
    a.notePasses = false;
    after = &MakeProbe("After");
    Probe& child = MakeProbe("Child", &after->gameObject());
    Probe& grandchild = MakeProbe("Grandchild", &child.gameObject());
    for (Probe* p : {&before, after, &child, &grandchild}) p->notePasses = false;
    rt.Frame(kStep);

    Journal().clear();
    rt.Frame(kStep);
    // A copy, because the journal is cleared below.
    const std::vector<std::string> frame2 = Journal();
    // The After tree: torn down as one, its OnDisable hooks before its OnDestroy hooks.
    auto at = [&](const char* line) {
        // Gives the line's position, or the journal's size if it is missing. A missing line would
        // still satisfy the comparison of a disable with a destroy, so the destroy's position is
        // checked against the size as well.
        return std::find(frame2.begin(), frame2.end(), line) - frame2.begin();
    };
    for (auto* disable : {"After.OnDisable", "Child.OnDisable", "Grandchild.OnDisable"})
        for (auto* destroy : {"After.OnDestroy", "Child.OnDestroy", "Grandchild.OnDestroy"}) {
            EXPECT_LT(at(disable), at(destroy)) << disable << " / " << destroy;
            EXPECT_LT(at(destroy), static_cast<std::ptrdiff_t>(frame2.size())) << destroy;
        }
    EXPECT_LT(at("After.OnDestroy"), at("Before.OnDisable"));  // in the order they were destroyed
    EXPECT_LT(at("Before.OnDisable"), at("Before.OnDestroy"));

    Journal().clear();
    // Three frames of 0.25 s pass the 0.5 s at which After's Ping would have been due.
    for (int i = 0; i < 3; ++i) rt.Frame(0.25);
    EXPECT_THAT(Journal(), IsEmpty());
    for (auto* name : {"Before", "After", "Child", "Grandchild"})
        EXPECT_EQ(GameObject::Find(name), nullptr) << name;
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

// A dying object's hooks may still make children under it (an effect left behind): they go with it,
// and so does what they scheduled.
TEST_F(LifecycleTest, ChildrenMadeByADyingObjectsHooksGoWithIt) {
    Runtime rt(RuntimeConfig{});
    // Returns a hook that keeps its own copy of the name, since it runs long after `spawn` has
    // returned.
    auto spawn = [](std::string name) {
        return [name](Probe& p) {
            Probe& child = MakeProbe(name, &p.gameObject());
            // If the child survived, this call would fire within the frames that follow and show
            // up as a Ping line.
            child.Invoke("Ping", 0);
        };
    };
    Probe& crate = MakeProbe("Crate", nullptr,
                             {{Hook::OnDisable, spawn("Splinter")}, {Hook::OnDestroy, spawn("Spark")}});
    crate.notePasses = false;
    rt.Frame(kStep);
    Journal().clear();
    // Requested between frames, the destruction takes effect at the end of the next frame, where
    // the two hooks make their children.
    Destroy(&crate.gameObject());
    for (int i = 0; i < 3; ++i) rt.Frame(kStep);
    // Neither Splinter nor Spark appears with any hook: a child made under a dying object does not
    // even wake.
    EXPECT_THAT(Journal(), ElementsAre("Crate.OnDisable", "Crate.OnDestroy"));
    for (auto* name : {"Crate", "Splinter", "Spark"}) EXPECT_EQ(GameObject::Find(name), nullptr) << name;
}

TEST_F(LifecycleTest, ADestroyedComponentLeavesItsObjectRunning) {
    Runtime rt(RuntimeConfig{});
    GameObject* o = GameObject::Create("O");
    Probe& gone = o->AddComponent<Probe>("Gone");
    Probe& stays = o->AddComponent<Probe>("Stays");
    gone.notePasses = stays.notePasses = false;
    rt.Frame(kStep);
    Journal().clear();
    // What a lookup finds changes only with the components version, so a cached lookup holds.
    const std::uint64_t version = o->componentsVersion();
    Destroy(&gone);
    Destroy(&gone);
    EXPECT_EQ(o->GetComponent<Probe>(), &gone);  // until the end of the frame
    // The request alone changes nothing that a lookup finds, so the version stays the same until
    // the component is really removed. Adding one changes it as well.
    EXPECT_EQ(o->componentsVersion(), version);
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), ElementsAre("Gone.OnDisable", "Gone.OnDestroy"));
    EXPECT_EQ(o->GetComponent<Probe>(), &stays);
    EXPECT_NE(o->componentsVersion(), version);
    const std::uint64_t later = o->componentsVersion();
    o->AddComponent<Probe>("Third").notePasses = false;
    EXPECT_NE(o->componentsVersion(), later);
    // Stays and Third; the removed component no longer counts.
    EXPECT_EQ(o->components().size(), 2u);
    rt.Frame(kStep);
    // One update for each of the three frames; losing its neighbour cost it none.
    EXPECT_EQ(stays.updates, 3);
    EXPECT_TRUE(o->activeInHierarchy());
}

TEST_F(LifecycleTest, ADelayedDestroyWaitsForScaledTime) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    // Trace of the scaled clock: 0.05 s, then ten frames that add nothing at scale 0, then 0.08 s,
    // where P is still there, and 0.11 s, where the 0.1 s are over and it leaves.
    Destroy(&p.gameObject(), 0.1f);
    Journal().clear();
    rt.Frame(0.05);
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) rt.Frame(0.05);
    EXPECT_NE(GameObject::Find("P"), nullptr);
    Time::SetTimeScale(1);
    rt.Frame(0.03);
    EXPECT_NE(GameObject::Find("P"), nullptr);
    rt.Frame(0.03);
    EXPECT_EQ(GameObject::Find("P"), nullptr);
    EXPECT_THAT(Journal(), ElementsAre("P.Start", "P.OnDisable", "P.OnDestroy"));
}

// A component that throws from a hook: one error line names it and the hook; the frame goes on for
// everyone else, and the thrower still runs its later hooks and leaves cleanly.
TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    for (Hook hook : {Hook::Awake, Hook::OnEnable, Hook::Start, Hook::FixedUpdate, Hook::Update,
                      Hook::LateUpdate, Hook::OnDisable, Hook::OnDestroy}) {
        const std::string name(test::kHookNames[static_cast<std::size_t>(hook)]);
        SCOPED_TRACE(name);
        Journal().clear();
        LogCapture logs;
        {
            Runtime rt(RuntimeConfig{});
            Probe& bad =
                MakeProbe("Bad", nullptr, {{hook, [](Probe&) { throw std::runtime_error("boom"); }}});
            Probe& good = MakeProbe("Good");
            bad.notePasses = good.notePasses = false;
            rt.Frame(kStep);
            rt.Frame(kStep);
            EXPECT_EQ(good.updates, 2);
            // The counter still reaches 2 when Update is the hook that throws, so a failure in one
            // frame does not take the component out of the next.
            EXPECT_EQ(bad.updates, 2);
            Destroy(&bad.gameObject());
            Destroy(&good.gameObject());
            rt.Frame(kStep);
        }
        // Reads from Good's Awake on, which leaves out Bad's own Awake and OnEnable. The rest is
        // the same whichever hook throws, as Bad's lines are noted before the exception leaves the
        // hook.
        EXPECT_THAT(JournalSince("Good.Awake"),
                    ElementsAre("Good.Awake", "Good.OnEnable", "Bad.Start", "Good.Start", "Bad.OnDisable",
                                "Bad.OnDestroy", "Good.OnDisable", "Good.OnDestroy"));
        const auto errors = logs.Errors();
        ASSERT_FALSE(errors.empty());
        for (const auto& e : errors) EXPECT_EQ(e, "Probe on 'Bad' failed in " + name + ": boom");
        const bool pass = hook == Hook::FixedUpdate || hook == Hook::Update || hook == Hook::LateUpdate;
        // Destroy was requested between frames, so Bad also goes through the passes of the third
        // frame and throws there once more.
        EXPECT_EQ(errors.size(), pass ? 3u : 1u);  // the passes throw in each of the three frames
    }
}

TEST_F(LifecycleTest, ATimedCallOrRoutineThatThrowsIsLoggedWithItsOwner) {
    LogCapture logs;
    Runtime rt(RuntimeConfig{});
    Probe& bad = MakeProbe("Bad");
    Probe& good = MakeProbe("Good");
    bad.notePasses = good.notePasses = false;
    // Both calls are due in the same frame; the exception from the first must not keep the second
    // from firing.
    bad.Invoke("Fail", 0);
    bad.Invoke("Ping", 0);
    // The lambda is called on the spot and captures nothing. A captured value would live in the
    // lambda object, which is gone by the time the routine resumes in the next frame.
    bad.StartCoroutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }());
    rt.Frame(kStep);
    rt.Frame(kStep);
    // The timed call fails in the first frame and the routine in the second, which fixes their
    // order.
    EXPECT_THAT(logs.Errors(), ElementsAre("Probe on 'Bad' failed in Fail: boom",
                                           "Probe on 'Bad' failed in coroutine: routine broke"));
    // Nothing follows Ping in the journal, so it fired just once.
    EXPECT_THAT(JournalSince("Bad.Ping"), ElementsAre("Bad.Ping"));
    EXPECT_EQ(good.updates, 2);
    EXPECT_EQ(bad.updates, 2);
}

}  // namespace
}  // namespace dh
