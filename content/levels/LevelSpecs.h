// The ten levels as data: the shape of the route (length, bends, hills), its checkpoints, the road
// and the clock. A level's objects are built from this table (LevelBuilder), so a new level is a row.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh::content {

struct LevelSpec {
    int number;             // 1 … 10
    float length;           // metres from the start to the finish, along the road
    float bendAmplitude;    // how far the road sways sideways, metres
    float bendWavelength;   // metres of road per sway
    float hillAmplitude;    // how high the road's hills rise above its mean, metres
    float hillWavelength;   // metres of road per hill
    int checkpoints;        // 2 … 4, evenly along the route
    float roadWidth;        // metres
    float levelTime;        // seconds allowed
    std::uint32_t seed;     // varies the curves of levels that share a shape
};

// Level numbers 1 … 10.
const std::array<LevelSpec, 10>& Levels();
const LevelSpec& LevelByNumber(int number);

// The theme a level is played in (the level controller's rule): levels 1, 4, 5, 9 take 0,
// levels 2, 6, 10 take 1, levels 3, 7, 8 take 2.
int ThemeOfLevel(int number);

// The road's centre line of a level, sampled every `step` metres, start first. Heights are above
// the ground plane y = 0.
std::vector<Vec3> RouteOf(const LevelSpec& level, float step = 4.0f);

// The score table of the level-complete page.
const std::vector<int>& ScoreTable();

}  // namespace dh::content
