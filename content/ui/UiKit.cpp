// Page building blocks.
#include "content/ui/UiKit.h"

#include "platform/ui/Group.h"
#include "platform/ui/PageStack.h"

namespace dh::content::ui {

// Builds page objects out of widgets and gives them the kit's look. Bare creates the object at its
// offset and Placed adds the widget with its size and anchor; the public builders combine the two,
// then set colours, corners and text. Buttons go through MakeButton, and Bind then ties them to
// the handler's operation. AddIcon works on a finished button, because it reads the button's size
// and finds the caption by the child name MakeButton gave it.
Color palette::LipOf(Color face) {
    const struct {
        Color face, lip;
    } known[] = {{kGood, kGoodLip}, {kButton, kButtonLip}, {kButtonAlt, kButtonAltLip}, {kDanger, kDangerLip}};
    // An exact comparison: a face passed as the palette's constant matches, a slightly changed one
    // falls through to the darkening below. Alpha is not compared, so a faded kGood still gets the
    // opaque kGoodLip.
    for (const auto& k : known)
        if (k.face.r == face.r && k.face.g == face.g && k.face.b == face.b) return k.lip;
    return {face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a};
}

namespace {
template <typename W>
W& Placed(GameObject* o, const Place& place) {
    W& w = o->AddComponent<W>();
    w.size = place.size;
    w.anchor = place.anchor;
    return w;
}

GameObject* Bare(const std::string& name, GameObject* parent, const Place& place) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = {place.offset.x, place.offset.y, 0};
    return o;
}
}  // namespace

GameObject* Node(const std::string& name, GameObject* parent, const Place& place) {
    GameObject* o = Bare(name, parent, place);
    Placed<Group>(o, place);
    return o;
}

GameObject* Panel(const std::string& name, GameObject* parent, const Place& place, Color color) {
    GameObject* o = Bare(name, parent, place);
    Placed<Image>(o, place).color = color;
    return o;
}

GameObject* Card(const std::string& name, GameObject* parent, const Place& place, Color color, float cornerRadius) {
    GameObject* o = Panel(name, parent, place, color);
    Image& look = o->Required<Image>();
    look.cornerRadius = cornerRadius;
    look.outlineColor = palette::kPanelEdge;
    look.outlineWidth = 4;
    return o;
}

GameObject* Page(const std::string& name, GameObject* parent, Vec2 panelSize, Color shade) {
    GameObject* page = Panel(name, parent, {{0, 0}, kCanvasSize}, shade);
    page->AddComponent<PageLayer>();  // shown, it comes to the front and covers what lies behind
    // Callers get only the page back, so the name "Panel" is how they reach this child.
    GameObject* panel = Card("Panel", page, {{0, 0}, panelSize});
    // A darker band under the panel's bottom edge sets it off the scrim.
    Image& look = panel->Required<Image>();
    look.lipColor = {0.03f, 0.05f, 0.08f, 1};
    look.lipDepth = 14;
    return page;
}

Text& Label(const std::string& name, GameObject* parent, const Place& place, const std::string& text, float fontSize,
            Color color) {
    GameObject* o = Bare(name, parent, place);
    Text& t = Placed<Text>(o, place);
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

Image& Picture(const std::string& name, GameObject* parent, const Place& place, std::shared_ptr<const Texture> texture,
               Color color) {
    GameObject* o = Bare(name, parent, place);
    Image& img = Placed<Image>(o, place);
    img.texture = std::move(texture);
    img.color = color;
    return img;
}

Image& IconPicture(const std::string& name, GameObject* parent, const Place& place, Icon icon, Color color) {
    // The coin's picture already has its colours and a tint would shift them, so the colour passed
    // in is dropped, its alpha too.
    Image& img = Picture(name, parent, place, IconTexture(icon), icon == Icon::Coin ? Color{1, 1, 1, 1} : color);
    img.raycastTarget = false;
    return img;
}

namespace {
Button& MakeButton(const std::string& name, GameObject* parent, const Place& place, const std::string& caption,
                   Color color) {
    GameObject* o = Bare(name, parent, place);
    Image& face = Placed<Image>(o, place);
    face.color = color;
    // At most half the height: a button 40 high gets 20 and so fully round ends, one 60 high gets
    // the full 26.
    face.cornerRadius = std::min(radius::kButton, place.size.y / 2);
    face.lipColor = palette::LipOf(color);
    face.lipDepth = color.a > 0.99f ? kLip : 0;
    Button& b = Placed<Button>(o, place);
    if (!caption.empty()) {
        const float size = std::min(type::kButton, place.size.y * 0.42f);
        Text& t = Label("Caption", o, {{0, 0}, {place.size.x - 2 * space::kS, place.size.y}}, caption, size,
                        palette::kDarkText);
        t.raycastTarget = false;
    }
    return b;
}
}  // namespace

void AddIcon(Button& button, Icon icon) {
    GameObject& o = button.gameObject();
    const Vec2 size = button.size;
    const float side = std::min(size.y * 0.56f, 64.0f);
    GameObject* caption = o.FindChild("Caption");
    Text* text = caption ? caption->GetComponent<Text>() : nullptr;
    // MakeButton adds no "Caption" child for an empty caption, so a missing child is the normal
    // sign of an icon-only button.
    if (!text || text->text.empty()) {
        IconPicture("Icon", &o, {{0, 0}, {std::min(size.x, size.y) * 0.56f, std::min(size.x, size.y) * 0.56f}}, icon,
                    palette::kDarkText);
        return;
    }
    // The icon at the left, the caption in the room that is left.
    const float inset = space::kM;
    IconPicture("Icon", &o, {{-size.x / 2 + inset + side / 2, 0}, {side, side}}, icon, palette::kDarkText);
    // For a button 400 by 100: side = 56, left = 24 + 56 + 8 = 88, the caption is 296 wide and
    // centred at x = 36, so it runs from −112 to 184, 16 short of the right edge.
    const float left = inset + side + space::kXs;
    text->size = {size.x - left - space::kS, size.y};
    caption->transform().localPosition.x = (left - space::kS) / 2;
    // A caption kept on one line: smaller type where the room is short (the display face's letters
    // run about 0.6 of their size wide).
    const float wide = static_cast<float>(text->text.size()) * text->fontSize * 0.62f;
    // Twelve letters at 42 are taken as about 312 wide; in a room of 296 the type drops to about
    // 39.8. The floor is 25.6, so a very long caption can still outgrow the room.
    if (wide > text->size.x) text->fontSize = std::max(type::kCaption * 0.8f, text->fontSize * text->size.x / wide);
}

Button& NamedButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color) {
    Button& b = MakeButton(name, parent, place, caption, color);
    // The name does two jobs, the object's name and the operation's argument, so renaming a button
    // changes what the handler receives.
    b.Bind(handler, operation, name);
    return b;
}

Button& ActionButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                     const std::string& operation, const std::string& caption, Color color) {
    Button& b = MakeButton(name, parent, place, caption, color);
    b.Bind(handler, operation);
    return b;
}

}  // namespace dh::content::ui
