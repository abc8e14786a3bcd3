// Shaped buttons. The picture's own hit test samples its texture bilinearly where the pointer is,
// measured from the rectangle's bottom-left corner; this component switches it on with the mask's
// threshold.
#include "frontend/AlphaButtonClickMask.h"

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace dh {

void AlphaButtonClickMask::Start() {
    _image = gameObject().GetComponent<Image>();
    if (!_image || !_image->texture) return;
    if (!_image->texture->readable) {
        // The whole rectangle stays pressable.
        LogError("Texture '", _image->texture->name, "' is not readable");
        LogError("This script need an Image with a readbale Texture2D to work.");
        return;
    }
    // The picture hits where alpha is at least its threshold; the mask wants more than 0.1.
    _image->alphaHitTestMinimumThreshold = std::nextafter(kAlphaThreshold, 1.0f);
}

}  // namespace dh
