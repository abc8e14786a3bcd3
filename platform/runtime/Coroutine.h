// Routines: C++20 coroutines owned by a component, resumed on the main thread after Update.
//
//     Routine Blink() {
//         co_await Wait(0.5f);          // scaled time: stands still while the game is paused
//         co_await WaitRealtime(1.0f);  // real time
//         co_await NextFrame();
//         std::string body = co_await http.GetText(url);  // any Async<T>
//         co_await OtherRoutine();      // runs to its end, then this one goes on
//     }
//     StartCoroutine(Blink());
//
// A routine dies with its owner, and stops when the owner's object becomes inactive.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace dh {

namespace internal {
struct RoutineTask;

// The shared state behind Async<T>: completed on the main thread.
struct AsyncStateBase {
    bool ready = false;
};
}  // namespace internal

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        internal::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await on a Routine from inside another: the child runs to its end first.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{h_}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

namespace internal {
enum class WaitKind { None, Scaled, Real, Frame, Async };
// Suspends the running routine until the condition holds; used by the awaiters below.
void SuspendRoutine(Routine::Handle h, WaitKind kind, double amount,
                    std::shared_ptr<AsyncStateBase> async = nullptr);
}  // namespace internal

struct WaitAwaiter {
    internal::WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { internal::SuspendRoutine(h, kind, amount); }
    void await_resume() const noexcept {}
};

// Resumes once scaled game time has advanced by `seconds` (never at time scale 0).
inline WaitAwaiter Wait(double seconds) { return {internal::WaitKind::Scaled, seconds}; }
// Resumes once real time has advanced by `seconds`.
inline WaitAwaiter WaitRealtime(double seconds) { return {internal::WaitKind::Real, seconds}; }
// Resumes in the next frame.
inline WaitAwaiter NextFrame() { return {internal::WaitKind::Frame, 0}; }

// A result that arrives later, completed on the main thread (a worker posts through the main-thread
// queue). A routine awaits it with co_await; other code may poll Ready() and Get().
template <typename T>
class Async {
public:
    struct State : internal::AsyncStateBase {
        std::optional<T> value;
    };

    Async() : state_(std::make_shared<State>()) {}

    bool Ready() const { return state_->ready; }
    const T& Get() const { return *state_->value; }
    // Main thread only.
    void Complete(T value) const {
        state_->value = std::move(value);
        state_->ready = true;
    }

    // The producer's side of the result that does not keep it alive: a result nobody holds any more
    // (its routine stopped, its owner went) shows as Abandoned, so its work can stop early.
    class Weak {
    public:
        Weak() = default;
        bool Abandoned() const { return state_.expired(); }  // any thread
        // Main thread only. False, changing nothing, when the result was abandoned.
        bool Complete(T value) const {
            auto s = state_.lock();
            if (!s) return false;
            s->value = std::move(value);
            s->ready = true;
            return true;
        }

    private:
        friend class Async;
        explicit Weak(std::weak_ptr<State> s) : state_(std::move(s)) {}
        std::weak_ptr<State> state_;
    };
    Weak Producer() const { return Weak(state_); }

    bool await_ready() const noexcept { return state_->ready; }
    void await_suspend(Routine::Handle h) const {
        internal::SuspendRoutine(h, internal::WaitKind::Async, 0, state_);
    }
    T await_resume() const { return *state_->value; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace dh
