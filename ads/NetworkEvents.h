// NetworkEvents: where the ad networks' events become signals, once, inside the adapter. The SDKs
// keep their own event shapes (sdk::Event, raised on their threads, and EngineAds' result callbacks);
// each one the adapter listens to is adapted here into a Signal emitted on the main thread, through
// the main-thread queue, and the adapter's handler is a slot on it.
//
// Everything lives as long as the holder: when it goes, every SDK handler is removed (once that
// returns no SDK thread is inside one, nor enters one again), the signals go, and an event already
// posted finds its signal gone and does nothing. The adapter keeps one holder for its life and one
// for the AdMob interstitial of the moment, so a dropped interstitial's late events touch nothing.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/Signal.h"
#include "platform/sdk/SdkEvent.h"

namespace dh {

class NetworkEvents {
  public:
    explicit NetworkEvents(MainThreadQueue& queue) : queue_(queue) {}
    NetworkEvents(const NetworkEvents&) = delete;
    NetworkEvents& operator=(const NetworkEvents&) = delete;
    ~NetworkEvents() {
        // The SDK handlers first, newest first; the signals and the slots after them.
        while (!subscriptions_.empty()) subscriptions_.pop_back();
        slots_.clear();
    }

    // `onMain(args…)` runs on the main thread for each raise of `event`, while this holder lives.
    template <typename... A, typename F>
    void Listen(sdk::Event<A...>& event, F onMain) {
        auto signal = std::make_shared<Signal<A...>>();
        slots_.push_back(signal->Connect(std::move(onMain)));
        auto id = event.Add(Poster(signal));
        subscriptions_.push_back(std::make_unique<Subscription<A...>>(event, id, std::move(signal)));
    }

    // A one-shot callback to hand an SDK call (EngineAds' show results): whichever thread calls it,
    // `onMain(result)` runs on the main thread, while this holder lives.
    template <typename R, typename F>
    auto Result(F onMain) {
        auto signal = std::make_shared<Signal<R>>();
        slots_.push_back(signal->Connect(std::move(onMain)));
        results_.push_back(signal);
        return Poster(std::move(signal));
    }

  private:
    // Callable from any thread: posts one Emit of the arguments, which does nothing once the signal
    // has gone.
    template <typename... A>
    auto Poster(const std::shared_ptr<Signal<A...>>& signal) {
        MainThreadQueue* queue = &queue_;
        std::weak_ptr<Signal<A...>> weak = signal;
        return [queue, weak](const A&... args) {
            queue->Post([weak, args...] {
                if (auto s = weak.lock()) s->Emit(args...);
            });
        };
    }

    struct SubscriptionBase {
        virtual ~SubscriptionBase() = default;
    };
    template <typename... A>
    struct Subscription final : SubscriptionBase {
        Subscription(sdk::Event<A...>& e, typename sdk::Event<A...>::Id i, std::shared_ptr<Signal<A...>> s)
            : event(e), id(i), signal(std::move(s)) {}
        ~Subscription() override { event.Remove(id); }
        sdk::Event<A...>& event;
        typename sdk::Event<A...>::Id id;
        std::shared_ptr<Signal<A...>> signal;
    };

    MainThreadQueue& queue_;
    std::vector<std::unique_ptr<SubscriptionBase>> subscriptions_;
    std::vector<std::shared_ptr<void>> results_;
    std::vector<Connection> slots_;
};

}  // namespace dh
