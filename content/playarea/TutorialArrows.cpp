// Tutorial arrows. The places follow the HUD and the driving controls: an arrow stands just clear
// of its control, pointing at it.
#include "content/playarea/TutorialArrows.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ui/UiKit.h"
#include "game/TutorialScript.h"
#include "platform/render/TextureGen.h"

namespace dh::content {

using namespace ui;

namespace {

constexpr Color kFill{1.0f, 0.84f, 0.25f, 1};
constexpr Color kOutline{0.10f, 0.08f, 0.04f, 1};

// Whether (x, y), centred on the picture (−0.5 … 0.5), lies in a downward arrow grown by `grow`:
// a head over the lower half and a shaft above it.
bool InArrow(float x, float y, float grow) {
    const float head = 0.46f + grow;  // half-width of the head at its base
    const float tip = -0.46f - grow;
    if (y >= tip && y <= 0.02f + grow && std::fabs(x) <= head * (y - tip) / (0.02f + grow - tip)) return true;
    return y > 0 && y <= 0.46f + grow && std::fabs(x) <= 0.15f + grow;
}

// An arrow pointing down (or up), gold with a dark rim so that it reads on sky and road alike.
std::shared_ptr<const Texture> ArrowTexture(bool up) {
    return TextureGen::FromFunction(
        96, 96,
        [up](float u, float v) {
            const float x = u - 0.5f, y = up ? 0.5f - v : v - 0.5f;
            if (InArrow(x, y, 0)) return kFill;
            if (InArrow(x, y, 0.04f)) return kOutline;
            return Color{0, 0, 0, 0};
        },
        up ? "TutorialArrowUp" : "TutorialArrowDown");
}

}  // namespace

void BuildTutorialArrows(GameObject* overlay, TutorialScript& tutorial) {
    static const auto down = ArrowTexture(false);
    static const auto up = ArrowTexture(true);
    struct Arrow {
        Vec2 offset;
        Vec2 anchor;
        bool pointsUp;
    };
    const Arrow arrows[] = {
        {{275, 380}, kBottomLeft, false},  // steer: between the two steering controls
        {{-160, 440}, kBottomRight, false},  // accelerate: over the throttle
        {{-420, 340}, kBottomRight, false},  // brake
        {{0, -200}, kTop, true},        // the clock
        {{-120, -230}, kTopRight, true},      // pause
        {{-330, -230}, kTopRight, true},      // camera
    };
    for (int i = 0; i < 6; ++i) {
        const Arrow& a = arrows[i];
        Image& arrow =
            Picture("Arrow" + std::to_string(i), overlay, {a.offset, {130, 130}, a.anchor}, a.pointsUp ? up : down);
        arrow.raycastTarget = false;
        arrow.gameObject().SetActive(false);
        tutorial.Arrows.push_back(&arrow.gameObject());
    }
}

}  // namespace dh::content
