// Fixtures of the page-model tests: widgets placed in one line, frames at 60 per second, and
// captured error lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/LogCapture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Widget.h"

namespace dh::test {

inline constexpr double kStep = 1.0 / 60;
inline constexpr Vec2 kCentre{kCanvasSize.x / 2, kCanvasSize.y / 2};

// A new object under `parent` carrying a widget of type W of `size`, `offset` from the centre of the
// parent's rectangle.
template <typename W>
W& Put(std::string name, GameObject* parent, Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->transform().localPosition = {offset.x, offset.y, 0};
    W& w = o->AddComponent<W>();
    w.Widget::size = size;
    return w;
}


}  // namespace dh::test
