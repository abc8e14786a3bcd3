// The rotation products, inline on GLM. Out of line they cost three to four times as much (a call,
// and the quaternion going through memory: bench_math), and transform chains, the physics sync and
// the clips make them many times a frame. Included at the end of Math.h only; no API type is GLM's.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "platform/runtime/Math.h"

namespace dh {
namespace internal {

inline glm::vec3 ToGlm(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// GLM's quaternion constructor takes w first; its storage is x, y, z, w like ours.
inline glm::quat ToGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Quat FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace internal

inline Quat operator*(Quat a, Quat b) { return internal::FromGlm(internal::ToGlm(a) * internal::ToGlm(b)); }
inline Vec3 operator*(Quat q, Vec3 v) { return internal::FromGlm(internal::ToGlm(q) * internal::ToGlm(v)); }

}  // namespace dh
