// The content carries what the level controller looks up, since nothing checks it while playing:
// every tag and name of each level, theme, truck and goods template, and arrays that cover the
// ten levels, ten trucks, five paints and three themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/Catalog.h"
#include "content/levels/LevelSpecs.h"
#include "game/ChangeTexture.h"
#include "game/LevelFailScript.h"
#include "game/RoamAnim1.h"
#include "game/Route.h"
#include "game/TruckController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace dh {
namespace {

// Every object of a template, root first.
std::vector<GameObject*> AllOf(GameObject& root) {
    // Walks depth first. The lambda is held in a `std::function` because it has to call itself by
    // name, and the pointers returned are borrowed from the template.
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        out.push_back(&o);
        for (GameObject* c : o.children()) walk(*c);
    };
    walk(root);
    return out;
}

// The root itself is searched too. No match gives an empty vector, so callers must check the size
// before they index it.
std::vector<GameObject*> Tagged(GameObject& root, std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : AllOf(root))
        if (o->CompareTag(tag)) out.push_back(o);
    return out;
}

// `rfind` from position 0 matches at the start of the name only: "FailSurface" finds
// "FailSurface2" but not a name that merely contains it.
std::vector<GameObject*> NamedLike(GameObject& root, std::string_view prefix) {
    std::vector<GameObject*> out;
    for (GameObject* o : AllOf(root))
        if (o->name.rfind(prefix, 0) == 0) out.push_back(o);
    return out;
}

TEST(LevelContent, TheCatalogCoversEveryChoice) {
    const content::Catalog& c = content::GetCatalog();
    EXPECT_EQ(c.levels.size(), 10u);
    EXPECT_EQ(c.themes.size(), 3u);
    EXPECT_EQ(c.trucks.size(), 10u);
    EXPECT_EQ(c.goods.size(), 10u);
    // One entry per truck, each with five paints. The null test comes first in the check below, so
    // a missing texture fails the expectation instead of being read.
    ASSERT_EQ(c.paints.size(), 10u);
    for (auto& p : c.paints) {
        EXPECT_EQ(p.size(), 5u);
        for (auto& t : p) EXPECT_TRUE(t && t->width > 0);
    }
    // The level specs are a separate list from the catalog's templates. The next test reads both
    // with the same index, so their sizes must agree.
    EXPECT_EQ(content::Levels().size(), 10u);
}

TEST(LevelContent, EveryLevelHasItsRouteAndVolumes) {
    const content::Catalog& c = content::GetCatalog();
    float previousLength = 0;
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        GameObject& root = c.levels[i]->root();
        EXPECT_EQ(Tagged(root, "StartPos").size(), 1u);
        EXPECT_EQ(Tagged(root, "StartCamera").size(), 1u);
        EXPECT_EQ(Tagged(root, "SecondCamera").size(), 1u);
        EXPECT_EQ(Tagged(root, "LevelCompleteCol").size(), 1u);
        // Asserted, not just expected, because the lines below take element 0.
        ASSERT_EQ(NamedLike(root, "Finish").size(), 1u);
        EXPECT_TRUE(NamedLike(root, "Finish")[0]->CompareTag("LevelCompleteCol"));
        auto checkpoints = Tagged(root, "Checkpoint");
        EXPECT_GE(checkpoints.size(), 2u);
        EXPECT_LE(checkpoints.size(), 4u);
        // Named in route order, each farther along than the one before, all before the finish.
        float along = Tagged(root, "StartPos")[0]->transform().localPosition.z;
        // Checkpoints are counted by tag but fetched by name, so three tagged objects must be
        // called Checkpoint1, Checkpoint2 and Checkpoint3 with no gap. `along` starts at the start
        // position and moves up to each checkpoint in turn, which makes the order strict.
        for (std::size_t k = 0; k < checkpoints.size(); ++k) {
            GameObject* cp = root.FindChild("Checkpoint" + std::to_string(k + 1));
            ASSERT_NE(cp, nullptr);
            EXPECT_TRUE(cp->CompareTag("Checkpoint"));
            EXPECT_GT(cp->transform().localPosition.z, along);
            along = cp->transform().localPosition.z;
            auto* trigger = cp->GetComponent<Collider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->isTrigger);
        }
        // `along` now holds the last checkpoint's z, so this one comparison places the finish
        // beyond all of them.
        const float finishZ = NamedLike(root, "Finish")[0]->transform().localPosition.z;
        EXPECT_GT(finishZ, along);
        // The road runs on past the finish to a stopping area closed by a solid barrier.
        GameObject* road = root.FindChild("FailSurface2");
        ASSERT_NE(road, nullptr);
        auto* surface = road->GetComponent<MeshCollider>();
        ASSERT_NE(surface, nullptr);
        // Starts far below any real road, so a surface without vertices fails the length check
        // that follows.
        float roadEnd = -1e9f;
        for (const Vec3& v : surface->vertices) roadEnd = std::max(roadEnd, v.z);
        // With a finish at z = 900 the road would have to reach 940 or more.
        EXPECT_GE(roadEnd - finishZ, 40) << "metres of road past the finish";
        GameObject* barrier = root.FindChild("StopBarrier");
        ASSERT_NE(barrier, nullptr);
        auto* wall = barrier->GetComponent<Collider>();
        ASSERT_NE(wall, nullptr);
        // A trigger would report the truck and let it through; the barrier has to stop it.
        EXPECT_FALSE(wall->isTrigger);
        // The barrier may stand up to 6 m before or after the last vertex of the road.
        EXPECT_NEAR(barrier->transform().localPosition.z, roadEnd, 6) << "at the road's end";
        // The prefix also takes in the road "FailSurface2" checked above. Each of these objects
        // needs the script that handles the failure and a collider to be touched by.
        auto fails = NamedLike(root, "FailSurface");
        EXPECT_GE(fails.size(), 2u);
        for (GameObject* f : fails) {
            EXPECT_NE(f->GetComponent<LevelFailScript>(), nullptr) << f->name;
            EXPECT_NE(f->GetComponent<Collider>(), nullptr) << f->name;
        }
        // The route and the dressing are looked up on the level's root, not among its children, so
        // moving either component to a child would fail here.
        auto* route = root.GetComponent<Route>();
        ASSERT_NE(route, nullptr);
        EXPECT_GT(route->points.size(), 20u);
        auto* dressing = root.GetComponent<ChangeTexture>();
        ASSERT_NE(dressing, nullptr);
        EXPECT_TRUE(dressing->GroundObj && dressing->RoadObj && dressing->Snow_Skybox && dressing->Ground_Winter);
        // Later levels are longer.
        EXPECT_GT(content::Levels()[i].length, previousLength);
        previousLength = content::Levels()[i].length;
    }
}

TEST(LevelContent, ThemesHaveTreesHillsAndCreatures) {
    const content::Catalog& c = content::GetCatalog();
    for (std::size_t i = 0; i < c.themes.size(); ++i) {
        SCOPED_TRACE("theme " + std::to_string(i));
        GameObject& root = c.themes[i]->root();
        // "Dino" and "Dinos" are two separate tags, and a theme needs at least one object of each:
        // creatures look for the first and die by touching the second.
        EXPECT_FALSE(Tagged(root, "Trees").empty());
        EXPECT_FALSE(Tagged(root, "Hills").empty());
        EXPECT_FALSE(Tagged(root, "Dino").empty());
        EXPECT_FALSE(Tagged(root, "Dinos").empty());
        int creatures = 0;
        for (GameObject* o : AllOf(root))
            if (auto* r = o->GetComponent<RoamAnim1>()) {
                ++creatures;
                // A creature script without its animal assigned would have nothing to move or
                // animate.
                EXPECT_TRUE(r->Animal1);
            }
        EXPECT_GT(creatures, 0);
        // Nothing of the theme stands in the roads' corridor.
        for (GameObject* o : Tagged(root, "Trees")) EXPECT_GT(std::fabs(o->transform().localPosition.x), 55) << o->name;
    }
}

TEST(LevelContent, TrucksAndGoodsCarryTheirTags) {
    const content::Catalog& c = content::GetCatalog();
    for (std::size_t i = 0; i < c.trucks.size(); ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        GameObject& root = c.trucks[i]->root();
        EXPECT_TRUE(root.CompareTag("Player"));
        EXPECT_NE(root.GetComponent<TruckController>(), nullptr);
        EXPECT_NE(root.GetComponent<Rigidbody>(), nullptr);
        // Exactly one of each: with none a lookup by tag would find nothing, and with two it could
        // not tell which was meant.
        for (const char* tag : {"CarTexture", "DriverCam", "GoodsSpawnPoint"}) EXPECT_EQ(Tagged(root, tag).size(), 1u) << tag;
    }
    for (std::size_t i = 0; i < c.goods.size(); ++i) {
        SCOPED_TRACE("goods " + std::to_string(i));
        GameObject& root = c.goods[i]->root();
        // Counts bodies over the whole template, the root included; a load must consist of at
        // least two separate ones.
        int bodies = 0;
        for (GameObject* o : AllOf(root))
            if (o->GetComponent<Rigidbody>()) ++bodies;
        EXPECT_GE(bodies, 2);
        // The tag is required on the object that holds the collider, because a collision hands
        // over that object and not its parent. Objects without a collider may carry any tag.
        for (GameObject* o : AllOf(root)) {
            if (o->GetComponent<Collider>()) {
                EXPECT_TRUE(o->CompareTag("Goods")) << o->name;
            }
        }
    }
}

}  // namespace
}  // namespace dh
