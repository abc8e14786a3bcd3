// The page stack. The shown pages are those the walk over the loaded objects meets, so a page that
// goes with its scene, or is destroyed, simply stops being found. The front page is asked for every
// frame (what hides under pages asks), so it is looked for among the page layers that were ever
// enabled, checked as the walk would find them, instead of by a walk.
#include "platform/ui/PageStack.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh {
namespace {

std::uint64_t nextOpening = 0;
// Every page layer enabled at least once and not yet freed: those the walk may meet.
std::vector<PageLayer*> everEnabled;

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

PageLayer::~PageLayer() { std::erase(everEnabled, this); }

void PageLayer::OnEnable() {
    *openedAt_ = ++nextOpening;
    if (std::find(everEnabled.begin(), everEnabled.end(), this) == everEnabled.end()) everEnabled.push_back(this);
}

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
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    internal::World& world = rt->world();
    // The walk meets an object when it and every object above it are shown and not being
    // destroyed, and its tree lies in the active scene or among the kept objects.
    auto met = [&](const GameObject& page) {
        const GameObject* o = &page;
        for (; o->parent(); o = o->parent())
            if (Skipped(*o)) return false;
        const internal::ObjectSet* set = internal::RuntimeAccess::SetOf(*o);
        return !Skipped(*o) && set && (set == world.active() || set == &world.kept());
    };
    GameObject* front = nullptr;
    std::uint64_t at = 0;
    for (PageLayer* layer : everEnabled) {
        if (!layer->modal || layer->openedAt() < at || !layer->isActiveAndEnabled()) continue;
        GameObject& o = layer->gameObject();
        // The walk asks an object for its first page layer.
        if (!met(o) || o.GetComponent<PageLayer>() != layer) continue;
        front = &o;
        at = layer->openedAt();
    }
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
