// What the math implementation needs of GLM beyond the inline products (internal/MathInline.h, with
// the conversions): rotations from angles and bases, matrices, projections and look-at. Only the
// math .cpp files include it.
#pragma once

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/runtime/Math.h"
