// Routines in flight: what each waits for, resumed after Update; they die with their owner.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Coroutine.h"

namespace dh {
class Component;
}

namespace dh::internal {

struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> resumePoint;  // the innermost suspended routine
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::int64_t frame = 0;
    std::shared_ptr<AsyncStateBase> async;
    bool running = false;
    bool finished = false;  // done or stopped
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineId Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineId id);
    void StopAll(Component& owner);
    void Run();
    void Suspend(Routine::Handle h, WaitKind kind, double amount, std::shared_ptr<AsyncStateBase> async);
    std::size_t Count() const { return tasks_.size(); }

private:
    void Resume(RoutineTask& t);
    void Finish(RoutineTask& t);
    void Compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while a routine runs: finished tasks are freed after
};

}  // namespace dh::internal
