// A static value of the game that lives for one run of the program: the headless runner's `restart`
// (and the desktop host's return to the title) puts every such value back to its starting value, as
// a new process would start it.
#pragma once

#include <functional>
#include <utility>

namespace dh {

namespace internal {
void RegisterProcessStatic(std::function<void()> reset);
}

// Puts every ProcessStatic back to its starting value.
void ResetProcessStatics();

template <typename T>
class ProcessStatic {
public:
    template <typename... Args>
    explicit(sizeof...(Args) != 1) ProcessStatic(Args&&... initial)
        : initial_(std::forward<Args>(initial)...), value_(initial_) {
        internal::RegisterProcessStatic([this] { value_ = initial_; });
    }
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;

    template <typename U>
    ProcessStatic& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    const T initial_;
    T value_;
};

}  // namespace dh
