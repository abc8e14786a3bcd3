// The page stack. Nothing is registered: the shown pages are found by walking the loaded objects,
// so a page that goes with its scene, or is destroyed, simply stops being found.
#include "platform/ui/PageStack.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh {
namespace {

std::uint64_t nextOpening = 0;

const PageLayer* ShownLayer(const GameObject& o) {
    const PageLayer* layer = o.GetComponent<PageLayer>();
    return layer && layer->isActiveAndEnabled() ? layer : nullptr;
}

// When a shown page was opened (0 for an object that is not one).
std::uint64_t OpenedAt(const GameObject& page) {
    const PageLayer* layer = ShownLayer(page);
    return layer ? layer->openedAt() : 0;
}

bool Skipped(const GameObject& o) { return !o.activeInHierarchy() || o.destroyRequested(); }

// Visits the tree under `o` (o included unless it is a page other than `self`), setting pages aside.
void Walk(GameObject& o, const GameObject* self, std::vector<GameObject*>& pages,
          const std::function<void(GameObject&)>& visit) {
    if (Skipped(o)) return;
    if (&o != self && ShownLayer(o)) {
        pages.push_back(&o);
        return;
    }
    visit(o);
    for (GameObject* child : o.children()) Walk(*child, self, pages, visit);
}

template <typename Fn>
void ForEachTopLevel(Fn fn) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    for (internal::ObjectSet* set : rt->world().LoadedSets())
        for (const auto& o : set->objects)
            if (!o->parent()) fn(*o);
}

}  // namespace

void PageLayer::OnEnable() { *openedAt_ = ++nextOpening; }

namespace ui {

void VisitInDrawingOrder(const std::function<void(GameObject&)>& visit) {
    std::vector<GameObject*> pages;
    ForEachTopLevel([&](GameObject& o) { Walk(o, nullptr, pages, visit); });
    auto byOpening = [](const GameObject* a, const GameObject* b) { return OpenedAt(*a) < OpenedAt(*b); };
    // A page may hold pages of its own: they join the ones still to draw, in their order.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::stable_sort(pages.begin() + static_cast<std::ptrdiff_t>(i), pages.end(), byOpening);
        GameObject* page = pages[i];
        Walk(*page, page, pages, visit);
    }
}

GameObject* FrontPage() {
    GameObject* front = nullptr;
    std::uint64_t at = 0;
    VisitInDrawingOrder([&](GameObject& o) {
        if (const PageLayer* layer = ShownLayer(o); layer && layer->modal && layer->openedAt() >= at) {
            front = &o;
            at = layer->openedAt();
        }
    });
    return front;
}

GameObject* PageOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (ShownLayer(*o)) return const_cast<GameObject*>(o);
    return nullptr;
}

bool Covered(const GameObject& object) {
    const GameObject* front = FrontPage();
    if (!front) return false;
    const GameObject* own = PageOf(object);
    if (!own) return true;  // not on a page: behind every page
    return OpenedAt(*own) < OpenedAt(*front);
}

}  // namespace ui
}  // namespace dh
