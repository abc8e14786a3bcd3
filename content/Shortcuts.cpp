// Shortcuts of the play scene's buttons.
#include "content/Shortcuts.h"

namespace dh::content {

const std::vector<Shortcut>& KeyShortcuts() {
    static const std::vector<Shortcut> shortcuts = {
        {"c", "CameraBtn"},
        {"p", "PauseBtn"},
        {"pad y", "CameraBtn"},
        {"pad start", "PauseBtn"},
    };
    return shortcuts;
}

}  // namespace dh::content
