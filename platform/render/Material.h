// Material: how a surface looks — colour, main texture and its tiling, a highlight and a glow.
// Materials are shared by pointer (std::shared_ptr<Material>): one material may dress many
// renderers, and a change to it shows on all of them. A renderer's own instance is made by
// MeshRenderer::material().
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Math.h"
#include "platform/runtime/Texture.h"

namespace dh {

enum class RenderMode {
    Opaque,
    Cutout,       // texels with alpha below alphaCutoff are not drawn (leaves, fences)
    Transparent,  // blended over what is behind, drawn after the opaque surfaces (glass)
};

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};                     // times the texture and the vertex colours
    std::shared_ptr<const Texture> mainTexture;  // none: plain colour
    Vec2 mainTextureScale{1, 1};                 // tiling of the texture coordinates
    Vec2 mainTextureOffset{0, 0};
    float emission = 0;    // 0 … 1: share of the surface colour that shows whatever the light (lamps)
    float specular = 0;    // strength of the light's highlight; 0: matte
    float shininess = 32;  // highlight exponent: larger is tighter
    RenderMode renderMode = RenderMode::Opaque;
    float alphaCutoff = 0.5f;

    static std::shared_ptr<Material> Make(std::string name, Color color,
                                          std::shared_ptr<const Texture> texture = nullptr) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->mainTexture = std::move(texture);
        return m;
    }
};

}  // namespace dh
