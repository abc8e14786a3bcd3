// AudioClips: the sounds shipped with the game, by name, with their lengths. Whoever loads the
// sound files (the desktop host) or knows them (the headless runner, tests) registers them, so
// sources know when a play-through ends. The registry outlives runtimes: it describes files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dh::AudioClips {

// A length ≤ 0 is refused with an error. Registering a name again updates its length.
void Register(std::string_view name, float lengthSeconds);
void Unregister(std::string_view name);
bool Has(std::string_view name);
// Seconds, or −1 for a name never registered.
float Length(std::string_view name);
std::vector<std::string> Names();  // sorted
// Changes whenever a clip is registered or unregistered: a length read before stays true while
// it does not change.
std::uint64_t Revision();

}  // namespace dh::AudioClips
