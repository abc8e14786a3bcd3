// Every key of the settings file that the program reads, with its kind, its default and, for a
// duration, its sensible range. content/settings.toml states the same ranges in its comments.
#pragma once

#include <span>

#include "platform/settings/Settings.h"

namespace dh::settings {

// The simulated ad networks, as scripts see them (seconds of real time).
extern const KnownSetting kSimLoadSeconds;
extern const KnownSetting kSimInterstitialSeconds;
extern const KnownSetting kSimVideoSeconds;
// The desktop game: how long a rewarded video plays before closing it rewards.
extern const KnownSetting kDesktopVideoSeconds;
extern const KnownSetting kDesktopOpenUrlsInBrowser;

// All of them, for Settings::Load.
std::span<const KnownSetting> Known();

}  // namespace dh::settings
