// The play scene builds its level with as much scenery, as many creatures and as many goods as it
// is asked to (the scaling benchmark's knobs), so a measure of a bigger world is one of that world.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "content/SceneList.h"
#include "content/WorldScale.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

struct Built {
    int dressing = 0;   // the theme's forests and hills
    int windmills = 0;
    int creatures = 0;  // dinosaurs and the small creatures
    int goods = 0;      // bodies of the load
    int onTheBed = 0;   // of them, lying on the truck's bed
};

// Level 1 with the first truck, two seconds after its start (the truck stands while the opening
// cameras run, and the load settles on the bed).
Built Play(const content::WorldScale& world) {
    const auto dir = std::filesystem::temp_directory_path() / ("dh-worldscale-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    LogSink previous = SetLogSink([](LogLevel, std::string_view) {});
    Built b;
    {
        ProgramOptions options;
        options.dataDir = dir;
        options.seed = 2;
        options.drawn = false;
        options.scenes = [world] { return content::BuildSceneList(world); };
        Program program(options);
        program.store().SetInt(GameEnums::Tutorial, 1);
        LevelSelectionHandler::LevelToLoad = 1;
        CarSelectionHandler::carIndex = 0;
        EXPECT_TRUE(program.BootInto("Playarea"));
        for (int i = 0; i < 120; ++i) program.Frame(1.0 / 60);

        GameObject* sun = GameObject::Find("Sun");
        if (sun && sun->parent()) {
            for (GameObject* o : sun->parent()->children()) {
                const std::string_view name = o->name;
                b.dressing += name.starts_with("Forest") || name.starts_with("Hill");
                b.windmills += name.starts_with("Windmill");
                b.creatures += name.starts_with("Dino") || name.starts_with("Critter");
            }
        }
        GameObject* goods = GameObject::Find("Goods");
        GameObject* bed = GameObject::FindWithTag("GoodsSpawnPoint");
        if (goods && bed) {
            for (GameObject* o : goods->children()) {
                if (!o->GetComponent<Rigidbody>()) continue;
                ++b.goods;
                // The spawn point stands 0.3 m over the middle of a bed at least 1.69 m by 2.12 m.
                const Vec3 at = bed->transform().InverseTransformPoint(o->transform().position());
                b.onTheBed += std::fabs(at.x) < 1.0f && std::fabs(at.z) < 1.3f && at.y > -0.4f;
            }
        }
        program.Shutdown();
    }
    SetLogSink(previous);
    std::filesystem::remove_all(dir);
    return b;
}

TEST(WorldScale, ThePlaySceneBuildsTheWorldItIsAskedFor) {
    const Built own = Play({});
    ASSERT_GT(own.dressing, 0);
    ASSERT_GT(own.windmills, 0);
    EXPECT_EQ(own.goods, own.onTheBed);

    const struct {
        content::WorldScale world;
        int dressing, windmills, creatures, goods;
    } cases[] = {
        {{.scenery = 4}, 4 * own.dressing, 4 * own.windmills, own.creatures, own.goods},
        {{.creatures = 0}, own.dressing, own.windmills, 0, own.goods},
        {{.creatures = 10}, own.dressing, own.windmills, 10, own.goods},
        {{.creatures = 40}, own.dressing, own.windmills, 40, own.goods},
        {{.goods = 1}, own.dressing, own.windmills, own.creatures, 1},
        {{.goods = 10}, own.dressing, own.windmills, own.creatures, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scenery " + std::to_string(c.world.scenery) +
                     ", creatures " + std::to_string(c.world.creatures) + ", goods " + std::to_string(c.world.goods));
        const Built b = Play(c.world);
        EXPECT_EQ(b.dressing, c.dressing);
        EXPECT_EQ(b.windmills, c.windmills);
        EXPECT_EQ(b.creatures, c.creatures);
        EXPECT_EQ(b.goods, c.goods);
        EXPECT_EQ(b.onTheBed, c.goods) << "every body of the load lies on the truck at the start";
    }
}

}  // namespace
}  // namespace dh
