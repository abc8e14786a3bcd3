// Theme templates. Every route lies within 40 m of the axis x = 0 and between z = 0 and 700, so the
// theme keeps its trees, hills and creatures outside |x| = 55 and they never stand on a road.
#include "content/themes/ThemeBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/world/Dressings.h"
#include "game/RoamAnim1.h"
#include "game/RotateObject.h"
#include "game/Wander.h"
#include "game/windrotate.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/GameObject.h"

namespace dh::content {

namespace {

struct ThemeLook {
    const char* name;
    Color leaves;      // vertex colour of the foliage (the dressing's tree material tints it)
    int forests;       // clusters
    int treesPerForest;
    int hills;
    int dinos;
    int critters;
    float fogEnd;
    Color fog;
    Color dinoColour;
};

const ThemeLook kLooks[kThemeCount] = {
    {"PineForest", {0.92f, 0.95f, 0.92f, 1}, 18, 22, 10, 3, 4, 420, {0.70f, 0.78f, 0.84f, 1}, {0.35f, 0.52f, 0.25f, 1}},
    {"SnowyPass", {0.95f, 0.97f, 1.0f, 1}, 12, 18, 14, 2, 3, 300, {0.84f, 0.87f, 0.92f, 1}, {0.45f, 0.40f, 0.52f, 1}},
    {"DinoValley", {0.90f, 0.96f, 0.88f, 1}, 14, 16, 8, 5, 6, 460, {0.78f, 0.80f, 0.72f, 1}, {0.62f, 0.36f, 0.20f, 1}},
};

// A place outside the roads' corridor: left or right of it, anywhere along the levels.
Vec3 OutsideCorridor(std::mt19937& rng, float minX, float maxX) {
    std::uniform_real_distribution<float> side(0, 1), x(minX, maxX), z(-60, 800);
    float sx = side(rng) < 0.5f ? -1.0f : 1.0f;
    return {sx * x(rng), 0, z(rng)};
}

std::shared_ptr<Material> Shared(const char* name, Color c) {
    static std::vector<std::shared_ptr<Material>> keep;  // one per name for the run
    for (auto& m : keep)
        if (m->name == name) return m;
    keep.push_back(Material::Make(name, c));
    return keep.back();
}

// The forests' and hills' meshes are built when they are first drawn; the draws that place them
// are made here, in the order the theme has always made them.
constexpr float kFarForestDistance = 120;  // metres from the camera to a forest's edge
// Forests `first` … `first + count - 1` of the theme.
void BuildForests(const ThemeLook& look, int first, int count, GameObject& root, std::mt19937& rng) {
    struct Tree {
        MeshLibrary::TreeStyle style;
        Vec3 at;
        float turn;
    };
    for (int f = first; f < first + count; ++f) {
        Vec3 centre = OutsideCorridor(rng, 70, 185);
        std::vector<Tree> trees;
        std::normal_distribution<float> spread(0, 12);
        std::uniform_real_distribution<float> height(5, 10), turn(0, 360);
        for (int t = 0; t < look.treesPerForest; ++t) {
            MeshLibrary::TreeStyle style;
            style.height = height(rng);
            style.crownRadius = style.height * 0.3f;
            style.leaves = look.leaves;
            style.trunk = {0.55f, 0.45f, 0.40f, 1};
            style.seed = static_cast<std::uint32_t>(f * 100 + t);
            Vec3 at{spread(rng), 0, spread(rng)};
            // Keep each tree outside the corridor even at the edge of its forest.
            if (std::fabs(centre.x + at.x) < 58) at.x = -at.x;
            trees.push_back({style, at, turn(rng)});
        }
        GameObject* forest = GameObject::Create("Forest" + std::to_string(f + 1), &root);
        forest->tag = "Trees";
        forest->transform().localPosition = centre;
        // Far off, through the haze, the trees need not be as finely cut: fewer, plainer layers.
        auto forestMesh = [trees](bool far) {
            return SharedMesh::Deferred([trees, far] {
                std::vector<MeshPart> parts;
                for (const Tree& t : trees) {
                    MeshLibrary::TreeStyle style = t.style;
                    if (far) {
                        style.layers = std::min(style.layers, 2);
                        style.segments = std::min(style.segments, 5);
                    }
                    parts.push_back(MeshPart(MeshLibrary::LowPolyTree(style)).At(t.at).Turn({0, t.turn, 0}));
                }
                return Merge(parts, far ? "FarForest" : "Forest");
            });
        };
        auto& renderer = forest->AddComponent<MeshRenderer>(forestMesh(false), SummerDressing().trees);
        renderer.lods.push_back({forestMesh(true), kFarForestDistance});
    }
}

void BuildHills(int first, int count, GameObject& root, std::mt19937& rng) {
    std::uniform_real_distribution<float> radius(18, 40), squash(0.25f, 0.45f);
    for (int h = first; h < first + count; ++h) {
        MeshLibrary::RockStyle style;
        style.radius = radius(rng);
        style.squash = {1, squash(rng), 1.2f};
        style.color = {1, 1, 1, 1};
        style.seed = static_cast<std::uint32_t>(h + 7);
        GameObject* hill = GameObject::Create("Hill" + std::to_string(h + 1), &root);
        hill->tag = "Hills";
        Vec3 at = OutsideCorridor(rng, 120 + style.radius * 0.5f, 200);
        hill->transform().localPosition = at + Vec3{0, 2, 0};
        hill->AddComponent<MeshRenderer>(SharedMesh::Deferred([style] { return MeshLibrary::Rock(style); }),
                                         SummerDressing().cliff);
    }
}

// Clips of the four-legged creatures: legs swing to walk and faster to run; to die the body rolls
// onto its side and stays there.
void AddCreatureClips(Animation& anim, float stride) {
    auto walk = std::make_shared<AnimationClip>("WalkNew", true);
    auto run = std::make_shared<AnimationClip>("RunNew", true);
    for (const char* leg : {"LegFL", "LegBR"}) {
        walk->Rotation(leg, 0, Vec3{stride, 0, 0}).Rotation(leg, 0.5f, Vec3{-stride, 0, 0}).Rotation(leg, 1, Vec3{stride, 0, 0});
        run->Rotation(leg, 0, Vec3{stride * 1.5f, 0, 0}).Rotation(leg, 0.2f, Vec3{-stride * 1.5f, 0, 0}).Rotation(leg, 0.4f, Vec3{stride * 1.5f, 0, 0});
    }
    for (const char* leg : {"LegFR", "LegBL"}) {
        walk->Rotation(leg, 0, Vec3{-stride, 0, 0}).Rotation(leg, 0.5f, Vec3{stride, 0, 0}).Rotation(leg, 1, Vec3{-stride, 0, 0});
        run->Rotation(leg, 0, Vec3{-stride * 1.5f, 0, 0}).Rotation(leg, 0.2f, Vec3{stride * 1.5f, 0, 0}).Rotation(leg, 0.4f, Vec3{-stride * 1.5f, 0, 0});
    }
    auto die = std::make_shared<AnimationClip>("DieNew", false);
    die->Rotation("Body", 0, Vec3{0, 0, 0}).Rotation("Body", 0.8f, Vec3{0, 0, 85});
    anim.AddClip(walk);
    anim.AddClip(run);
    anim.AddClip(die);
    anim.clip = "WalkNew";
}

// A four-legged creature of `size` metres: body (a box and a head), four legs under pivots.
void BuildCreatureModel(GameObject& root, float size, Color colour) {
    auto material = Shared("Creature", {1, 1, 1, 1});
    GameObject* body = GameObject::Create("Body", &root);
    body->transform().localPosition = {0, size * 0.55f, 0};
    body->AddComponent<MeshRenderer>(
        SharedMesh::Deferred([size, colour] {
            return Merge({MeshPart(Primitives::Capsule(size * 0.22f, size * 0.9f)).Turn({90, 0, 0}).Tint(colour),
                          MeshPart(Primitives::Box({size * 0.18f, size * 0.18f, size * 0.55f}))
                              .At({0, size * 0.25f, size * 0.45f})
                              .Turn({-40, 0, 0})
                              .Tint(colour),
                          MeshPart(Primitives::Box({size * 0.2f, size * 0.2f, size * 0.3f}))
                              .At({0, size * 0.48f, size * 0.68f})
                              .Tint(colour),
                          MeshPart(Primitives::Cone(size * 0.12f, size * 0.6f))
                              .At({0, 0.05f, -size * 0.55f})
                              .Turn({-90, 0, 0})
                              .Tint(colour)},
                         "CreatureBody");
        }),
        material);
    const struct {
        const char* name;
        float x, z;
    } legs[] = {{"LegFL", -1, 1}, {"LegFR", 1, 1}, {"LegBL", -1, -1}, {"LegBR", 1, -1}};
    // The four shins share one mesh, in the creature's colour, and the body's material, so that a
    // creature's legs are drawn together.
    const SharedMesh shinMesh = SharedMesh::Deferred([size, colour] {
        return Merge({MeshPart(Primitives::Box({size * 0.1f, size * 0.5f, size * 0.1f})).Tint(colour)}, "CreatureShin");
    });
    for (auto& l : legs) {
        GameObject* leg = GameObject::Create(l.name, &root);
        leg->transform().localPosition = {l.x * size * 0.15f, size * 0.5f, l.z * size * 0.25f};
        GameObject* shin = GameObject::Create("Shin", leg);
        shin->transform().localPosition = {0, -size * 0.25f, 0};
        shin->AddComponent<MeshRenderer>(shinMesh, material);
    }
}

// Each dinosaur roams with a group of small creatures; `creatures` (dinosaurs and small ones in all,
// -1 for the theme's own) is made of whole groups and a last one cut short.
void BuildDinos(const ThemeLook& look, int creatures, GameObject& root, std::mt19937& rng) {
    const int perDino = look.critters / std::max(1, look.dinos) + 1;
    if (creatures < 0) creatures = look.dinos * (perDino + 1);
    for (int d = 0; d * (perDino + 1) < creatures; ++d) {
        GameObject* dino = GameObject::Create("Dino" + std::to_string(d + 1), &root);
        dino->tag = "Dino";
        Vec3 home = OutsideCorridor(rng, 75, 140);
        dino->transform().localPosition = home;
        BuildCreatureModel(*dino, 6, look.dinoColour);
        AddCreatureClips(dino->AddComponent<Animation>(), 25);
        auto& wander = dino->AddComponent<Wander>();
        wander.areaCentre = home;
        wander.areaSize = {50, 0, 80};
        wander.speed = 2;
        // What the small creatures die of: a solid body that pushes them.
        GameObject* hitbox = GameObject::Create("Hitbox", dino);
        hitbox->tag = "Dinos";
        hitbox->transform().localPosition = {0, 3, 0};
        hitbox->AddComponent<Rigidbody>().SetKinematic(true);
        hitbox->AddComponent<BoxCollider>().size = {2.5f, 3.5f, 6};

        // Small creatures near it: some run away, the hunters run at it.
        const int critters = std::min(perDino, creatures - d * (perDino + 1) - 1);
        for (int c = 0; c < critters; ++c) {
            GameObject* critter = GameObject::Create("Critter" + std::to_string(d + 1) + "_" + std::to_string(c + 1), &root);
            critter->transform().localPosition = home + Vec3{12.0f + 6.0f * static_cast<float>(c), 0.6f, 8};
            BuildCreatureModel(*critter, 1.2f, {0.75f, 0.62f, 0.40f, 1});
            AddCreatureClips(critter->AddComponent<Animation>(), 35);
            auto& body = critter->AddComponent<Rigidbody>();
            body.mass = 25;
            body.angularDrag = 5;
            critter->AddComponent<SphereCollider>().radius = 0.6f;
            auto& roam = critter->AddComponent<RoamAnim1>();
            roam.Animal1 = critter;
            roam.DistanceToFind = 30;
            roam.Animal1Speed = 3;
            roam.Is_Hunt = c % 3 == 2;
            // Hunters turn to the dinosaur and run forwards at it; the others face it and back away.
            roam.TowardsDino = roam.Is_Hunt;
            roam.Is_ToFixAngle = roam.Is_Hunt;
            auto& cry = critter->AddComponent<AudioSource>();
            cry.clip = "CreatureCall";
            cry.spatialBlend = 1;
            cry.volume = 0.4f;
            cry.maxDistance = 60;
        }
    }
}

void BuildWindmills(int first, int count, GameObject& root, std::mt19937& rng) {
    auto wood = Shared("Windmill", {1, 1, 1, 1});
    for (int w = first; w < first + count; ++w) {
        GameObject* mill = GameObject::Create("Windmill" + std::to_string(w + 1), &root);
        mill->transform().localPosition = OutsideCorridor(rng, 60, 90);
        mill->AddComponent<MeshRenderer>(SharedMesh::Deferred([] {
                                             return Merge({MeshPart(Primitives::Frustum(1.6f, 0.9f, 12))
                                                               .At({0, 6, 0})
                                                               .Tint({0.85f, 0.82f, 0.76f, 1}),
                                                           MeshPart(Primitives::Cone(1.3f, 1.6f))
                                                               .At({0, 12.8f, 0})
                                                               .Tint({0.55f, 0.2f, 0.15f, 1})},
                                                          "WindmillTower");
                                         }),
                                         wood);
        GameObject* blades = GameObject::Create("Blades", mill);
        blades->transform().localPosition = {0, 11, 1.2f};
        blades->AddComponent<MeshRenderer>(
            Share(Merge({MeshPart(Primitives::Box({0.5f, 11, 0.1f})).Tint({0.95f, 0.95f, 0.92f, 1}),
                         MeshPart(Primitives::Box({11, 0.5f, 0.1f})).Tint({0.95f, 0.95f, 0.92f, 1})},
                        "Blades")),
            wood);
        blades->AddComponent<windrotate>();
    }
}

void BuildSign(GameObject& root) {
    auto wood = Shared("Windmill", {1, 1, 1, 1});
    GameObject* sign = GameObject::Create("SpinningSign", &root);
    sign->transform().localPosition = {-48, 0, 20};
    sign->AddComponent<MeshRenderer>(Share(Primitives::Cylinder(0.15f, 4)), wood).material().color = {0.3f, 0.3f, 0.3f, 1};
    GameObject* board = GameObject::Create("Board", sign);
    board->transform().localPosition = {0, 4.2f, 0};
    board->AddComponent<MeshRenderer>(Share(Primitives::Box({3, 1.4f, 0.15f})), Shared("Sign", {1.0f, 0.75f, 0.1f, 1}));
    board->AddComponent<RotateObject>().Speed = 0.6f;
}

}  // namespace

void BuildDinosaur(GameObject& root, float size, Color colour) {
    BuildCreatureModel(root, size, colour);
    AddCreatureClips(root.AddComponent<Animation>(), 25);
}

void BuildTheme(int theme, GameObject& root, const WorldScale& world) {
    const ThemeLook& look = kLooks[theme < 0 || theme >= kThemeCount ? 0 : theme];
    std::mt19937 rng(static_cast<std::uint32_t>(1000 + theme));

    auto& lighting = root.AddComponent<SceneLighting>();
    lighting.settings.skybox = ForestSky();
    lighting.settings.fog = true;
    lighting.settings.fogColor = look.fog;
    lighting.settings.fogStartDistance = 80;
    lighting.settings.fogEndDistance = look.fogEnd;
    lighting.settings.ambientLight = {0.48f, 0.50f, 0.55f, 1};

    GameObject* sun = GameObject::Create("Sun", &root);
    sun->transform().localRotation = Quat::Euler(48, -35, 0);
    sun->AddComponent<Light>().intensity = 1.05f;

    constexpr int kWindmills = 2;
    BuildForests(look, 0, look.forests, root, rng);
    BuildHills(0, look.hills, root, rng);
    BuildDinos(look, world.creatures, root, rng);
    BuildWindmills(0, kWindmills, root, rng);
    BuildSign(root);

    // More scenery is placed by draws of its own, so the creatures stand where they always do.
    if (const int more = std::max(1, world.scenery) - 1; more > 0) {
        std::mt19937 extra(static_cast<std::uint32_t>(2000 + theme));
        BuildForests(look, look.forests, look.forests * more, root, extra);
        BuildHills(look.hills, look.hills * more, root, extra);
        BuildWindmills(kWindmills, kWindmills * more, root, extra);
    }
}

}  // namespace dh::content
