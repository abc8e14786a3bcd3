// Signals and connections: delivery in connection order, the rules for connecting and disconnecting
// during a pass, signals that go before their connections or during their own pass, and the two
// owners of connections the runtime has (a component, a singleton's seat).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Signal.h"
#include "platform/runtime/Singleton.h"
#include "tests/runtime/RuntimeTestSupport.h"

namespace dh {
namespace {

using test::Hook;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Slots named A, B, C … that note their name when called, and an action one of them runs once.
struct Slots {
    Signal<int> signal;
    std::map<std::string, Connection> connections;
    std::vector<std::string> heard;
    std::function<void(Slots&)> onceFromB;

    void Add(const std::string& name) {
        connections[name] = signal.Connect([this, name](int) {
            heard.push_back(name);
            if (name == "B" && onceFromB) std::exchange(onceFromB, nullptr)(*this);
        });
    }
    std::vector<std::string> Pass() {
        heard.clear();
        signal.Emit(0);
        return heard;
    }
};

TEST(SignalTest, SlotsHearEachEmitInConnectionOrderUntilTheirConnectionGoes) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> heard;
    Connection a = signal.Connect([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    std::optional<Connection> b = signal.Connect([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    signal.Emit(1, "x");
    EXPECT_THAT(heard, ElementsAre("a1x", "b1x"));
    EXPECT_EQ(signal.Count(), 2u);

    b.reset();  // dropping the connection disconnects
    Connection moved = std::move(a);
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(moved.connected());
    signal.Emit(2, "y");
    EXPECT_THAT(heard, ElementsAre("a1x", "b1x", "a2y"));

    moved.Disconnect();
    moved.Disconnect();  // a second time does nothing
    EXPECT_FALSE(signal);
    signal.Emit(3, "z");
    EXPECT_EQ(heard.size(), 3u);

    // An empty function is not a slot.
    Connection none = signal.Connect(std::function<void(int, const std::string&)>{});
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(signal.Count(), 0u);
}

TEST(SignalTest, ChangesDuringAPassTakeEffectAfterIt) {
    struct Case {
        const char* what;
        std::function<void(Slots&)> fromB;
        std::vector<std::string> first, second;
    };
    const std::vector<Case> cases = {
        {"B disconnects C, not yet called", [](Slots& s) { s.connections["C"].Disconnect(); },
         {"A", "B"}, {"A", "B"}},
        {"B disconnects A, already called", [](Slots& s) { s.connections["A"].Disconnect(); },
         {"A", "B", "C"}, {"B", "C"}},
        {"B disconnects itself", [](Slots& s) { s.connections["B"].Disconnect(); },
         {"A", "B", "C"}, {"A", "C"}},
        {"B connects D", [](Slots& s) { s.Add("D"); },
         {"A", "B", "C"}, {"A", "B", "C", "D"}},
        {"B drops every slot", [](Slots& s) { s.signal.DisconnectAll(); },
         {"A", "B"}, {}},
        {"B emits again", [](Slots& s) { s.signal.Emit(0); },
         {"A", "B", "A", "B", "C", "C"}, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        Slots s;
        for (const char* name : {"A", "B", "C"}) s.Add(name);
        s.onceFromB = c.fromB;
        EXPECT_EQ(s.Pass(), c.first) << c.what;
        EXPECT_EQ(s.Pass(), c.second) << c.what;
        EXPECT_EQ(s.signal.Count(), c.second.size()) << c.what;
    }
}

TEST(SignalTest, ConnectionsOutliveTheirSignalAsInertHandles) {
    Connection kept;
    {
        Signal<> signal;
        kept = signal.Connect([] {});
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();  // safe: the signal is gone

    // A signal destroyed by one of its own slots ends the pass there.
    auto owned = std::make_unique<Signal<>>();
    std::vector<std::string> heard;
    Connection first = owned->Connect([&] {
        heard.push_back("first");
        owned.reset();
    });
    Connection second = owned->Connect([&] { heard.push_back("second"); });
    owned->Emit();
    EXPECT_THAT(heard, ElementsAre("first"));
    EXPECT_FALSE(first.connected());
    EXPECT_FALSE(second.connected());
}

TEST(SignalTest, ASlotThatThrowsLeavesTheSignalSound) {
    Signal<> signal;
    int calls = 0;
    Connection later;
    Connection thrower = signal.Connect([&] {
        later.Disconnect();  // marked during the pass …
        throw std::runtime_error("boom");
    });
    later = signal.Connect([&] { ++calls; });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    EXPECT_EQ(signal.Count(), 1u);  // … and tidied when the pass ended by the throw
    thrower.Disconnect();
    Connection fresh = signal.Connect([&] { ++calls; });
    signal.Emit();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, ACopyStartsWithNoSlots) {
    Signal<> original;
    int calls = 0;
    Connection c = original.Connect([&] { ++calls; });
    Signal<> copy(original);
    copy.Emit();
    EXPECT_EQ(calls, 0);
    copy = original;
    EXPECT_TRUE(copy.empty());
    original.Emit();
    EXPECT_EQ(calls, 1);
}

// ---- owners of connections in the runtime --------------------------------------------------------

class SignalOwnerTest : public test::RuntimeTest {};

// A singleton as the game writes one.
class Seated : public Behaviour<Seated> {
  public:
    static inline Seated* mee = nullptr;
    void Awake() override { ClaimSingleton(mee, *this); }
    void OnDestroy() override { test::Note(mee == this ? "seated in OnDestroy" : "not seated in OnDestroy"); }
};

TEST_F(SignalOwnerTest, AComponentsConnectionsGoRightAfterItsOnDestroy) {
    Runtime rt(WithScenes({}));
    Signal<std::string> signal;
    test::Probe& probe = test::MakeProbe("Listener");
    probe.notePasses = false;
    probe.Own(signal.Connect([](const std::string& s) { test::Note("heard " + s); }));
    probe.On(Hook::OnDestroy, [&](test::Probe&) { signal.Emit("in OnDestroy"); });
    signal.Emit("alive");
    Destroy(&probe.gameObject());
    signal.Emit("same frame");  // destroyed at the end of the frame: it still listens
    rt.Frame(test::kStep);
    signal.Emit("after");
    EXPECT_THAT(test::JournalSince("heard alive"),
                ElementsAre("heard alive", "heard same frame", "Listener.Start", "Listener.OnDisable",
                            "Listener.OnDestroy", "heard in OnDestroy"));
    EXPECT_TRUE(signal.empty());
}

TEST_F(SignalOwnerTest, ASingletonIsSeatedWhileItLivesAndASecondIsLogged) {
    test::LogCapture log;
    Runtime rt(WithScenes({}));
    Template prefab("Prefab");
    prefab.root().AddComponent<Seated>();
    EXPECT_EQ(Seated::mee, nullptr);  // a template's component never wakes

    GameObject* first = Instantiate(prefab.root());
    Seated* one = first->GetComponent<Seated>();
    EXPECT_EQ(Seated::mee, one);
    EXPECT_THAT(log.Errors(), IsEmpty());

    GameObject* second = Instantiate(prefab.root());
    Seated* two = second->GetComponent<Seated>();
    EXPECT_EQ(Seated::mee, two);  // the newest takes the seat
    EXPECT_THAT(log.Errors(), ElementsAre("A second Seated woke while one lives: the new one takes its place"));

    Destroy(first);
    rt.Frame(test::kStep);
    EXPECT_EQ(Seated::mee, two);  // the older one's end leaves the newer seated
    Destroy(second);
    rt.Frame(test::kStep);
    EXPECT_EQ(Seated::mee, nullptr);
    // Each was still reachable during its own OnDestroy, the older one no longer.
    EXPECT_THAT(test::Journal(), ElementsAre("not seated in OnDestroy", "seated in OnDestroy"));
}

}  // namespace
}  // namespace dh
