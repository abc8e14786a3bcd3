// The catalog is made on first use (the first play scene, the garage), not at program start, and
// each template's objects only when that template is first played or looked at: a level run makes
// one level, one theme, one truck and one load.
#include "content/Catalog.h"

#include <map>
#include <string>

#include "content/levels/LevelBuilder.h"
#include "content/themes/ThemeBuilder.h"
#include "content/vehicles/Fleet.h"

namespace dh::content {

namespace {

Catalog Build(const WorldScale& world) {
    Catalog c;
    for (const LevelSpec& level : Levels()) {
        auto t = std::make_unique<Template>("Level" + std::to_string(level.number),
                                            [&level](GameObject& root) { BuildLevel(level, root); });
        c.levels.push_back(std::move(t));
    }
    for (int i = 0; i < kThemeCount; ++i) {
        auto t = std::make_unique<Template>("Theme" + std::to_string(i + 1),
                                            [i, world](GameObject& root) { BuildTheme(i, root, world); });
        c.themes.push_back(std::move(t));
    }
    for (int i = 0; i < kTruckCount; ++i) {
        auto t = std::make_unique<Template>("Truck" + std::to_string(i + 1),
                                            [i](GameObject& root) { BuildTruck(i, root); });
        c.trucks.push_back(std::move(t));
        c.paints.push_back(TruckPaints(i));
    }
    for (int i = 0; i < kGoodsCount; ++i) {
        auto t = std::make_unique<Template>("Goods" + std::to_string(i + 1),
                                            [i, goods = world.goods](GameObject& root) { BuildGoods(i, root, goods); });
        c.goods.push_back(std::move(t));
    }
    return c;
}

}  // namespace

const Catalog& GetCatalog(const WorldScale& world) {
    // Kept for the whole run: the play scene's controller refers to the templates.
    static std::map<WorldScale, Catalog> built;
    auto it = built.find(world);
    if (it == built.end()) it = built.emplace(world, Build(world)).first;
    return it->second;
}

}  // namespace dh::content
