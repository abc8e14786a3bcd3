// Shortcuts of the play scene's buttons.
#include "content/Shortcuts.h"

namespace dh::content {

const std::vector<Shortcut>& KeyShortcuts() {
    static const std::vector<Shortcut> shortcuts = {
        {"c", "CameraBtn"},
        // The pause key pauses, and on the pause page resumes.
        {"p", "PauseBtn"},
        {"p", "ResumeBtn"},
        {"pad y", "CameraBtn"},
        {"pad start", "PauseBtn"},
        {"pad start", "ResumeBtn"},
    };
    return shortcuts;
}

}  // namespace dh::content
