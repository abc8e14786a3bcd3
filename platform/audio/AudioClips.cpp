// The clip registry. Game code and hosts run on the main thread, but a host may register clips
// from a loader thread, so the table is guarded.
#include "platform/audio/AudioClips.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/runtime/Log.h"

namespace dh::AudioClips {
namespace {
// One process-wide table maps names to lengths behind a mutex, with an atomic revision beside it
// that can be polled without locking. Writers change the table first and raise the revision while
// still holding the lock, so a reader that sees the new number also finds the new length.
struct Table {
    std::mutex mutex;
    std::map<std::string, float, std::less<>> lengths;
};
Table& Clips() {
    // Built on first use, so registering during static initialisation works too.
    static Table t;
    return t;
}
std::atomic<std::uint64_t> revision{0};
}  // namespace

void Register(std::string_view name, float lengthSeconds) {
    // Written as a negation so that NaN is refused as well.
    if (name.empty() || !(lengthSeconds > 0)) {
        LogError("AudioClips: '", name, "' needs a name and a length above 0, got ", lengthSeconds);
        return;
    }
    Table& t = Clips();
    std::lock_guard lock(t.mutex);
    t.lengths.insert_or_assign(std::string(name), lengthSeconds);
    revision.fetch_add(1, std::memory_order_release);
}

void Unregister(std::string_view name) {
    Table& t = Clips();
    std::lock_guard lock(t.mutex);
    if (auto it = t.lengths.find(name); it != t.lengths.end()) t.lengths.erase(it);
    // Raised even if the name was absent; that costs caching readers one needless lookup.
    revision.fetch_add(1, std::memory_order_release);
}

std::uint64_t Revision() { return revision.load(std::memory_order_acquire); }

// Registered lengths are above 0, so the −1 for an absent name cannot be mistaken for one.
bool Has(std::string_view name) { return Length(name) > 0; }

float Length(std::string_view name) {
    Table& t = Clips();
    std::lock_guard lock(t.mutex);
    auto it = t.lengths.find(name);
    return it == t.lengths.end() ? -1.0f : it->second;
}

std::vector<std::string> Names() {
    Table& t = Clips();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> out;
    for (const auto& [n, l] : t.lengths) out.push_back(n);
    return out;
}

}  // namespace dh::AudioClips
