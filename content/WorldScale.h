// How much world a level is built with. The defaults build the game's own world; the scaling
// benchmark builds the same level with more (or less) scenery, creatures and goods to see how the
// cost of a frame grows with the work in it.
#pragma once

#include <compare>

namespace dh::content {

struct WorldScale {
    int scenery = 1;     // times the theme's dressing (1 or more): its forests, hills and windmills
    int creatures = -1;  // dinosaurs and the small creatures around them, in all (-1: the theme's own)
    int goods = -1;      // bodies in each load (-1: the load's own); more are stacked in layers

    auto operator<=>(const WorldScale&) const = default;
};

}  // namespace dh::content
