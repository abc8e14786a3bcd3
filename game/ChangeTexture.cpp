// Landscape dressing. Levels 4 and 6 have a fixed dressing; the others take the template's value.
#include "game/ChangeTexture.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/Log.h"
#include "state/Selection.h"

namespace dh {

namespace {
void SetAll(GameObject* o, const std::shared_ptr<Material>& m) {
    if (!o || !m) return;
    // A hill or tree may be built of several parts: dress every renderer of it.
    for (auto* r : o->GetComponentsInChildren<MeshRenderer>(true))
        for (int slot = 0; slot < std::max(1, r->materialCount()); ++slot) r->SetSharedMaterial(m, slot);
}
}  // namespace

void ChangeTexture::Start() {
    AllTrees = GameObject::FindGameObjectsWithTag("Trees");
    AllHills = GameObject::FindGameObjectsWithTag("Hills");
    LogError(Selection::LevelToLoad.get(), "==:LevelNum");
    if (Selection::LevelToLoad == 4) ThemeCount = 1;
    if (Selection::LevelToLoad == 6) {
        ThemeCount = 0;
        ApplyForestTexture();
    } else if (ThemeCount == 0) {
        ApplyForestTexture();
    }
    if (ThemeCount == 1) ApplySnowTexture();
}

void ChangeTexture::Apply(const MaterialRef& ground, const MaterialRef& road, const MaterialRef& wall,
                          const MaterialRef& cliff, const MaterialRef& trees) {
    SetAll(GroundObj.get(), ground);  // the ground is drawn in tiles
    if (RoadObj)
        if (auto* r = RoadObj->GetComponent<MeshRenderer>()) {
            if (road) r->SetSharedMaterial(road, 0);
            if (wall) r->SetSharedMaterial(wall, 1);
        }
    for (GameObject* hill : AllHills) SetAll(hill, cliff);
    for (GameObject* tree : AllTrees) SetAll(tree, trees);
}

void ChangeTexture::ApplyForestTexture() {
    Apply(Ground_Summer, Road_Summer, Wall_Summer, Cliff_Summer, Trees_04_Summer);
}

void ChangeTexture::ApplySnowTexture() {
    if (Snow_Skybox) SceneLighting::Edit().skybox = Snow_Skybox;
    Apply(Ground_Winter, Road_Winter, Wall_Winter, Cliff_Winter, Trees_04_Winter);
}

}  // namespace dh
