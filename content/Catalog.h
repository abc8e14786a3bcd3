// The game's templates, made once per process from the content tables: ten levels, three themes,
// ten trucks with their paints and ten loads of goods. A template's objects are made when it is
// first cloned or looked at.
#pragma once

#include <memory>
#include <vector>

#include "content/WorldScale.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Texture.h"

namespace dh::content {

struct Catalog {
    std::vector<std::unique_ptr<Template>> levels, themes, trucks, goods;
    std::vector<std::vector<std::shared_ptr<const Texture>>> paints;  // by truck, by scheme
};

// The catalog of the game's own world, or of the world built at `world` (each one built once).
const Catalog& GetCatalog(const WorldScale& world = {});

}  // namespace dh::content
