// Signal<Args...>: the one way components tell each other that something happened, and Connection,
// the scoped handle of a registration (a slot on a signal, a singleton's seat, a row of the plug-in
// operation table) that undoes it when it goes.
//
//   Connection c = signal.Connect([this](bool rewarded) { ... });   // called by every Emit
//   signal.Emit(true);
//   c.Disconnect();  // or let `c` go out of scope; a component can Own(c) so it goes with it
//
// Everything runs on the main thread and nothing is locked. During an Emit, connecting and
// disconnecting are safe and take effect after the pass: a slot disconnected during the pass is not
// called later in it, and a slot connected during it waits for the next Emit. The signal may go before
// its connections (they become inert) or during its own Emit (the pass stops). A slot that throws
// leaves the signal sound and the exception goes to the emitter. A copy of a signal has no slots:
// a connection belongs to one signal.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace dh {

namespace internal {

// What a Connection undoes when it goes.
class Link {
public:
    virtual ~Link() = default;
    virtual void Cut() noexcept = 0;
    virtual bool Live() const noexcept = 0;
};

class SignalCore;

class SlotBase : public Link {
public:
    void Cut() noexcept override;
    bool Live() const noexcept override { return connected; }

    SignalCore* core = nullptr;  // null once disconnected or once the signal has gone
    bool connected = true;
};

// The slots of one signal. Held by shared pointer so that an Emit keeps it while a slot destroys the
// signal that owns it.
class SignalCore {
public:
    void Add(std::shared_ptr<SlotBase> slot);
    void Remove(SlotBase& slot) noexcept;
    // Disconnects every slot (the signal is going, or is told to drop them all).
    void Close() noexcept;
    std::size_t Count() const noexcept;

    std::vector<std::shared_ptr<SlotBase>> slots;
    unsigned emitting = 0;
    bool anyRemoved = false;  // disconnected slots wait in `slots` until no pass is running
    void Compact() noexcept;
};

// Counts an Emit in and out, also when a slot throws.
class EmitPass {
public:
    explicit EmitPass(SignalCore& core) : core_(core) { ++core_.emitting; }
    ~EmitPass() {
        if (--core_.emitting == 0 && core_.anyRemoved) core_.Compact();
    }
    EmitPass(const EmitPass&) = delete;
    EmitPass& operator=(const EmitPass&) = delete;

private:
    SignalCore& core_;
};

}  // namespace internal

class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<internal::Link> link) : link_(std::move(link)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            link_ = std::move(other.link_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Undoes the registration now; nothing if it is already undone.
    void Disconnect() noexcept {
        if (auto link = std::move(link_)) link->Cut();
    }
    // Lets go of the handle and leaves the registration in place for as long as what it registered
    // with lives (a listener that lasts as long as the button it listens to).
    void Detach() noexcept { link_.reset(); }
    bool connected() const noexcept { return link_ && link_->Live(); }
    explicit operator bool() const noexcept { return connected(); }

private:
    std::shared_ptr<internal::Link> link_;
};

template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    constexpr Signal() noexcept = default;
    Signal(const Signal&) noexcept {}
    Signal& operator=(const Signal&) noexcept { return *this; }
    Signal(Signal&&) = delete;
    Signal& operator=(Signal&&) = delete;
    ~Signal() {
        if (core_) core_->Close();
    }

    // The slot is called by every Emit from the next one on, until the connection goes. An empty
    // function is not connected (the connection comes back inert).
    template <typename F>
        requires std::is_invocable_v<F&, Args&...>
    [[nodiscard]] Connection Connect(F&& fn) {
        Slot call(std::forward<F>(fn));
        if (!call) return {};
        auto slot = std::make_shared<Node>();
        slot->fn = std::move(call);
        if (!core_) core_ = std::make_shared<internal::SignalCore>();
        core_->Add(slot);
        return Connection(std::move(slot));
    }

    // Calls the slots connected when the pass begins, in the order they were connected.
    void Emit(Args... args) {
        if (!core_) return;
        std::shared_ptr<internal::SignalCore> core = core_;
        internal::EmitPass pass(*core);
        const std::size_t n = core->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Indexed afresh each time: a slot connected during the pass may move the list.
            internal::SlotBase* slot = core->slots[i].get();
            if (slot->connected) static_cast<Node*>(slot)->fn(args...);
        }
    }

    // Disconnects every slot; their connections become inert.
    void DisconnectAll() noexcept {
        if (core_) core_->Close();
    }
    std::size_t Count() const noexcept { return core_ ? core_->Count() : 0; }
    bool empty() const noexcept { return Count() == 0; }
    // Whether any slot is connected: `if (signal) ...` asks whether anyone listens.
    explicit operator bool() const noexcept { return !empty(); }

private:
    struct Node : internal::SlotBase {
        Slot fn;
    };
    std::shared_ptr<internal::SignalCore> core_;
};

}  // namespace dh
