// The one registry of the key names of the player's saved state, and the in-memory name of the
// scene the loading screen opens next. Every other part of the game reads and writes saved state
// through these names only; the coin balance through state/Coins.h.
#pragma once

#include <string>

#include "platform/runtime/ProcessStatic.h"

namespace dh {

struct GameEnums {
    static inline const std::string TotalCoins = "TotalCoins";          // int, the coin balance
    static inline const std::string LevelsUnlocked = "UnlockedLevels";  // int, levels 1 … N open
    static inline const std::string vehicleBought = "CarsUnlocked";     // 10 chars, '1' = truck owned
    // "UnlockTexture" + k belongs to truck k − 1: 5 chars, '1' = paint scheme unlocked.
    static inline const std::string unlockTextures1 = "UnlockTexture1";
    static inline const std::string unlockTextures2 = "UnlockTexture2";
    static inline const std::string unlockTextures3 = "UnlockTexture3";
    static inline const std::string unlockTextures4 = "UnlockTexture4";
    static inline const std::string unlockTextures5 = "UnlockTexture5";
    static inline const std::string unlockTextures6 = "UnlockTexture6";
    static inline const std::string unlockTextures7 = "UnlockTexture7";
    static inline const std::string unlockTextures8 = "UnlockTexture8";
    static inline const std::string unlockTextures9 = "UnlockTexture9";
    static inline const std::string unlockTextures10 = "UnlockTexture10";
    static inline const std::string Sound = "Sound";                  // int, 1 = muted
    static inline const std::string Tutorial = "Tutorial";            // int, 1 = tutorial done
    static inline const std::string ShareToUnlock = "ShareToUnlock";  // int, 1 = share reward taken

    // Not saved: starts as "SceneToLoad" at every program start.
    static inline ProcessStatic<std::string> _SceneToLoad{std::string("SceneToLoad")};

    // The paint key of truck `truckIndex` (0 … 9): unlockTextures1 … unlockTextures10.
    static const std::string& UnlockTexturesKey(int truckIndex);
};

}  // namespace dh
