// The keys that press the game's buttons, by the input state's names for them: the desktop's
// keyboard and a controller's buttons reach the pages through the same buttons a finger does.
#pragma once

#include <string>
#include <vector>

namespace dh::content {

struct Shortcut {
    std::string key;     // "c", "pad y"
    std::string button;  // "CameraBtn"
};

const std::vector<Shortcut>& KeyShortcuts();

}  // namespace dh::content
