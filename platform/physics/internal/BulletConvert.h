// Conversions between the runtime's math types and Bullet's. Internal: includes Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/runtime/Math.h"

namespace dh::internal {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace dh::internal
