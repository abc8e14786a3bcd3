// A half-line from a point: what a screen point becomes for picking and aiming.
#pragma once

#include "platform/runtime/Math.h"

namespace dh {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace dh
