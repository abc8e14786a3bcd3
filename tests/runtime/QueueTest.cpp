// The main-thread queue: the one door from other threads into game state. Run under
// ThreadSanitizer in CI (label `threads`).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/Runtime.h"

namespace dh {
namespace {

using ::testing::ElementsAre;

// Producers post while the main thread runs frames: every item runs once, on the main thread, and
// each producer's items run in the order it posted them.
TEST(MainThreadQueueTest, ManyProducersWhileTheMainThreadRunsFrames) {
    constexpr int kProducers = 8;
    constexpr int kPerProducer = 10'000;
    Runtime rt(RuntimeConfig{});
    const std::thread::id mainThread = std::this_thread::get_id();

    // Written only by the work items, so only on the main thread.
    std::vector<std::vector<int>> seen(kProducers);
    int offMainThread = 0;
    std::atomic<int> producersDone{0};
    std::atomic<int> framesRun{0};
    std::latch go(kProducers + 1);

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            MainThreadQueue& queue = rt.mainThread();
            go.arrive_and_wait();
            for (int i = 0; i < kPerProducer; ++i) {
                // Halfway, each producer waits for a frame to have run, so that frames drain the
                // queue while it is being posted to however the threads are scheduled.
                if (i == kPerProducer / 2)
                    while (framesRun.load(std::memory_order_acquire) == 0) std::this_thread::yield();
                auto work = [&, p, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    seen[static_cast<std::size_t>(p)].push_back(i);
                };
                // Half the producers go through the game's facade, half hold the queue itself.
                if (p % 2 == 0) {
                    PostToMainThread(work);
                } else {
                    queue.Post(work);
                }
            }
            producersDone.fetch_add(1, std::memory_order_release);
        });
    }
    go.arrive_and_wait();
    int frames = 0;
    for (;;) {
        const bool allPosted = producersDone.load(std::memory_order_acquire) == kProducers;
        rt.Frame(1.0 / 60);  // drains what was posted before it
        ++frames;
        framesRun.store(frames, std::memory_order_release);
        if (allPosted && rt.mainThread().Pending() == 0) break;
    }
    for (auto& t : producers) t.join();

    EXPECT_GT(frames, 1);
    EXPECT_EQ(offMainThread, 0);
    for (int p = 0; p < kProducers; ++p) {
        SCOPED_TRACE("producer " + std::to_string(p));
        const auto& items = seen[static_cast<std::size_t>(p)];
        ASSERT_EQ(items.size(), static_cast<std::size_t>(kPerProducer));
        for (int i = 0; i < kPerProducer; ++i) ASSERT_EQ(items[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueueTest, WorkPostedDuringDeliveryWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("first");
        queue.Post([&] {
            ran.push_back("posted while delivering");
            queue.Post([&] { ran.push_back("and again"); });
        });
    });
    queue.Post([&] { ran.push_back("second"); });
    EXPECT_EQ(queue.Pending(), 2u);

    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_THAT(ran, ElementsAre("first", "second", "posted while delivering", "and again"));
}

TEST(MainThreadQueueTest, WorkThatThrowsIsLoggedAndTheRestRuns) {
    std::vector<std::string> errors;
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("no answer"); });
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.Drain(), 2u);
    SetLogSink(std::move(previous));
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(errors, ElementsAre("Main-thread work failed: no answer"));
}

}  // namespace
}  // namespace dh
