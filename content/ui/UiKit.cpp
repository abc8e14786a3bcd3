// Page building blocks.
#include "content/ui/UiKit.h"

#include "platform/ui/Group.h"
#include "platform/ui/PageStack.h"

namespace dh::content::ui {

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

GameObject* Page(const std::string& name, GameObject* parent, Vec2 panelSize, Color shade) {
    GameObject* page = Panel(name, parent, {{0, 0}, kCanvasSize}, shade);
    page->AddComponent<PageLayer>();  // shown, it comes to the front and covers what lies behind
    Panel("Panel", page, {{0, 0}, panelSize}, palette::kPanel);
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

namespace {
Button& MakeButton(const std::string& name, GameObject* parent, const Place& place, const std::string& caption,
                   Color color) {
    GameObject* o = Bare(name, parent, place);
    Placed<Image>(o, place).color = color;
    Button& b = Placed<Button>(o, place);
    if (!caption.empty()) {
        Text& t = Label("Caption", o, {{0, 0}, place.size}, caption, std::min(44.0f, place.size.y * 0.5f),
                        palette::kDarkText);
        t.raycastTarget = false;
    }
    return b;
}
}  // namespace

Button& NamedButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color) {
    Button& b = MakeButton(name, parent, place, caption, color);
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
