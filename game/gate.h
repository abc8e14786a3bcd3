// A gate that opens by its animator's "open" flag and hums with a looping 3D sound.
#pragma once

#include <string>

#include "platform/runtime/GameObject.h"

namespace dh {

class Animator;
class AudioSource;

class gate : public Behaviour<gate> {
public:
    Animator* anim = nullptr;
    std::string gateSound;  // the clip name
    AudioSource* gateAudio = nullptr;
    bool soundEnable = false;

    gate() {
        Operation("SetOpen", &gate::SetOpen);
        Operation("EnableSound", &gate::EnableSound);
    }
    gate(const gate&) = default;

    void Start() override;
    void SetOpen(bool open);
    void EnableSound();
};

}  // namespace dh
