// What every physics world sets in Bullet before its first step: the process-wide contact and
// child-pair hooks, and the filter that decides which objects are paired at all. Internal: includes
// Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace dh::internal {

// The hooks read only what the shapes and objects point at, so every world can share them.
void InstallBulletHooks();
std::unique_ptr<btOverlapFilterCallback> MakePairFilter();

}  // namespace dh::internal
