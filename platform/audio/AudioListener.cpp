// Finding the listener.
#include "platform/audio/AudioListener.h"

#include "platform/audio/internal/ActiveComponents.h"

namespace dh {
namespace {
// One counter serves all listeners and is raised by their enable, disable and destroy callbacks.
// It may move more than once for the same listener, so compare it for equality and read nothing
// into the difference.
std::uint64_t& Changes() {
    static std::uint64_t n = 0;  // main thread only
    return n;
}
}  // namespace

AudioListener* AudioListener::Current(Runtime* rt) {
    auto all = internal::ActiveAudioComponents<AudioListener>(rt);
    return all.empty() ? nullptr : all.front();
}

std::uint64_t AudioListener::changes() { return Changes(); }

void AudioListener::OnEnable() { ++Changes(); }
void AudioListener::OnDisable() { ++Changes(); }
void AudioListener::OnDestroy() { ++Changes(); }

}  // namespace dh
