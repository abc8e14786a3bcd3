// Finding the listener.
#include "platform/audio/AudioListener.h"

#include "platform/audio/internal/ActiveComponents.h"

namespace dh {

AudioListener* AudioListener::Current(Runtime* rt) {
    auto all = internal::ActiveAudioComponents<AudioListener>(rt);
    return all.empty() ? nullptr : all.front();
}

}  // namespace dh
