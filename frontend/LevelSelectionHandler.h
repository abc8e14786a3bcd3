// The level page's handler. What the player chose travels to the play scene in memory, in
// LevelToLoad (1-based), which lives for the whole run.
#pragma once

#include "platform/runtime/ProcessStatic.h"

namespace dh {

class LevelSelectionHandler {
public:
    static inline ProcessStatic<int> LevelToLoad{1};
};

}  // namespace dh
