// The cab's inside wears the paint the level gave the body (its pillars and bonnet are painted):
// once the truck is painted, before it is first drawn, this renderer takes the body's paint.
#pragma once

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

namespace dh {

class CabPaint : public Behaviour<CabPaint> {
public:
    void Start() override {
        GameObject* body = nullptr;
        for (GameObject* child : gameObject().root()->children())
            if (child->CompareTag("CarTexture")) body = child;
        auto* from = body ? body->GetComponent<MeshRenderer>() : nullptr;
        auto* to = gameObject().GetComponent<MeshRenderer>();
        if (from && to && from->HasOwnMaterial(0)) to->material(0).mainTexture = from->DrawMaterial(0).mainTexture;
    }
};

}  // namespace dh
