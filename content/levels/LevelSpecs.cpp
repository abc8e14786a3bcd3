// Level table. Later levels are longer, bendier and hillier; the clock gives a careful driver
// (the autopilot: up to 28 km/h, slower in bends and down hills) some 30 to 40 seconds to spare.
#include "content/levels/LevelSpecs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dh::content {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

const std::array<LevelSpec, 10>& Levels() {
    //                                 len   bendA bendW  hillA hillW cps width time  seed
    static const std::array<LevelSpec, 10> levels{{
        {1, 320, 6, 240, 1.0f, 200, 2, 12, 75, 11},
        {2, 380, 10, 220, 1.5f, 180, 2, 12, 85, 23},
        {3, 420, 14, 200, 2.0f, 170, 3, 11, 95, 37},
        {4, 460, 16, 190, 2.4f, 160, 3, 11, 100, 41},
        {5, 500, 18, 180, 2.8f, 150, 3, 11, 110, 53},
        {6, 540, 20, 175, 3.1f, 140, 3, 10, 120, 67},
        {7, 580, 22, 170, 3.4f, 135, 4, 10, 135, 71},
        {8, 620, 24, 170, 3.7f, 130, 4, 10, 150, 83},
        {9, 660, 25, 170, 3.6f, 140, 4, 10, 165, 97},
        {10, 700, 26, 170, 3.9f, 140, 4, 10, 180, 101},
    }};
    return levels;
}

const LevelSpec& LevelByNumber(int number) {
    const auto& all = Levels();
    if (number < 1) number = 1;
    if (number > static_cast<int>(all.size())) number = static_cast<int>(all.size());
    return all[static_cast<std::size_t>(number - 1)];
}

int ThemeOfLevel(int number) {
    switch (number) {
        case 1: case 4: case 5: case 9: return 0;
        case 2: case 6: case 10: return 1;
        case 3: case 7: case 8: return 2;
        default: return -1;
    }
}

std::vector<Vec3> RouteOf(const LevelSpec& level, float step) {
    // The road runs along +z; its sideways sway and its hills are sums of two waves whose phases
    // come from the level's seed. The table keeps the tightest bend at a radius of some 20 m or more
    // (about 1.44 × amplitude × (2π / wavelength)² of curvature), which a long truck can take. The first 30 m are straight and level: the truck starts there.
    const float phase1 = static_cast<float>(level.seed % 97) / 97.0f * kTau;
    const float phase2 = static_cast<float>(level.seed % 89) / 89.0f * kTau;
    std::vector<Vec3> points;
    const int n = static_cast<int>(std::ceil(level.length / step));
    for (int i = 0; i <= n; ++i) {
        float z = std::min(level.length, static_cast<float>(i) * step);
        float ramp = std::clamp((z - 30.0f) / 60.0f, 0.0f, 1.0f);  // eases in after the straight
        float x = ramp * level.bendAmplitude *
                  (0.75f * std::sin(kTau * z / level.bendWavelength + phase1) +
                   0.25f * std::sin(kTau * z / (level.bendWavelength * 0.6f) + phase2) -
                   (0.75f * std::sin(phase1) + 0.25f * std::sin(phase2)));
        // 0 … 1.6 times the amplitude: the road never dips below its start.
        float wave = 0.3f + 0.5f - 0.5f * std::cos(kTau * z / level.hillWavelength) +
                     0.3f * std::sin(kTau * z / (level.hillWavelength * 0.5f) + phase1);
        float y = 0.5f + ramp * level.hillAmplitude * wave;
        points.push_back({x, y, z});
    }
    return points;
}

const std::vector<int>& ScoreTable() {
    static const std::vector<int> table{250, 300, 350, 400, 450, 500, 600, 750};
    return table;
}

}  // namespace dh::content
