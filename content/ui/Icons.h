// The game's icons, drawn by code: white shapes on clear ground (tinted by the image's colour),
// except the coin, which is drawn in its own golds. Each is made once, on first use, as a 128 × 128
// picture with soft edges; the same call gives the same picture.
#pragma once

#include <memory>

#include "platform/runtime/Texture.h"

namespace dh::content::ui {

enum class Icon {
    Coin,
    Pause,
    Camera,
    SoundOn,
    SoundOff,
    Back,
    Next,
    Prev,
    Play,
    Share,
    MoreGames,
    Awards,
    Leaders,
    Settings,
    Padlock,
    Video,
    Close,
    Home,
    Retry,
    Gift,
    Star,
    Check,
    Disc,  // a plain round button's face
    Ring,  // a countdown's ring, for a radial fill
};

std::shared_ptr<const Texture> IconTexture(Icon icon);

}  // namespace dh::content::ui
