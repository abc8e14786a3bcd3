// The game's singletons (AdManager::instance, GameManager::mee, CarSelectionHandler::_instance …)
// keep a plain static pointer under the design's name, so that "is it there?" is a null test, and
// claim it through this one helper when they wake:
//
//   static inline GameManager* mee = nullptr;
//   void Awake() override { ClaimSingleton(mee, *this); … }
//
// The pointer is set at once and cleared when the component is destroyed (right after its
// OnDestroy, however it goes), and only while it still points at that component. A second one that
// wakes while one lives is logged as an error and takes the seat: callers reach the newest, and the
// older one's end no longer clears it (ClaimLatest, below, is for the one static the game sets on
// several components at once). A seat may be an interface the component implements (a peer
// seat that a lower layer owns); the component then claims each of its seats.
#pragma once

#include <concepts>
#include <memory>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Signal.h"

namespace dh {

namespace internal {

void LogSecondSingleton(std::string_view typeName);

template <typename Seat>
class SeatLink final : public Link {
public:
    SeatLink(Seat*& seat, Seat* holder) : seat_(seat), holder_(holder) {}
    void Cut() noexcept override {
        if (seat_ == holder_) seat_ = nullptr;
        holder_ = nullptr;
    }
    bool Live() const noexcept override { return holder_ && seat_ == holder_; }

private:
    Seat*& seat_;
    Seat* holder_;
};

template <typename Seat, typename T>
    requires std::derived_from<T, Seat> && std::derived_from<T, Component>
void ClaimSeat(Seat*& seat, T& self, bool logSecond) {
    Seat* const me = &self;
    if (seat == me) return;
    if (seat && logSecond) LogSecondSingleton(self.TypeName());
    seat = me;
    self.Own(Connection(std::make_shared<SeatLink<Seat>>(seat, me)));
}

}  // namespace internal

template <typename Seat, typename T>
    requires std::derived_from<T, Seat> && std::derived_from<T, Component>
void ClaimSingleton(Seat*& seat, T& self) {
    internal::ClaimSeat(seat, self, true);
}

// The same seat for a static that the game's design sets on each of several live components (every
// fail surface's LevelFailScript): the newest is reached, and a second is no mistake, so it is not
// logged.
template <typename Seat, typename T>
    requires std::derived_from<T, Seat> && std::derived_from<T, Component>
void ClaimLatest(Seat*& seat, T& self) {
    internal::ClaimSeat(seat, self, false);
}

}  // namespace dh
