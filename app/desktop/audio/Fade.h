// A gain that glides to where it is told, sample by sample, so sound fades out and back in rather
// than stopping and starting: the game's sound while a full-screen ad shows or the window is in
// the background. It falls to a twentieth in about `seconds`.
#pragma once

#include <cmath>

namespace dh::desktop {

class Fade {
public:
    Fade(float sampleRate, float seconds) : rate_(1 - std::exp(-3.0f / (sampleRate * seconds))) {}
    // The gain for the next sample, on its way to `target` (0 … 1).
    float Next(float target) {
        gain_ += (target - gain_) * rate_;
        if (std::fabs(target - gain_) < 1e-4f) gain_ = target;
        return gain_;
    }
    float gain() const { return gain_; }

private:
    float rate_;
    float gain_ = 1;
};

}  // namespace dh::desktop
