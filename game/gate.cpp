// Gate controls.
#include "game/gate.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

namespace dh {

// Sets up the gate's animator and its looping sound source, which SetOpen and EnableSound then
// drive, so Start has to run before either can be seen or heard.
void gate::Start() {
    anim = gameObject().GetComponent<Animator>();
    gateAudio = &gameObject().AddComponent<AudioSource>();
    gateAudio->playOnAwake = false;
    gateAudio->loop = true;
    gateAudio->clip = gateSound;
    gateAudio->volume = 0.5f;
    gateAudio->spatialBlend = 1.0f;
}

void gate::SetOpen(bool open) {
    if (anim) anim->SetBool("open", open);
}

// A toggle: with soundEnable false and nothing playing, a call starts the hum and the next one
// stops it.
void gate::EnableSound() {
    bool was = soundEnable;
    soundEnable = !soundEnable;
    if (!gateAudio) return;
    if (was || gateAudio->isPlaying()) {
        gateAudio->Stop();
    } else {
        gateAudio->Play();
    }
}

}  // namespace dh
