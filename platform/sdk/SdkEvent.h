// An event an outside service raises, often from a thread of its own: handlers are added and removed
// from any thread. A handler runs with the event's lock held, so once Remove returns the handler is
// neither running nor called again; a handler must not add or remove handlers of the same event.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace dh::sdk {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        std::lock_guard lock(mutex_);
        Id id = next_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(Id id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Raise(const Args&... args) const {
        std::lock_guard lock(mutex_);
        for (const auto& h : handlers_) h.second(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Id, Handler>> handlers_;
    Id next_ = 1;
};

}  // namespace dh::sdk
