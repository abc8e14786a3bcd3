// The level's card picture, painted in layers into a pixel buffer: the ground of the level's theme,
// banded lighter over the road's hills; the theme's trees; the road as it bends, its length across
// the picture and its sway widened so the bends read; then the start, the checkpoints and the
// chequered finish.
#include "content/levels/LevelPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace dh::content {
namespace {

struct Canvas {
    int w, h;
    std::vector<Color> px;
    Color& at(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }
    // A disc of radius r at (cx, cy), its edge smoothed over a pixel, blended over what is there.
    void Disc(float cx, float cy, float r, Color c) {
        const int x0 = std::max(0, static_cast<int>(cx - r - 1)), x1 = std::min(w - 1, static_cast<int>(cx + r + 1));
        const int y0 = std::max(0, static_cast<int>(cy - r - 1)), y1 = std::min(h - 1, static_cast<int>(cy + r + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                const float a = Clamp01(r - d + 0.5f) * c.a;
                if (a <= 0) continue;
                Color& p = at(x, y);
                p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a, 1};
            }
    }
};

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(std::uint32_t x) { return static_cast<float>(Hash(x) & 0xffffff) / static_cast<float>(0xffffff); }

struct ThemeColours {
    Color ground, groundHigh, tree, treeLight;
};

ThemeColours ColoursOf(int theme) {
    switch (theme) {
        case 1:  // snowy pass
            return {{0.80f, 0.86f, 0.92f, 1}, {0.95f, 0.97f, 1.0f, 1}, {0.20f, 0.36f, 0.38f, 1}, {0.85f, 0.92f, 0.95f, 1}};
        case 2:  // dino valley
            return {{0.55f, 0.62f, 0.30f, 1}, {0.74f, 0.70f, 0.42f, 1}, {0.25f, 0.42f, 0.18f, 1}, {0.45f, 0.62f, 0.28f, 1}};
        default:  // pine forest
            return {{0.33f, 0.60f, 0.26f, 1}, {0.52f, 0.74f, 0.34f, 1}, {0.12f, 0.36f, 0.18f, 1}, {0.26f, 0.52f, 0.26f, 1}};
    }
}

}  // namespace

namespace {

void PaintLevel(const LevelSpec& level, std::vector<std::uint8_t>& rgba) {
    const int w = kLevelPictureWidth, h = kLevelPictureHeight;
    Canvas canvas{w, h, std::vector<Color>(static_cast<std::size_t>(w * h))};
    const ThemeColours colours = ColoursOf(ThemeOfLevel(level.number));
    const std::vector<Vec3> route = RouteOf(level, 1.0f);

    // The road's length runs across the picture with a margin; its sway is scaled to fill about
    // half the height.
    float minX = 0, maxX = 0, minY = route.front().y, maxY = minY;
    for (const Vec3& p : route) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float margin = 24;
    const float along = (static_cast<float>(w) - 2 * margin) / std::max(1.0f, level.length);
    const float sway = std::max(1.0f, maxX - minX);
    const float across = static_cast<float>(h) * 0.5f / sway;
    auto toPicture = [&](const Vec3& p) {
        return Vec2{margin + p.z * along, static_cast<float>(h) / 2 + (p.x - (minX + maxX) / 2) * across};
    };
    auto heightAt = [&](float z) {
        const auto i = static_cast<std::size_t>(std::clamp(z, 0.0f, static_cast<float>(route.size() - 1)));
        return maxY > minY ? (route[i].y - minY) / (maxY - minY) : 0.0f;
    };

    // Ground: the hills of the road show as lighter bands across it, with a little grain.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float z = (static_cast<float>(x) - margin) / along;
            const float hill = heightAt(z);
            const float grain = (Unit(static_cast<std::uint32_t>(y * w + x) ^ level.seed) - 0.5f) * 0.05f;
            const Color& a = colours.ground;
            const Color& b = colours.groundHigh;
            canvas.at(x, y) = {Clamp01(a.r + (b.r - a.r) * hill + grain), Clamp01(a.g + (b.g - a.g) * hill + grain),
                               Clamp01(a.b + (b.b - a.b) * hill + grain), 1};
        }

    // Trees, kept off the road.
    auto nearRoad = [&](Vec2 q, float room) {
        for (std::size_t i = 0; i < route.size(); i += 4) {
            const Vec2 r = toPicture(route[i]);
            if (std::hypot(r.x - q.x, r.y - q.y) < room) return true;
        }
        return false;
    };
    for (std::uint32_t i = 0; i < 70; ++i) {
        const Vec2 q{Unit(level.seed * 131 + i * 2) * static_cast<float>(w), Unit(level.seed * 977 + i * 2 + 1) * static_cast<float>(h)};
        if (nearRoad(q, 16)) continue;
        const float r = 4.5f + Unit(i * 7 + level.seed) * 3;
        canvas.Disc(q.x + 1.5f, q.y - 1.5f, r, {0, 0, 0, 0.25f});  // its shadow
        canvas.Disc(q.x, q.y, r, colours.tree);
        canvas.Disc(q.x - r * 0.3f, q.y + r * 0.3f, r * 0.45f, colours.treeLight);
    }

    // The road: a light verge, the asphalt, and its dashed middle line.
    for (const Vec3& p : route) {
        const Vec2 q = toPicture(p);
        canvas.Disc(q.x, q.y, 8, {0.86f, 0.82f, 0.70f, 1});
    }
    for (const Vec3& p : route) {
        const Vec2 q = toPicture(p);
        canvas.Disc(q.x, q.y, 6, {0.22f, 0.23f, 0.26f, 1});
    }
    for (std::size_t i = 0; i < route.size(); ++i)
        if ((i / 12) % 2 == 0) {
            const Vec2 q = toPicture(route[i]);
            canvas.Disc(q.x, q.y, 1.1f, {0.98f, 0.92f, 0.55f, 1});
        }

    // The start, the checkpoints evenly along the road, and the finish.
    const Vec2 start = toPicture(route.front());
    canvas.Disc(start.x, start.y, 8, {1, 1, 1, 1});
    canvas.Disc(start.x, start.y, 5.5f, {0.30f, 0.78f, 0.35f, 1});
    for (int c = 1; c <= level.checkpoints; ++c) {
        const std::size_t i = route.size() * static_cast<std::size_t>(c) / static_cast<std::size_t>(level.checkpoints + 1);
        const Vec2 q = toPicture(route[i]);
        canvas.Disc(q.x, q.y, 6.5f, {1, 1, 1, 1});
        canvas.Disc(q.x, q.y, 4.5f, {1.0f, 0.74f, 0.16f, 1});
    }
    const Vec2 end = toPicture(route.back());
    for (int y = -9; y < 9; ++y)
        for (int x = -9; x < 9; ++x) {
            const int px = static_cast<int>(end.x) + x, py = static_cast<int>(end.y) + y;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const bool edge = x == -9 || y == -9 || x == 8 || y == 8;
            const bool white = ((x + 9) / 4 + (y + 9) / 4) % 2 == 0;
            canvas.at(px, py) = edge ? Color{1, 1, 1, 1} : white ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.1f, 0.1f, 0.12f, 1};
        }

    rgba.resize(static_cast<std::size_t>(w * h * 4));
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
    // Row 0 is the bottom of the picture, as textures hold them; the buffer was painted top row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color& c = canvas.at(x, h - 1 - y);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
        }
}

}  // namespace

std::shared_ptr<const Texture> LevelPicture(const LevelSpec& level) {
    auto texture = std::make_shared<Texture>();
    texture->name = "LevelPicture" + std::to_string(level.number);
    texture->width = kLevelPictureWidth;
    texture->height = kLevelPictureHeight;
    // Painted when first drawn (or read): the headless runner never pays for it.
    texture->DeferPixels([level](std::vector<std::uint8_t>& rgba) { PaintLevel(level, rgba); });
    return texture;
}

}  // namespace dh::content
