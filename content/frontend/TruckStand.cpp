// Display stand. A display truck is the fleet template's look without its workings: the same
// meshes and materials in the same places, and no rigid body, colliders or controller, so nothing
// on the stand drives, falls or registers itself as the player's truck.
#include "content/frontend/TruckStand.h"

#include <string>

#include "content/Catalog.h"
#include "content/frontend/StandRig.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TruckTable.h"
#include "content/world/Dressings.h"
#include "frontend/CarSelectionHandler.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/GameObject.h"

namespace dh::content {

namespace {

bool HasLook(const GameObject& o) {
    if (o.GetComponent<MeshRenderer>()) return true;
    for (const GameObject* child : o.children())
        if (HasLook(*child)) return true;
    return false;
}

// Copies the visible parts of `source` under `parent` (points and empty holders stay behind);
// `body` receives the copy of the node the template tags as the painted body.
GameObject* CopyLook(const GameObject& source, GameObject* parent, GameObject*& body) {
    GameObject* copy = GameObject::Create(source.name, parent);
    const Transform& t = source.transform();
    copy->transform().localPosition = t.localPosition;
    copy->transform().localRotation = t.localRotation;
    copy->transform().localScale = t.localScale;
    if (!source.activeSelf()) copy->SetActive(false);
    if (const auto* renderer = source.GetComponent<MeshRenderer>()) {
        auto& look = copy->AddComponent<MeshRenderer>();
        look.mesh = renderer->mesh;
        std::vector<std::shared_ptr<Material>> materials;
        for (int slot = 0; slot < renderer->materialCount(); ++slot)
            materials.push_back(renderer->sharedMaterial(slot));
        look.SetSharedMaterials(std::move(materials));
        look.castShadows = renderer->castShadows;
        look.visible = renderer->visible;
    }
    if (source.CompareTag("CarTexture")) body = copy;
    // The cab's inside is only ever seen from the driver's seat.
    for (const GameObject* child : source.children())
        if (HasLook(*child) && child->name != "CabInterior") CopyLook(*child, copy, body);
    return copy;
}

}  // namespace

GameObject* BuildDisplayTruck(int index, int paint, GameObject* parent) {
    const Catalog& catalog = GetCatalog();
    if (index < 0 || index >= static_cast<int>(catalog.trucks.size())) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    GameObject* body = nullptr;
    GameObject* truck = CopyLook(catalog.trucks[at]->root(), parent, body);
    truck->name = "Truck" + std::to_string(index + 1);
    truck->transform().localPosition = {0, fleet::kRootHeight, 0};
    truck->transform().localRotation = Quat{};
    if (body && at < catalog.paints.size() && paint >= 0 && paint < static_cast<int>(catalog.paints[at].size()))
        if (auto* renderer = body->GetComponent<MeshRenderer>())
            renderer->material().mainTexture = catalog.paints[at][static_cast<std::size_t>(paint)];
    return truck;
}

void BuildTruckStand(CarSelectionHandler& page) {
    auto& sky = SceneLighting::Edit();
    sky.ambientLight = {0.45f, 0.48f, 0.55f, 1};
    sky.skybox = ForestSky();
    sky.fog = true;
    sky.fogColor = {0.70f, 0.78f, 0.84f, 1};
    sky.fogStartDistance = 30;
    sky.fogEndDistance = 140;
    // A lawn round the stand, fading into the sky's haze.
    GameObject* lawn = GameObject::Create("Lawn");
    lawn->transform().localPosition = {0, -0.31f, 0};
    lawn->AddComponent<MeshRenderer>(Share(Primitives::Plane({300, 300}, 1, 1, {30, 30})), SummerDressing().ground);

    BuildStandRig();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 150, 0});
    sun->AddComponent<Light>();

    GameObject* stand = GameObject::Create("TruckStand");
    GameObject* plinth = GameObject::Create("Plinth", stand);
    plinth->transform().localPosition = {0, -0.15f, 0};
    plinth->AddComponent<MeshRenderer>(Share(Primitives::Cylinder(7.5f, 0.3f, 48)),
                                       Material::Make("Plinth", {0.22f, 0.24f, 0.28f, 1}));

    const Catalog& catalog = GetCatalog();
    CarSelectionHandler::Textures* paints[] = {
        &page.Car1Textures, &page.Car2Textures, &page.Car3Textures, &page.Car4Textures, &page.Car5Textures,
        &page.Car6Textures, &page.Car7Textures, &page.Car8Textures, &page.Car9Textures, &page.Car10Textures};
    for (int i = 0; i < kTruckCount && i < static_cast<int>(catalog.trucks.size()); ++i) {
        const auto at = static_cast<std::size_t>(i);
        GameObject* body = nullptr;
        GameObject* truck = CopyLook(catalog.trucks[at]->root(), stand, body);
        truck->name = "Truck" + std::to_string(i + 1);
        // The template's root stands its wheels on the road this far below it; on the stand the
        // road is the plinth's top.
        truck->transform().localPosition = {0, fleet::kRootHeight, 0};
        truck->transform().localRotation = Quat{};
        // Only the remembered truck stands there from the first frame on.
        truck->SetActive(i == CarSelectionHandler::carIndex);
        page.carArray.push_back(truck);
        page.CarMesh.push_back(body);
        if (at < catalog.paints.size()) *paints[i] = catalog.paints[at];
        // The stand shows the paint the player chose last for this truck.
        const ProcessStatic<int>* paint = CarSelectionHandler::TexIndexOf(i);
        const int chosen = paint ? paint->get() : -1;
        if (body && chosen >= 0 && chosen < static_cast<int>(paints[i]->size()))
            if (auto* renderer = body->GetComponent<MeshRenderer>())
                renderer->material().mainTexture = (*paints[i])[static_cast<std::size_t>(chosen)];
    }
}

}  // namespace dh::content
