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

// The round buttons' face: a white disc on clear ground, tinted by the button's colour, and the
// shape the alpha mask presses on.
std::shared_ptr<const Texture> Disc() { return IconTexture(Icon::Disc); }

// Returns the button it was given, so the builders below can wrap a kit call and still hand back a
// reference for further styling.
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
    // The argument goes into the click entry at the back of the list, taken to be the one
    // ActionButton has just bound, so that list must not be empty here.
    b.onClick.back().argument = argument;
    return Springy(b);
}

Button& RoundButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color) {
    Button& b = PressButton(name, parent, place, handler, operation, caption, color);
    if (auto* image = b.gameObject().GetComponent<Image>()) {
        image->texture = Disc();
        // Half the shorter side makes a square face a full circle: 280 by 280 gets a radius of
        // 140.
        image->cornerRadius = std::min(place.size.x, place.size.y) / 2;  // the lip follows the disc
    }
    b.gameObject().AddComponent<AlphaButtonClickMask>();
    return b;
}

Text& CoinBox(GameObject* parent, const Place& place, const std::string& textName) {
    GameObject* box = Card("CoinsBox", parent, place, palette::kPanel, place.size.y / 2);
    box->AddComponent<ShakeEffect>();
    const float coin = place.size.y * 0.78f;
    IconPicture("CoinIcon", box, {{-place.size.x / 2 + place.size.y / 2, 0}, {coin, coin}}, Icon::Coin);
    // The text fills what the square end holding the coin leaves free, less a gap of kS at the
    // right. In a 380 by 100 box the coin is centred at -140, and the text runs from -90 to 190 -
    // kS.
    Text& balance = Label(textName, box, {{place.size.y / 2 - space::kS / 2, 0}, {place.size.x - place.size.y - space::kS, place.size.y}},
                          "0", place.size.y * 0.56f, palette::kGold);
    // Keeps the last digit in place, so a growing balance extends left towards the coin.
    balance.alignment = TextAlign::Right;
    return balance;
}

Button& IconButton(const std::string& name, GameObject* parent, const ui::Place& place, Component& handler,
                   const std::string& operation, const std::string& argument, Icon icon, Color color) {
    Button& b = ArgButton(name, parent, place, handler, operation, argument, "", color);
    // The round shape comes from the corner radius alone; unlike RoundButton, no disc texture or
    // click mask is added.
    if (auto* image = b.gameObject().GetComponent<Image>()) image->cornerRadius = std::min(place.size.x, place.size.y) / 2;
    const float side = std::min(place.size.x, place.size.y) * 0.54f;
    // On a dark plate the icon is light; on a bright face, dark.
    const bool dark = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b < 0.4f;
    // The choice weighs the plate's red, green and blue by how bright each looks and ignores
    // alpha. Pure green gives 0.7152 and gets the dark icon; pure red gives 0.2126, under 0.4, and
    // gets the light one.
    IconPicture("Icon", &b.gameObject(), {{0, 0}, {side, side}}, icon, dark ? palette::kText : palette::kDarkText);
    if (dark) {
        Image& plate = b.gameObject().Required<Image>();
        // A dark plate could melt into a dark view behind it, so a pale outline marks its edge.
        plate.outlineColor = {1, 1, 1, 0.85f};
        plate.outlineWidth = 4;
        plate.lipDepth = 0;
    }
    return b;
}

// Only sets up the handler, which does the moving. Call it once per panel, as nothing here looks
// for a handler added earlier.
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
