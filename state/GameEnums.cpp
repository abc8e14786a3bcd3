// Lookup of the per-truck paint keys by truck index.
#include "state/GameEnums.h"

#include <array>

namespace dh {

// Turns a 0-based truck index into its 1-based key through a table: 0 gives unlockTextures1, 9
// gives unlockTextures10. Any other index gives a static empty string, so the returned reference
// stays valid.
const std::string& GameEnums::UnlockTexturesKey(int truckIndex) {
    static const std::array<const std::string*, 10> keys{
        &unlockTextures1, &unlockTextures2, &unlockTextures3, &unlockTextures4, &unlockTextures5,
        &unlockTextures6, &unlockTextures7, &unlockTextures8, &unlockTextures9, &unlockTextures10};
    static const std::string none;
    if (truckIndex < 0 || truckIndex >= static_cast<int>(keys.size())) return none;
    return *keys[static_cast<std::size_t>(truckIndex)];
}

}  // namespace dh
