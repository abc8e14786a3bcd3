// The clock and what waits on it: fixed steps, time scale, timed calls (Invoke) and routines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/runtime/RuntimeTestSupport.h"

namespace dh {
namespace {

using test::Journal;
using test::LogCapture;
using test::MakeProbe;
using test::Note;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimeTest : public test::RuntimeTest {};

// Frames of an eighth of a second: exact in binary, so times add up exactly.
constexpr double kEighth = 0.125;

void Frames(Runtime& rt, int n, double step = kEighth) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndAreCappedPerFrame) {
    struct Row {
        double realDelta;
        float timeScale;
        int steps;
        float deltaTime;
    };
    // Carried through in order: the accumulator links one row to the next.
    // clang-format off
    const std::vector<Row> rows = {
        {0.02, 1, 1, 0.02f},
        {0.01, 1, 0, 0.01f},
        {0.01, 1, 1, 0.01f},
        {0.05, 1, 2, 0.05f},        // 0.01 left over
        {0.01, 1, 1, 0.01f},
        {0.5, 1, 8, 1.0f / 3},      // a hitch: 8 steps at most, scaled time capped, the rest dropped
        {0.01, 1, 0, 0.01f},        // no catching up after it
        {0.04, 0, 0, 0},            // paused: no scaled time, no steps
        {0.04, 0.5f, 1, 0.02f},     // half speed: 0.01 + 0.02 waiting → one step
        {0.01, 1, 1, 0.01f},
    };
    // clang-format on
    Runtime rt(RuntimeConfig{});
    int steps = 0;
    float stepDt = 0;
    rt.AddFixedSystem([&](float dt) {
        ++steps;
        stepDt = dt;
    });
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    double scaled = 0, real = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        Time::SetTimeScale(r.timeScale);
        steps = 0;
        const int fixedBefore = p.fixedUpdates;
        rt.Frame(r.realDelta);
        scaled += r.deltaTime;
        real += r.realDelta;
        EXPECT_EQ(steps, r.steps);
        EXPECT_EQ(p.fixedUpdates - fixedBefore, r.steps);
        EXPECT_NEAR(Time::deltaTime(), r.deltaTime, 1e-6);
        EXPECT_NEAR(Time::unscaledDeltaTime(), r.realDelta, 1e-6);
        EXPECT_NEAR(Time::time(), scaled, 1e-5);
        EXPECT_NEAR(Time::unscaledTime(), real, 1e-9);
        EXPECT_EQ(Time::frameCount(), static_cast<std::int64_t>(i + 1));
    }
    EXPECT_FLOAT_EQ(stepDt, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(TimeTest, AnInvokeFiresOnceAfterItsDelay) {
    LogCapture logs;
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    Journal().clear();
    p.Invoke("Ping", 0.5f);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    EXPECT_FALSE(p.IsInvoking("Pong"));
    Frames(rt, 3);
    EXPECT_THAT(Journal(), ElementsAre("P.Start"));
    EXPECT_TRUE(p.IsInvoking("Ping"));
    Frames(rt, 1);
    EXPECT_THAT(Journal(), ElementsAre("P.Start", "P.Ping"));
    EXPECT_FALSE(p.IsInvoking("Ping"));
    Frames(rt, 8);
    EXPECT_THAT(Journal(), ElementsAre("P.Start", "P.Ping"));

    p.Invoke("Missing", 0);
    EXPECT_FALSE(p.IsInvoking("Missing"));
    EXPECT_THAT(logs.Errors(), ElementsAre("Trying to Invoke method: Probe.Missing couldn't be called."));
}

TEST_F(TimeTest, RepeatingCallsAndCancellingByName) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    rt.Frame(kEighth);
    Journal().clear();
    p.InvokeRepeating("Ping", 0.25f, 0.25f);
    p.Invoke("Pong", 0.375f);
    for (int i = 0; i < 4; ++i) {
        rt.Frame(kEighth);
        Note("|");
    }
    EXPECT_THAT(Journal(), ElementsAre("|", "P.Ping", "|", "P.Pong", "|", "P.Ping", "|"));
    EXPECT_TRUE(p.IsInvoking("Ping"));
    EXPECT_FALSE(p.IsInvoking("Pong"));

    p.Invoke("Pong", 0.25f);
    p.CancelInvoke("Ping");
    EXPECT_FALSE(p.IsInvoking("Ping"));
    EXPECT_TRUE(p.IsInvoking("Pong"));
    Journal().clear();
    Frames(rt, 8);
    EXPECT_THAT(Journal(), ElementsAre("P.Pong"));

    p.Invoke("Ping", 0.25f);
    p.InvokeRepeating("Pong", 0, 0.125f);
    p.CancelInvoke();
    EXPECT_FALSE(p.IsInvoking("Ping"));
    EXPECT_FALSE(p.IsInvoking("Pong"));
    Journal().clear();
    Frames(rt, 8);
    EXPECT_THAT(Journal(), IsEmpty());
}

// Every call due in a frame fires in it, earliest first, even behind a repeating call that is due
// again before the frame's time; calls made by the calls wait for the next frame.
TEST_F(TimeTest, EveryCallDueInAFrameFiresInIt) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    rt.Frame(kEighth);
    Journal().clear();
    p.InvokeRepeating("Ping", 0, 0.05f);  // due at once, then every 0.05 s: again before Pong
    p.Invoke("Pong", 0.1f);
    rt.Frame(kEighth);
    EXPECT_THAT(Journal(), ElementsAre("P.Ping", "P.Pong"));
    EXPECT_FALSE(p.IsInvoking("Pong"));
}

// Calls a fraction of a second, seconds, a minute and minutes ahead, with ties, a repeating call,
// a call cancelled and one whose owner goes, fire in the first frame that reaches them, in due
// order, ties in the order they were made; at a high time scale a frame spans seconds.
TEST_F(TimeTest, CallsNearAndFarFireInDueOrderAcrossLongFrames) {
    Runtime rt(RuntimeConfig{});
    struct Call {
        std::string label;
        float delay;
    };
    // clang-format off
    const std::vector<Call> calls = {
        {"A", 0.25f}, {"B", 0.25f}, {"C", 0.5f}, {"D", 3}, {"E", 2.875f}, {"F", 3},
        {"G", 63.875f}, {"H", 64.5f}, {"I", 70}, {"J", 150}, {"K", 200}, {"L", 0.125f},
    };
    // clang-format on
    std::vector<Probe*> probes;
    for (const Call& c : calls) probes.push_back(&MakeProbe(c.label));
    Probe& repeating = MakeProbe("R");
    Probe& cancelled = MakeProbe("X");
    Probe& gone = MakeProbe("Y");
    for (Probe* p : probes) p->notePasses = false;
    for (Probe* p : {&repeating, &cancelled, &gone}) p->notePasses = false;
    rt.Frame(kEighth);
    const double start = Time::time();
    for (std::size_t i = 0; i < calls.size(); ++i) probes[i]->Invoke("Ping", calls[i].delay);
    repeating.InvokeRepeating("Ping", 65, 40);
    cancelled.Invoke("Pong", 150);
    cancelled.Invoke("Ping", 2);
    cancelled.CancelInvoke("Pong");
    gone.Invoke("Ping", 100);
    Destroy(&gone.gameObject());
    EXPECT_TRUE(probes[10]->IsInvoking("Ping"));
    EXPECT_FALSE(cancelled.IsInvoking("Pong"));

    // What must fire, by due time then by the order the calls were made.
    struct Due {
        double at;
        int order;
        std::string line;
    };
    std::vector<Due> due;
    for (std::size_t i = 0; i < calls.size(); ++i)
        due.push_back({start + calls[i].delay, static_cast<int>(i), calls[i].label + ".Ping"});
    for (int k = 0; k < 4; ++k) due.push_back({start + 65 + 40 * k, 100 + k, "R.Ping"});
    due.push_back({start + 2, 99, "X.Ping"});
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });

    Journal().clear();
    std::vector<std::string> expected;
    std::size_t next = 0;
    auto frame = [&] {
        rt.Frame(kEighth);
        Note("|");
        while (next < due.size() && due[next].at <= Time::time()) expected.push_back(due[next++].line);
        expected.push_back("|");
    };
    for (int i = 0; i < 8; ++i) frame();  // an eighth of a second a frame
    Time::SetTimeScale(24);               // three seconds a frame: longer than the nearest ring
    while (Time::time() < start + 220) frame();
    EXPECT_EQ(next, due.size());
    std::vector<std::string> fired;  // the calls and the frames, without Y's leaving
    for (const std::string& line : Journal())
        if (line == "|" || line.ends_with(".Ping") || line.ends_with(".Pong")) fired.push_back(line);
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(probes[10]->IsInvoking("Ping"));
    EXPECT_TRUE(repeating.IsInvoking("Ping"));
}

Routine NoteAfter(WaitAwaiter wait, std::string line) {
    co_await wait;
    Note(line);
}

Routine Ticker(std::string label, double every) {
    for (;;) {
        co_await Wait(every);
        Note(label + " tick");
    }
}

TEST_F(TimeTest, AtTimeScaleZeroScaledWaitsAndInvokesStandStillAndRealtimeWaitsGoOn) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    rt.Frame(kEighth);
    Journal().clear();
    p.Invoke("Ping", 0.25f);
    p.StartCoroutine(NoteAfter(Wait(0.25), "scaled wait"));
    p.StartCoroutine(NoteAfter(WaitRealtime(0.25), "real wait"));
    p.StartCoroutine(Ticker("T", 0.125));
    Time::SetTimeScale(0);
    for (int i = 0; i < 12; ++i) {
        rt.Frame(kEighth);
        Note("|");
    }
    EXPECT_THAT(Journal(),
                ElementsAre("|", "real wait", "|", "|", "|", "|", "|", "|", "|", "|", "|", "|", "|"));

    Journal().clear();
    Time::SetTimeScale(1);
    Frames(rt, 2);
    EXPECT_THAT(Journal(), ElementsAre("T tick", "P.Ping", "scaled wait", "T tick"));

    // Half speed: the waits measure scaled time, not frames.
    Journal().clear();
    Time::SetTimeScale(0.5f);
    Frames(rt, 4);
    EXPECT_THAT(Journal(), ElementsAre("T tick", "T tick"));
}

// Routines die with their owner; a deactivated object's routines stop for good while its timed
// calls go on (they belong to the component, which still exists).
TEST_F(TimeTest, PendingWorkOfADestroyedComponentOrADeactivatedObject) {
    Runtime rt(RuntimeConfig{});
    Probe& gone = MakeProbe("Gone");
    Probe& off = MakeProbe("Off");
    for (Probe* p : {&gone, &off}) {
        p->notePasses = false;
        p->Invoke("Ping", 0.25f);
        p->InvokeRepeating("Pong", 0.25f, 0.25f);
        p->StartCoroutine(Ticker(p->label, 0.125));
    }
    rt.Frame(kEighth);
    EXPECT_THAT(test::JournalSince("Gone.Start"),
                ElementsAre("Gone.Start", "Off.Start", "Gone tick", "Off tick"));

    Journal().clear();
    Destroy(&gone);
    off.gameObject().SetActive(false);
    EXPECT_TRUE(off.IsInvoking("Ping"));
    rt.Frame(kEighth / 2);  // nothing is due yet; Gone leaves at the end of this frame
    Frames(rt, 4);
    EXPECT_THAT(Journal(), ElementsAre("Off.OnDisable", "Gone.OnDisable", "Gone.OnDestroy",  //
                                       "Off.Ping", "Off.Pong", "Off.Pong"));

    Journal().clear();
    off.gameObject().SetActive(true);
    off.CancelInvoke("Pong");
    Frames(rt, 4);
    EXPECT_THAT(Journal(), ElementsAre("Off.OnEnable"));
}

Routine Inner(std::string label) {
    Note(label + " inner begins");
    co_await NextFrame();
    Note(label + " inner ends");
}

Routine Middle(std::string label) {
    Note(label + " middle begins");
    co_await Inner(label);
    co_await WaitRealtime(0.25);
    Note(label + " middle ends");
}

Routine Outer(std::string label) {
    Note(label + " begins");
    co_await Middle(label);
    co_await Wait(0.125);
    Note(label + " ends");
}

TEST_F(TimeTest, NestedRoutinesRunToTheirEndBeforeTheRoutineAwaitingThem) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    rt.Frame(kEighth);
    Journal().clear();
    p.StartCoroutine(Outer("R"));
    Note("started");
    for (int i = 0; i < 5; ++i) {
        rt.Frame(kEighth);
        Note("|");
    }
    EXPECT_THAT(Journal(), ElementsAre("R begins", "R middle begins", "R inner begins", "started",  //
                                       "R inner ends", "|", "|", "R middle ends", "|", "R ends", "|", "|"));

    // Destroying the owner while the innermost routine waits ends the whole chain.
    Journal().clear();
    p.StartCoroutine(Outer("S"));
    rt.Frame(kEighth);
    Destroy(&p);
    Frames(rt, 5);
    EXPECT_THAT(Journal(), ElementsAre("S begins", "S middle begins", "S inner begins", "S inner ends",
                                       "P.OnDisable", "P.OnDestroy"));
}

TEST_F(TimeTest, ARoutineAwaitsAResultCompletedFromTheMainThreadQueue) {
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    rt.Frame(kEighth);
    Journal().clear();

    Async<std::string> answer;
    p.StartCoroutine([](Async<std::string> a) -> Routine {
        std::string body = co_await a;
        Note("got " + body);
        Async<int> ready;
        ready.Complete(7);
        Note("and " + std::to_string(co_await ready));  // already there: no wait
    }(answer));
    Frames(rt, 3);
    EXPECT_THAT(Journal(), IsEmpty());

    MainThreadQueue& queue = rt.mainThread();
    std::thread worker([&queue, answer] { queue.Post([answer] { answer.Complete("hello"); }); });
    worker.join();
    EXPECT_FALSE(answer.Ready());
    rt.Frame(kEighth);
    EXPECT_TRUE(answer.Ready());
    EXPECT_THAT(Journal(), ElementsAre("got hello", "and 7"));
}

TEST_F(TimeTest, StoppingRoutines) {
    LogCapture logs;
    Runtime rt(RuntimeConfig{});
    Probe& p = MakeProbe("P");
    p.notePasses = false;
    rt.Frame(kEighth);
    Journal().clear();
    RoutineId a = p.StartCoroutine(Ticker("A", 0.125));
    RoutineId b = p.StartCoroutine(Ticker("B", 0.125));
    EXPECT_TRUE(a);
    EXPECT_NE(a.value, b.value);
    rt.Frame(kEighth);
    p.StopCoroutine(a);
    rt.Frame(kEighth);
    p.StopAllCoroutines();
    rt.Frame(kEighth);
    EXPECT_THAT(Journal(), ElementsAre("A tick", "B tick", "B tick"));

    // A routine of an inactive object does not start.
    Journal().clear();
    p.gameObject().SetActive(false);
    EXPECT_FALSE(p.StartCoroutine(NoteAfter(NextFrame(), "never")));
    p.gameObject().SetActive(true);
    Frames(rt, 2);
    EXPECT_THAT(Journal(), ElementsAre("P.OnDisable", "P.OnEnable"));
    EXPECT_EQ(logs.Errors().size(), 1u);
}

}  // namespace
}  // namespace dh
