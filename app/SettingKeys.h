// Every key of the settings file that the program reads, with its kind, its default and, for a
// duration, its sensible range. content/settings.toml states the same ranges in its comments.
#pragma once

#include <span>

#include "platform/settings/Settings.h"

namespace dh::settings {

// The simulated ad networks, as scripts see them (seconds of real time).
extern const SettingSpec kSimLoadSeconds;
extern const SettingSpec kSimInterstitialSeconds;
extern const SettingSpec kSimVideoSeconds;
// The desktop game: how long a rewarded video plays before closing it rewards.
extern const SettingSpec kDesktopVideoSeconds;
extern const SettingSpec kDesktopOpenUrlsInBrowser;

// All of them, for Settings::Load.
std::span<const SettingSpec> Known();

}  // namespace dh::settings
