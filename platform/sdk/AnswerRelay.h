// How a component hears an outside service: an answer or event comes on the service's thread and is
// handed to the main thread, where it runs only while the component that asked lives. Once the
// component has gone (Close, from its OnDestroy), nothing more is handed over, so a late answer never
// reaches a runtime that has ended.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/runtime/MainThreadQueue.h"

namespace dh::sdk {

class AnswerRelay {
public:
    // Main thread: answers from now on go to `queue`.
    void Open(MainThreadQueue& queue) {
        Close();
        box_ = std::make_shared<Box>();
        box_->queue = &queue;
    }
    // Main thread: nothing handed over from now on runs, and nothing more is handed over.
    void Close() {
        const std::shared_ptr<Box> box = std::move(box_);  // kept until the lock is let go
        if (!box) return;
        std::lock_guard lock(box->mutex);
        box->queue = nullptr;
        box->alive = false;
    }
    bool open() const { return box_ != nullptr; }

    // A callable for the service: called on any thread with the answer's arguments, it hands
    // `onMain(args…)` to the main thread. Without an open mailbox the answer is dropped.
    template <typename F>
    auto Relay(F onMain) const {
        return [box = box_, onMain = std::move(onMain)](const auto&... args) {
            if (!box) return;
            std::lock_guard lock(box->mutex);
            if (!box->queue) return;
            box->queue->Post([box, onMain, args...] {
                if (box->alive) onMain(args...);
            });
        };
    }

private:
    struct Box {
        std::mutex mutex;
        MainThreadQueue* queue = nullptr;
        bool alive = true;  // read and cleared on the main thread only
    };
    std::shared_ptr<Box> box_;
};

}  // namespace dh::sdk
