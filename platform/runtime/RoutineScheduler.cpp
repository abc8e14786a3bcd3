// Routines: resumed in the order they were started, after Update; a routine finished or stopped
// while it runs is freed once it has returned control.
#include "platform/runtime/internal/RoutineScheduler.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh {

// Drives coroutines as tasks, each owned by a component and holding a root coroutine plus the
// innermost one to resume. Start() runs a routine at once up to its first wait; Suspend() records
// what it waits for, and Run() resumes those that are due. A finished child hands control straight
// to the parent awaiting it, while a finished root returns to Resume(). Ending a task only marks
// it in Finish(); Compact() destroys the coroutine later, when none is being resumed.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation) return next;
    return std::noop_coroutine();
}

// The child joins the parent's task and runs at once. If P awaits C, C becomes the resume point,
// so later frames resume C directly and P continues only when C ends.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    if (auto* t = parent.promise().task) t->resumePoint = child;
    return child;
}

// The child has ended, so the task must stop pointing at it. Rethrowing here lets the parent catch
// the child's error at its co_await.
void Routine::ChildAwaiter::await_resume() {
    if (child) {
        if (auto* t = child.promise().task) t->resumePoint = {};
        if (child.promise().error) std::rethrow_exception(child.promise().error);
    }
}

namespace internal {

void SuspendRoutine(Routine::Handle h, WaitKind kind, double amount, std::shared_ptr<AsyncStateBase> async) {
    Runtime* rt = Runtime::Current();
    if (!rt || !h.promise().task) return;  // awaited outside a started routine: it simply stays suspended
    rt->routines().Suspend(h, kind, amount, std::move(async));
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
}

void RoutineScheduler::Suspend(Routine::Handle h, WaitKind kind, double amount,
                               std::shared_ptr<AsyncStateBase> async) {
    RoutineTask* t = h.promise().task;
    t->resumePoint = h;
    t->kind = kind;
    t->async = std::move(async);
    // A scaled wait of 2.5 begun at time 10 ends at 12.5; a frame wait begun in frame 10 is due
    // from frame 11. An async wait has no deadline: Run() polls its ready flag.
    switch (kind) {
        case WaitKind::Scaled: t->until = clock_.time + amount; break;
        case WaitKind::Real: t->until = clock_.unscaledTime + amount; break;
        case WaitKind::Frame: t->frame = clock_.frameCount; break;
        default: break;
    }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || RuntimeAccess::IsDestroyed(owner)) {
        LogError("Coroutine couldn't be started because the game object '", owner.gameObject().name,
                 "' is inactive");
        h.destroy();
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = &owner;
    task->root = h;
    task->resumePoint = h;
    h.promise().task = task.get();
    // The task is on the heap, so this reference survives tasks_ growing when the routine starts
    // others.
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    ++RuntimeAccess::RunningRoutines(owner);
    // Copied before Compact(), which frees the task if the routine ended in its first run.
    RoutineId id{t.id};
    Resume(t);
    Compact();
    return id;
}

void RoutineScheduler::Resume(RoutineTask& t) {
    t.kind = WaitKind::None;
    t.async.reset();
    t.running = true;
    ++depth_;
    auto point = t.resumePoint ? t.resumePoint : std::coroutine_handle<>(t.root);
    point.resume();
    --depth_;
    t.running = false;
    if (t.root.done() && !t.finished) {
        if (auto err = t.root.promise().error) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            if (t.owner) {
                ReportHookFailure(*t.owner, "coroutine", what.c_str());
            } else {
                LogError("A coroutine failed: ", what);
            }
        }
        Finish(t);
    }
}

// Acts once per task, so the owner's running count drops only once. The coroutine is left alone
// because it may be the one calling.
void RoutineScheduler::Finish(RoutineTask& t) {
    if (t.finished) return;
    t.finished = true;
    if (t.owner) --RuntimeAccess::RunningRoutines(*t.owner);
    t.owner = nullptr;
}

void RoutineScheduler::Stop(Component& owner, RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id.value && t->owner == &owner) Finish(*t);
    Compact();
}

void RoutineScheduler::StopAll(Component& owner) {
    if (RuntimeAccess::RunningRoutines(owner) == 0) return;
    for (auto& t : tasks_)
        if (t->owner == &owner) Finish(*t);
    Compact();
}

void RoutineScheduler::Run() {
    const std::size_t n = tasks_.size();  // routines started during the pass wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.running) continue;
        bool due = false;
        switch (t.kind) {
            // The 1e-9 margin keeps a clock left just short of the deadline by rounding from
            // costing another frame.
            case WaitKind::Scaled: due = clock_.time >= t.until - 1e-9; break;
            case WaitKind::Real: due = clock_.unscaledTime >= t.until - 1e-9; break;
            case WaitKind::Frame: due = clock_.frameCount > t.frame; break;
            case WaitKind::Async: due = t.async && t.async->ready; break;
            case WaitKind::None: due = false; break;
        }
        if (due) Resume(t);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A routine being resumed may call Start() or Stop() while Run() walks tasks_ by index;
    // erasing then would shift the entries, so the outermost call clears them.
    if (depth_ > 0) return;
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) {
        if (!t->finished || t->running) return false;
        t->root.destroy();
        return true;
    });
}

}  // namespace internal
}  // namespace dh
