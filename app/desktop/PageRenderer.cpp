// Page drawing with Dear ImGui's draw lists: rectangles, pictures with their fill, and text.
#include "app/desktop/PageRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/desktop/CanvasFit.h"
#include "app/desktop/gl/TextureCache.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {
namespace {

ImU32 ToImColor(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImTextureID TextureId(unsigned gl) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(gl)); }

// The tint a button gives everything drawn on it (its face, its caption, its icon): darker while
// pressed, dimmed when it cannot be pressed, a touch brighter under the pointer. Nothing is made
// see-through: a greyed-out button still hides what lies behind it.
Color ButtonTint(const GameObject& o, const GameObject* hovered) {
    const GameObject* owner = &o;
    const Button* b = nullptr;
    for (int up = 0; owner && up < 4; owner = owner->parent(), ++up)
        if ((b = owner->GetComponent<Button>())) break;
    if (!b || !b->isActiveAndEnabled()) return {1, 1, 1, 1};
    if (!b->interactable) return {0.58f, 0.58f, 0.62f, 1};
    if (b->pressed()) return {0.78f, 0.78f, 0.78f, 1};
    if (owner == hovered) return {1.1f, 1.1f, 1.1f, 1};
    return {1, 1, 1, 1};
}

// Where a direction from the rectangle's centre meets its edge: the radial fill's outline.
ImVec2 EdgePoint(ImVec2 c, ImVec2 half, float angle) {
    float dx = std::sin(angle), dy = std::cos(angle);  // angle 0 up, clockwise (window y points down)
    float tx = std::fabs(dx) > 1e-6f ? half.x / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? half.y / std::fabs(dy) : 1e9f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y - dy * t};
}

}  // namespace

ImFont* PageRenderer::FontFor(float pixels) const {
    // The smallest rasterisation that is not blown up much: glyphs shrink cleanly, they blur when grown.
    for (ImFont* f : fonts_)
        if (f->FontSize >= pixels * 0.9f) return f;
    return fonts_.back();
}

void PageRenderer::Draw(Runtime& rt, ImDrawList& list, int windowWidth, int windowHeight, const GameObject* hovered) {
    fit_ = CanvasFit::For(windowWidth, windowHeight);
    windowWidth_ = static_cast<float>(windowWidth);
    windowHeight_ = static_cast<float>(windowHeight);
    (void)rt;
    ui::VisitInDrawingOrder([&](GameObject& o) { DrawObject(o, list, hovered); });
}

void PageRenderer::DrawObject(GameObject& o, ImDrawList& list, const GameObject* hovered) {
    const Color tint = ButtonTint(o, hovered);
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<const Widget*>(c.get());
        if (!w || !w->isActiveAndEnabled()) continue;
        const Rect r = w->ScreenRect();
        if (r.w <= 0 || r.h <= 0) continue;
        // Canvas (y up) to window (y down); what covers the whole canvas (a backdrop, a page's
        // scrim) covers the whole window, bars included.
        const bool wholeCanvas = r.x <= 0 && r.y <= 0 && r.x + r.w >= kCanvasSize.x && r.y + r.h >= kCanvasSize.y;
        const ImVec2 a = wholeCanvas ? ImVec2(0, 0) : ImVec2(fit_.WindowX(r.x), fit_.WindowY(r.y + r.h));
        const ImVec2 b = wholeCanvas ? ImVec2(windowWidth_, windowHeight_) : ImVec2(fit_.WindowX(r.x + r.w), fit_.WindowY(r.y));

        if (auto* image = dynamic_cast<const Image*>(w)) {
            Color color = Times(image->color, tint);
            if (color.a <= 0.002f) continue;
            const ImU32 col = ToImColor(color);
            const ImTextureID tex = TextureId(image->texture ? textures_.Get(image->texture) : textures_.white());
            const float fill = image->fillMethod == FillMethod::None ? 1.0f : image->fillAmount();
            const float rounding =
                std::min({image->cornerRadius * fit_.scale, (b.x - a.x) / 2, (b.y - a.y) / 2});
            // The lip and the frame lie under the picture, so they are drawn first.
            if (image->lipDepth > 0 && image->lipColor.a > 0.002f) {
                const float depth = image->lipDepth * fit_.scale;
                list.AddRectFilled(ImVec2(a.x, a.y + depth), ImVec2(b.x, b.y + depth),
                                   ToImColor(Times(image->lipColor, tint)), rounding);
            }
            if (image->outlineWidth > 0 && image->outlineColor.a > 0.002f) {
                const float edge = image->outlineWidth * fit_.scale;
                list.AddRectFilled(ImVec2(a.x - edge, a.y - edge), ImVec2(b.x + edge, b.y + edge),
                                   ToImColor(Times(image->outlineColor, tint)), rounding > 0 ? rounding + edge : 0);
            }
            if (fill <= 0) continue;
            // Texture v runs up the picture (row 0 at the bottom); window y runs down.
            switch (image->fillMethod) {
                case FillMethod::None:
                    if (rounding > 0)
                        list.AddImageRounded(tex, a, b, ImVec2(0, 1), ImVec2(1, 0), col, rounding);
                    else
                        list.AddImage(tex, a, b, ImVec2(0, 1), ImVec2(1, 0), col);
                    break;
                case FillMethod::Horizontal: {  // from the left edge
                    const ImVec2 end(a.x + (b.x - a.x) * fill, b.y);
                    const float corner = std::min(rounding, (end.x - a.x) / 2);
                    if (corner > 0)
                        list.AddImageRounded(tex, a, end, ImVec2(0, 1), ImVec2(fill, 0), col, corner);
                    else
                        list.AddImage(tex, a, end, ImVec2(0, 1), ImVec2(fill, 0), col);
                    break;
                }
                case FillMethod::Vertical:  // from the bottom edge
                    list.AddImage(tex, ImVec2(a.x, b.y - (b.y - a.y) * fill), b, ImVec2(0, fill), ImVec2(1, 0), col);
                    break;
                case FillMethod::Radial360: {
                    // Clockwise from the bottom, as the mobile engines' default radial fill runs.
                    const ImVec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2}, half{(b.x - a.x) / 2, (b.y - a.y) / 2};
                    const int steps = std::max(2, static_cast<int>(std::ceil(96 * fill)));
                    const float start = std::numbers::pi_v<float>;
                    const float sweep = 2 * std::numbers::pi_v<float> * fill;
                    auto uvOf = [&](ImVec2 p) { return ImVec2((p.x - a.x) / (b.x - a.x), 1 - (p.y - a.y) / (b.y - a.y)); };
                    list.PushTextureID(tex);
                    list.PrimReserve(steps * 3, steps + 2);
                    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
                    list.PrimWriteVtx(mid, uvOf(mid), col);
                    for (int i = 0; i <= steps; ++i) {
                        ImVec2 p = EdgePoint(mid, half, start + sweep * static_cast<float>(i) / static_cast<float>(steps));
                        list.PrimWriteVtx(p, uvOf(p), col);
                    }
                    for (int i = 0; i < steps; ++i) {
                        list.PrimWriteIdx(base);
                        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
                        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
                    }
                    list.PopTextureID();
                    break;
                }
            }
        } else if (auto* text = dynamic_cast<const Text*>(w)) {
            if (text->text.empty() || text->color.a <= 0.002f || fonts_.empty()) continue;
            const float size = text->fontSize * fit_.scale;
            ImFont* font_ = FontFor(size);
            const float wrap = b.x - a.x;
            // Lines broken at the rectangle's width, each placed by the alignment, the block
            // centred in the rectangle's height.
            std::vector<std::pair<const char*, const char*>> lines;
            const char* s = text->text.c_str();
            const char* end = s + text->text.size();
            while (s < end) {
                const char* nl = std::find(s, end, '\n');
                const char* at = s;
                while (at < nl) {
                    const char* brk = font_->CalcWordWrapPositionA(size / font_->FontSize, at, nl, wrap);
                    if (brk == at) brk = at + 1;  // a word wider than the box still makes progress
                    lines.emplace_back(at, brk);
                    at = brk;
                    while (at < nl && *at == ' ') ++at;
                }
                if (nl == s) lines.emplace_back(s, s);
                s = nl < end ? nl + 1 : end;
            }
            const float lineHeight = size * 1.12f;
            float y = (a.y + b.y) / 2 - lineHeight * static_cast<float>(lines.size()) / 2 + (lineHeight - size) / 2;
            const Color textColor = Times(text->color, tint);
            const ImU32 col = ToImColor(textColor);
            const bool lightText = 0.2126f * text->color.r + 0.7152f * text->color.g + 0.0722f * text->color.b > 0.5f;
            for (auto [from, to] : lines) {
                float width = font_->CalcTextSizeA(size, FLT_MAX, 0, from, to).x;
                float x = text->alignment == TextAlign::Left    ? a.x
                          : text->alignment == TextAlign::Right ? b.x - width
                                                                : (a.x + b.x - width) / 2;
                // A soft shadow keeps light text readable over a bright sky (dark text needs none).
                if (lightText)
                    list.AddText(font_, size, ImVec2(std::round(x + size * 0.05f), std::round(y + size * 0.06f)),
                                 IM_COL32(0, 0, 0, static_cast<int>(90 * Clamp01(text->color.a))), from, to);
                list.AddText(font_, size, ImVec2(std::round(x), std::round(y)), col, from, to);
                y += lineHeight;
            }
        } else if (auto* bar = dynamic_cast<const Scrollbar*>(w)) {
            // The bar's own image, if it has one, is the track; else a shaded one.
            if (!o.GetComponent<Image>())
                list.AddRectFilled(a, b, IM_COL32(0, 0, 0, 90), std::min(b.x - a.x, b.y - a.y) / 2);
            const bool horizontal = (b.x - a.x) >= (b.y - a.y);
            const float length = horizontal ? b.x - a.x : b.y - a.y;
            const float handle = std::max(length * Clamp01(bar->size), 8.0f);
            const float at = (length - handle) * bar->value();
            ImVec2 ha = horizontal ? ImVec2(a.x + at, a.y) : ImVec2(a.x, b.y - at - handle);
            ImVec2 hb = horizontal ? ImVec2(a.x + at + handle, b.y) : ImVec2(b.x, b.y - at);
            const ImU32 col = bar->interactable ? IM_COL32(255, 255, 255, 220) : IM_COL32(200, 200, 200, 120);
            list.AddRectFilled(ha, hb, col, std::min(hb.x - ha.x, hb.y - ha.y) / 2);
        }
    }
}

}  // namespace dh::desktop
