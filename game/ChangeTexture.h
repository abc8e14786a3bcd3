// Dresses a themed landscape for the level: forest (summer) or snow (winter) materials on the
// ground, the road and its walls, the hills and the trees, and the snow sky with the snow dressing.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Skybox.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class ChangeTexture : public Behaviour<ChangeTexture> {
public:
    static inline ChangeTexture* mee = nullptr;

    using MaterialRef = std::shared_ptr<Material>;
    MaterialRef Ground_Summer, Cliff_Summer, Road_Summer, Wall_Summer, Trees_04_Summer;
    MaterialRef Ground_Winter, Cliff_Winter, Road_Winter, Wall_Winter, Trees_04_Winter;
    std::shared_ptr<const Skybox> Snow_Skybox;
    int ThemeCount = 0;  // 0 forest, 1 snow
    Ref<GameObject> GroundObj;
    Ref<GameObject> RoadObj;  // two material slots: surface, then wall
    std::vector<GameObject*> AllHills;
    std::vector<GameObject*> AllTrees;

    void Awake() override { ClaimSingleton(mee, *this); }
    void Start() override;
    void ApplyForestTexture();
    void ApplySnowTexture();

private:
    void Apply(const MaterialRef& ground, const MaterialRef& road, const MaterialRef& wall, const MaterialRef& cliff,
               const MaterialRef& trees);
};

}  // namespace dh
