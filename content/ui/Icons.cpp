// Icons as signed distances: each shape is a function of a point in −1 … 1 (x right, y up) that is
// negative inside, built from discs, rounded boxes, strokes and triangles, joined and cut; the
// picture's alpha is the coverage of the shape at each pixel.
#include "content/ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/render/TextureGen.h"

namespace dh::content::ui {
namespace {

// Draws the icon pictures pixel by pixel and keeps them for reuse. IconTexture looks in its table
// first; on a miss Make fills a square picture, turning each pixel's place into a point and asking
// Shape how far it lies from the outline. Coverage turns that distance into alpha, so Shape must
// answer in units of the −1 … 1 square, negative inside. The coin leaves this path: CoinAt stacks
// three coloured layers with Over. The table is the only state kept between calls.
constexpr int kSize = 128;
constexpr float kPi = std::numbers::pi_v<float>;

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

float Circle(P p, P c, float r) { return Len(p - c) - r; }
// A box of half sizes (hx, hy) with corners rounded by r.
float Box(P p, P c, float hx, float hy, float r = 0) {
    // Taking r off the half sizes here and off the distance at the end keeps the outer size at hx
    // by hy. With hx = 0.17 and r = 0.08, a point 0.17 to the side has qx = 0.08 and comes out as
    // 0.08 − 0.08 = 0, on the edge. r must not exceed the smaller half size.
    const float qx = std::fabs(p.x - c.x) - hx + r, qy = std::fabs(p.y - c.y) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A stroke from a to b, r thick on each side, with round ends.
float Segment(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    // The clamp holds the nearest point between the two ends, which is what rounds them; a and b
    // must differ, or this divides zero by zero.
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
float Triangle(P p, P a, P b, P c) {
    const P e0 = b - a, e1 = c - b, e2 = a - c;
    const P v0 = p - a, v1 = p - b, v2 = p - c;
    auto edge = [](P v, P e) {
        const float h = std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f);
        return P{v.x - e.x * h, v.y - e.y * h};
    };
    const P pq0 = edge(v0, e0), pq1 = edge(v1, e1), pq2 = edge(v2, e2);
    // The sign of the winding, so the corners may be given in either order.
    const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    const float d = std::min({Dot(pq0, pq0), Dot(pq1, pq1), Dot(pq2, pq2)});
    // Each product is positive on the inner side of its edge, so the smallest is positive only for
    // a point inside all three.
    const float w = std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x),
                              s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(d) * (w > 0 ? 1.0f : -1.0f);
}
// A ring of radius r and half thickness t, kept where the angle (from +y, clockwise) lies in
// [from, to] radians.
float Arc(P p, P c, float r, float t, float from, float to) {
    const P q = p - c;
    // With x before y the angle runs clockwise from +y: the right is π/2, the left −π/2, lifted to
    // 3π/2 below. So from and to must lie in 0 … 2π, from first, and one range cannot cross the
    // top.
    float a = std::atan2(q.x, q.y);
    if (a < 0) a += 2 * kPi;
    if (a >= from && a <= to) return std::fabs(Len(q) - r) - t;
    auto end = [&](float ang) { return P{c.x + r * std::sin(ang), c.y + r * std::cos(ang)}; };
    return std::min(Len(p - end(from)), Len(p - end(to))) - t;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

// A five-pointed star of outer radius r.
float StarShape(P p, P c, float r) {
    const float inner = r * 0.42f;
    const P q = p - c;
    const float rr = Len(q);
    float a = std::atan2(q.x, q.y);
    const float sector = 2 * kPi / 5;
    // Folds the five points onto half of one: an angle of 100° becomes 28° and one of 60° becomes
    // 12°, so a single edge serves for all ten.
    a = std::fmod(a + 2 * kPi, sector);
    if (a > sector / 2) a = sector - a;
    // The edge from the point (angle 0, radius r) to the inner corner (angle sector/2, inner).
    const P tip{0, r}, corner{inner * std::sin(sector / 2), inner * std::cos(sector / 2)};
    const P local{rr * std::sin(a), rr * std::cos(a)};
    const P e = corner - tip, v = local - tip;
    const float side = e.x * v.y - e.y * v.x;  // > 0: inside (towards the centre)
    const float h = std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f);
    const float dist = Len({v.x - e.x * h, v.y - e.y * h});
    // At the centre of a star with r = 1, e is about (0.25, −0.66) and v is (0, −1), so side is
    // about −0.25 and the result is negative, as inside has to be.
    return side > 0 ? dist : -dist;
}

// Within a case the order matters: Cut takes its hole out of all that was joined before it, so a
// part that sits in the hole, like the camera's lens, is joined afterwards.
float Shape(Icon icon, P p) {
    switch (icon) {
        case Icon::Pause:
            return Union(Box(p, {-0.32f, 0}, 0.17f, 0.62f, 0.08f), Box(p, {0.32f, 0}, 0.17f, 0.62f, 0.08f));
        case Icon::Camera: {
            const float body = Union(Box(p, {0, -0.1f}, 0.78f, 0.5f, 0.14f), Box(p, {0, 0.45f}, 0.3f, 0.18f, 0.06f));
            return Union(Cut(body, Circle(p, {0, -0.1f}, 0.36f)), Circle(p, {0, -0.1f}, 0.2f));
        }
        case Icon::SoundOn:
        case Icon::SoundOff: {
            const float body =
                Union(Box(p, {-0.56f, 0}, 0.17f, 0.22f, 0.04f), Triangle(p, {-0.62f, 0}, {-0.06f, 0.6f}, {-0.06f, -0.6f}));
            if (icon == Icon::SoundOff)
                return Union(body, Union(Segment(p, {0.25f, 0.3f}, {0.75f, -0.3f}, 0.09f),
                                         Segment(p, {0.25f, -0.3f}, {0.75f, 0.3f}, 0.09f)));
            return Union(body, Union(Arc(p, {-0.1f, 0}, 0.42f, 0.075f, 0.65f, 2.5f),
                                     Arc(p, {-0.1f, 0}, 0.72f, 0.075f, 0.75f, 2.4f)));
        }
        case Icon::Back:
            return Union(Segment(p, {-0.55f, 0}, {0.6f, 0}, 0.12f),
                         Union(Segment(p, {-0.6f, 0}, {-0.1f, 0.5f}, 0.12f), Segment(p, {-0.6f, 0}, {-0.1f, -0.5f}, 0.12f)));
        case Icon::Next:
            return Union(Segment(p, {-0.2f, 0.55f}, {0.35f, 0}, 0.14f), Segment(p, {-0.2f, -0.55f}, {0.35f, 0}, 0.14f));
        case Icon::Prev:
            return Union(Segment(p, {0.2f, 0.55f}, {-0.35f, 0}, 0.14f), Segment(p, {0.2f, -0.55f}, {-0.35f, 0}, 0.14f));
        case Icon::Play:
            return Triangle(p, {-0.42f, 0.62f}, {0.66f, 0}, {-0.42f, -0.62f}) - 0.06f;
        case Icon::Share: {
            const P a{0.45f, 0.5f}, b{-0.45f, 0}, c{0.45f, -0.5f};
            const float links = Union(Segment(p, a, b, 0.08f), Segment(p, b, c, 0.08f));
            return Union(links, Union(Circle(p, a, 0.22f), Union(Circle(p, b, 0.22f), Circle(p, c, 0.22f))));
        }
        case Icon::MoreGames:
            return Union(Union(Box(p, {-0.33f, 0.33f}, 0.26f, 0.26f, 0.08f), Box(p, {0.33f, 0.33f}, 0.26f, 0.26f, 0.08f)),
                         Union(Box(p, {-0.33f, -0.33f}, 0.26f, 0.26f, 0.08f), Circle(p, {0.33f, -0.33f}, 0.27f)));
        case Icon::Awards: {
            const float cup = Union(Box(p, {0, 0.42f}, 0.46f, 0.24f, 0.02f), Circle(p, {0, 0.2f}, 0.46f));
            const float bowl = std::max(cup, p.y - 0.66f);
            const float handles =
                Union(Arc(p, {-0.46f, 0.3f}, 0.2f, 0.06f, 3.3f, 6.1f), Arc(p, {0.46f, 0.3f}, 0.2f, 0.06f, 0.2f, 3.0f));
            const float stem = Union(Box(p, {0, -0.35f}, 0.09f, 0.2f), Box(p, {0, -0.62f}, 0.36f, 0.1f, 0.04f));
            // A max with a line's distance keeps one side of the line: here what lies above y =
            // −0.25, which flattens the foot of the circle that reaches down to −0.26.
            return Union(Union(std::max(bowl, -p.y - 0.25f), handles), stem);
        }
        case Icon::Leaders:
            return Union(Union(Box(p, {-0.52f, -0.35f}, 0.2f, 0.3f, 0.04f), Box(p, {0, -0.15f}, 0.2f, 0.5f, 0.04f)),
                         Union(Box(p, {0.52f, -0.45f}, 0.2f, 0.2f, 0.04f), StarShape(p, {0, 0.62f}, 0.24f)));
        case Icon::Settings: {
            const P q = p;
            const float r = Len(q);
            const float a = std::atan2(q.x, q.y);
            // Six teeth, as the cosine repeats six times a turn. Multiplying by 3 before the clamp
            // flattens the tops and the gaps, at radii of 0.77 and 0.43, with steep flanks
            // between.
            const float teeth = 0.6f + 0.17f * std::clamp(std::cos(a * 6) * 3.0f, -1.0f, 1.0f);
            return Cut(r - teeth, Circle(p, {0, 0}, 0.26f));
        }
        case Icon::Padlock: {
            const float shackle = std::max(Arc(p, {0, 0.18f}, 0.34f, 0.1f, 0, 2 * kPi), -(p.y - 0.12f));
            const float legs = Union(Box(p, {-0.34f, 0.12f}, 0.1f, 0.14f), Box(p, {0.34f, 0.12f}, 0.1f, 0.14f));
            const float body = Box(p, {0, -0.3f}, 0.58f, 0.44f, 0.12f);
            const float hole = Union(Circle(p, {0, -0.22f}, 0.12f), Box(p, {0, -0.42f}, 0.05f, 0.16f, 0.03f));
            return Union(Union(shackle, legs), Cut(body, hole));
        }
        case Icon::Video:
            return Cut(Box(p, {0, 0}, 0.8f, 0.56f, 0.16f), Triangle(p, {-0.22f, 0.32f}, {0.36f, 0}, {-0.22f, -0.32f}));
        case Icon::Close:
            return Union(Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f), Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f));
        case Icon::Home: {
            const float roof = Triangle(p, {-0.8f, 0.05f}, {0, 0.78f}, {0.8f, 0.05f});
            const float walls = Box(p, {0, -0.32f}, 0.55f, 0.42f, 0.05f);
            return Cut(Union(roof, walls), Box(p, {0, -0.5f}, 0.15f, 0.26f, 0.04f));
        }
        case Icon::Retry: {
            const float arc = Arc(p, {0, 0}, 0.5f, 0.11f, 0.7f, 2 * kPi - 0.2f);
            const P tip{0.5f * std::sin(0.5f), 0.5f * std::cos(0.5f)};
            return Union(arc, Triangle(p, {tip.x + 0.3f, tip.y + 0.1f}, {tip.x - 0.18f, tip.y + 0.32f},
                                       {tip.x - 0.1f, tip.y - 0.26f}));
        }
        case Icon::Gift: {
            const float box = Union(Box(p, {0, -0.25f}, 0.6f, 0.45f, 0.06f), Box(p, {0, 0.28f}, 0.7f, 0.14f, 0.05f));
            const float gaps = Union(Box(p, {0, -0.1f}, 0.06f, 0.8f), Box(p, {0, 0.1f}, 0.9f, 0.03f));
            const float bow = Union(Arc(p, {-0.2f, 0.55f}, 0.16f, 0.06f, 0, 2 * kPi), Arc(p, {0.2f, 0.55f}, 0.16f, 0.06f, 0, 2 * kPi));
            return Union(Cut(box, gaps), bow);
        }
        case Icon::Star: return StarShape(p, {0, 0.04f}, 0.95f);
        case Icon::Check:
            return Union(Segment(p, {-0.55f, 0.0f}, {-0.15f, -0.42f}, 0.14f), Segment(p, {-0.15f, -0.42f}, {0.6f, 0.45f}, 0.14f));
        case Icon::Disc: return Circle(p, {0, 0}, 0.97f);
        case Icon::Ring: return std::fabs(Len(p) - 0.82f) - 0.14f;
        case Icon::Coin: break;
    }
    // Far outside, hence clear; the coin has no single outline, and Make sends it to CoinAt before
    // Shape is asked.
    return 1;
}

// One unit is 64 pixels, so alpha falls from 1 to 0 across one pixel centred on the outline: d =
// −1/128 gives 1, d = 0 gives 0.5 and d = 1/128 gives 0.
float Coverage(float d) { return Clamp01(0.5f - d * (kSize / 2.0f)); }

// The colours are not premultiplied by alpha, hence the division by a. Two layers at 0.5 give a =
// 0.75, with weights of 2/3 for the top and 1/3 for the one under; when both are clear the early
// return avoids dividing by zero.
Color Over(Color top, Color under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// The coin in its own colours: a rim, a face and a star struck on it, lit from the top left.
Color CoinAt(P p) {
    const Color rim{0.80f, 0.50f, 0.05f, 1}, face{0.99f, 0.76f, 0.16f, 1}, mark{1.0f, 0.92f, 0.55f, 1};
    Color c{0, 0, 0, 0};
    Color outer = rim;
    outer.a = Coverage(Circle(p, {0, 0}, 0.96f));
    c = Over(outer, c);
    Color inner = face;
    const float light = 0.12f * (-p.x + p.y);
    inner.r = Clamp01(inner.r + light), inner.g = Clamp01(inner.g + light), inner.b = Clamp01(inner.b + light * 0.5f);
    inner.a = Coverage(Circle(p, {0, 0}, 0.76f));
    c = Over(inner, c);
    Color star = mark;
    star.a = Coverage(StarShape(p, {0, 0.02f}, 0.5f));
    return Over(star, c);
}

std::shared_ptr<const Texture> Make(Icon icon) {
    return TextureGen::FromFunction(
        kSize, kSize,
        [icon](float u, float v) {
            const P p{u * 2 - 1, v * 2 - 1};
            if (icon == Icon::Coin) return CoinAt(p);
            // White even where alpha is 0, so the tint alone sets the colour and blending
            // neighbouring pixels brings in no dark fringe.
            return Color{1, 1, 1, Coverage(Shape(icon, p))};
        },
        "Icon");
}

}  // namespace

std::shared_ptr<const Texture> IconTexture(Icon icon) {
    // Sized by Ring, so Ring has to stay the last of Icon: one added after it would index past the
    // end. The table shares ownership of each picture, which therefore outlives the widgets that
    // show it.
    static std::array<std::shared_ptr<const Texture>, static_cast<std::size_t>(Icon::Ring) + 1> made;
    auto& slot = made[static_cast<std::size_t>(icon)];
    if (!slot) slot = Make(icon);
    return slot;
}

}  // namespace dh::content::ui
