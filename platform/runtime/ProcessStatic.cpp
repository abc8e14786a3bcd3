// The registry of per-run statics.
#include "platform/runtime/ProcessStatic.h"

#include <vector>

namespace dh {
namespace {
// Collects one reset function per registered static and runs them in registration order; the
// function-local vector exists by the first registration, even during static initialisation.
std::vector<std::function<void()>>& Registry() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void internal::RegisterProcessStatic(std::function<void()> reset) { Registry().push_back(std::move(reset)); }

void ResetProcessStatics() {
    for (auto& reset : Registry()) reset();
}

}  // namespace dh
