// A widget that only places its children: a rectangle with nothing drawn and no hits of its own.
#pragma once

#include "platform/ui/Widget.h"

namespace dh {

class Group : public Behaviour<Group, Widget> {
public:
    Group() { raycastTarget = false; }
    Group(const Group&) = default;
    bool HitTest(Vec2) const override { return false; }
};

}  // namespace dh
