// Front-end building blocks.
#include "content/frontend/FrontWidgets.h"

#include <cmath>
#include <memory>

#include "frontend/AlphaButtonClickMask.h"
#include "frontend/ButtonAnimation.h"
#include "frontend/FadeEffectHandler.h"
#include "frontend/ShakeEffect.h"
#include "platform/render/TextureGen.h"

namespace dh::content::front {

using namespace ui;

namespace {

// A white disc with a soft edge and clear corners: tinted by the button's colour, and the shape
// the alpha mask presses on.
std::shared_ptr<const Texture> Disc() {
    static const auto disc = TextureGen::FromFunction(
        128, 128,
        [](float u, float v) {
            const float d = std::hypot(u - 0.5f, v - 0.5f);
            const float a = Clamp01((0.5f - d) * 64.0f);
            return Color{1, 1, 1, a};
        },
        "Disc");
    return disc;
}

Button& Springy(Button& b) {
    b.gameObject().AddComponent<ButtonAnimation>().effectType = Ease::EaseOutExpo;
    return b;
}

}  // namespace

Button& PressButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color) {
    return Springy(NamedButton(name, parent, place, handler, operation, caption, color));
}

Button& ArgButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                  const std::string& operation, const std::string& argument, const std::string& caption,
                  Color color) {
    Button& b = ActionButton(name, parent, place, handler, operation, caption, color);
    b.onClick.back().argument = argument;
    return Springy(b);
}

Button& RoundButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color) {
    Button& b = PressButton(name, parent, place, handler, operation, caption, color);
    if (auto* image = b.gameObject().GetComponent<Image>()) image->texture = Disc();
    b.gameObject().AddComponent<AlphaButtonClickMask>();
    return b;
}

Text& CoinBox(GameObject* parent, const Place& place, const std::string& textName) {
    GameObject* box = Panel("CoinsBox", parent, place, palette::kPanel);
    box->AddComponent<ShakeEffect>();
    Image& coin =
        Picture("CoinIcon", box,
                {{-place.size.x / 2 + place.size.y / 2, 0}, {place.size.y * 0.7f, place.size.y * 0.7f}},
                Disc(), palette::kGold);
    coin.raycastTarget = false;
    return Label(textName, box, {{place.size.y / 2, 0}, {place.size.x - place.size.y, place.size.y}}, "0",
                 place.size.y * 0.6f, palette::kGold);
}

void SlideIn(GameObject* panel, eMOVE_MODE from, float time, float delay) {
    auto& move = panel->AddComponent<MoveEffectHandler>();
    move._moveMode = from;
    move.moveTime = time;
    move.moveDelay = delay;
}

void FadeIn(GameObject* object, float time, float delay, float amount) {
    auto& fade = object->AddComponent<FadeEffectHandler>();
    fade._fademode = eFADE_MODE::FadeIn;
    fade.fadeAmount = amount;
    fade.fadeTime = time;
    fade.fadeDelay = delay;
}

}  // namespace dh::content::front
