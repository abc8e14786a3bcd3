// Clip names and lengths in seconds.
#include "content/SoundBank.h"

#include "platform/audio/AudioClips.h"

namespace dh::content {

void RegisterSounds() {
    AudioClips::Register("GateHum", 3.0f);
    AudioClips::Register("CreatureCall", 1.6f);
    AudioClips::Register("Engine", 2.0f);
    AudioClips::Register("Click", 0.12f);
}

}  // namespace dh::content
