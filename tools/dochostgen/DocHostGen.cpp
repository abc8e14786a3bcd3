// dh_dochostgen: draws the pictures of the bundled document host at build time — the menu
// advertisement and the more-games tiles of the publisher's (made-up) other games — as PNG files,
// so that no picture is downloaded or kept in the repository.
//
//   dh_dochostgen OUT_DIR          writes OUT_DIR/menuad.png and OUT_DIR/mg1.png … mg4.png
//   dh_dochostgen --tile FILE W H RRGGBB   one plain tile (small test pictures)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Channels run from 0 to 1. Mix does not clamp them; Canvas::Put does so when it writes, so a
// channel slightly out of range still becomes a valid byte.
struct Rgb {
    float r, g, b;
};

// t = 0 gives `a` and t = 1 gives `b`. t is not limited here, so callers keep it in that range.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Takes 0xRRGGBB and ignores higher bits: 0xFF9A4D becomes 1, 154/255 and 77/255.
Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// Pixels lie row by row from the top left, three bytes each, and start black because the vector
// zero-fills. The drawing methods all go through Put, which keeps clipping and blending in one
// place.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 3) {}
    int w() const { return w_; }
    int h() const { return h_; }

    // Drops pixels off the canvas, so shapes may hang over an edge without checks of their own.
    // alpha is not clamped and must stay within 0 … 1. Black at 0.35 over a byte of 255 leaves
    // 165.75, stored as 166.
    void Put(int x, int y, Rgb c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        unsigned char* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
        const float in[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            const float old = p[i] / 255.0f;
            const float v = old + (std::clamp(in[i], 0.0f, 1.0f) - old) * alpha;
            p[i] = static_cast<unsigned char>(std::lround(v * 255));
        }
    }
    // Top to bottom.
    void Gradient(Rgb top, Rgb bottom) {
        // Dividing by h_ - 1 gives the last row exactly `bottom`; it needs a canvas at least two
        // rows high.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Put(x, y, Mix(top, bottom, static_cast<float>(y) / (h_ - 1)));
    }
    void Disc(float cx, float cy, float r, Rgb c) {
        // The extra pixel on each side leaves room for the soft rim, which reaches half a pixel
        // beyond r.
        for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x) {
                const float d = std::hypot(x - cx, y - cy);
                // Distance serves as coverage: full up to r - 0.5, half at r, nothing from r + 0.5
                // outwards.
                Put(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    // x1 and y1 are exclusive, so boxes that share an edge neither overlap nor leave a gap. An
    // empty or reversed range draws nothing.
    void Box(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c, alpha);
    }
    // A range of hills: the ground below a sum of waves.
    void Hills(float base, float height, float waves, float phase, Rgb c) {
        for (int x = 0; x < w_; ++x) {
            const float u = static_cast<float>(x) / w_;
            // y grows downwards, so a positive wave raises the ground. The weights add up to 1,
            // which keeps the crest within base ± height: 460 to 580 for base 520 and height 60.
            const float top = base - height * (0.6f * std::sin(u * waves * 6.2832f + phase) +
                                               0.4f * std::sin(u * waves * 2.7f * 6.2832f + phase * 1.7f));
            // The first pixel of a column is blended by how much of it is ground: with top =
            // 460.3, row 460 gets 0.7 and row 461 onwards is solid.
            for (int y = static_cast<int>(top); y < h_; ++y) Put(x, y, c, std::clamp(y - top + 1, 0.0f, 1.0f));
        }
    }
    // The stride of w_ * 3 matches Put's unpadded rows. The folder must already exist, since stb
    // only opens the file.
    bool Write(const std::filesystem::path& file) const {
        return stbi_write_png(file.string().c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0;
    }

private:
    int w_, h_;
    std::vector<unsigned char> px_;
};

// A 5×7 capital font: each glyph is seven rows of five bits, the top row first.
struct Glyph {
    char c;
    std::uint8_t rows[7];
};
// Holds capitals, '!' and '-' only. Captions using other characters need new entries here, or
// Write leaves a blank in their place.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

const Glyph* Find(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

// Centred on (cx, cy), each font dot `dot` pixels, with a drop shadow.
void Write(Canvas& canvas, const std::string& text, int cx, int cy, int dot, Rgb color) {
    // Each character takes six dots, five for the glyph and one as a gap, less the gap after the
    // last. "RAPTOR RALLY" at dot 14 is 12 × 84 - 14 = 994 pixels wide.
    const int width = static_cast<int>(text.size()) * 6 * dot - dot;
    const int x0 = cx - width / 2, y0 = cy - 7 * dot / 2;
    // The whole shadow is drawn before any letter, so no shadow falls on a neighbouring letter's
    // face.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? std::max(1, dot / 3) : 0;
        const Rgb c = pass == 0 ? Rgb{0.05f, 0.05f, 0.08f} : color;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph* g = Find(text[i]);
            // A space has no glyph and is skipped; x comes from the index i, so its width is still
            // kept.
            if (!g) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    // Column 0 tests bit 0x10 and column 4 tests bit 0x01, so the highest of the
                    // five bits is on the left.
                    if (!(g->rows[row] & (0x10 >> col))) continue;
                    const int x = x0 + static_cast<int>(i) * 6 * dot + col * dot + shift;
                    const int y = y0 + row * dot + shift;
                    canvas.Box(x, y, x + dot, y + dot, c, pass == 0 ? 0.6f : 1.0f);
                }
        }
    }
}

// A long-necked dinosaur standing on the ground at `foot`, `size` pixels tall.
void Dino(Canvas& c, float x, float foot, float size, Rgb color) {
    // The shape is laid out in hundredths of `size`, with x at the middle of the body.
    const float s = size / 100;
    c.Disc(x, foot - 45 * s, 28 * s, color);               // body
    c.Disc(x + 22 * s, foot - 48 * s, 20 * s, color);      // chest
    // Each disc sits about 4.3 units from the last with a radius of 8, so the overlaps read as one
    // smooth neck. A wider step would show beads.
    for (int i = 0; i < 12; ++i)                           // neck
        c.Disc(x + (30 + i * 2.5f) * s, foot - (55 + i * 3.5f) * s, 8 * s, color);
    c.Disc(x + 62 * s, foot - 98 * s, 10 * s, color);      // head
    // The radius shrinks from 9 to 2.5 while the tail drops from 40 to 14 units above the ground.
    for (int i = 0; i < 14; ++i)                           // tail
        c.Disc(x - (24 + i * 4.0f) * s, foot - (40 - i * 2.0f) * s, (9 - i * 0.5f) * s, color);
    for (float leg : {-14.0f, 16.0f}) c.Box(static_cast<int>(x + (leg - 5) * s), static_cast<int>(foot - 25 * s),
                                           static_cast<int>(x + (leg + 5) * s), static_cast<int>(foot), color);
}

// A square truck seen from the side.
void Truck(Canvas& c, float x, float ground, float size, Rgb body) {
    // Here x is the left edge, and the truck is 1.5 × size long: 390 pixels for a size of 260.
    const float s = size / 100;
    c.Box(static_cast<int>(x), static_cast<int>(ground - 60 * s), static_cast<int>(x + 110 * s),
          static_cast<int>(ground - 18 * s), body);
    c.Box(static_cast<int>(x + 110 * s), static_cast<int>(ground - 45 * s), static_cast<int>(x + 150 * s),
          static_cast<int>(ground - 18 * s), Mix(body, {1, 1, 1}, 0.3f));
    c.Box(static_cast<int>(x + 118 * s), static_cast<int>(ground - 40 * s), static_cast<int>(x + 140 * s),
          static_cast<int>(ground - 30 * s), {0.7f, 0.9f, 1});
    // Wheels come after the body so that they cover its lower edge.
    for (float wx : {25.0f, 80.0f, 128.0f}) {
        c.Disc(x + wx * s, ground - 16 * s, 15 * s, {0.1f, 0.1f, 0.12f});
        c.Disc(x + wx * s, ground - 16 * s, 6 * s, {0.6f, 0.6f, 0.6f});
    }
}

// Painted back to front, each step covering the last: sky, sun, far hills, near hills, figures,
// then captions.
bool MenuAd(const std::filesystem::path& file) {
    Canvas c(1280, 720);
    c.Gradient(Hex(0xFF9A4D), Hex(0xFFE3A3));
    c.Disc(1020, 170, 90, Hex(0xFFF4C2));
    c.Hills(520, 60, 1.3f, 0.4f, Hex(0x7A5C3E));
    c.Hills(610, 40, 2.1f, 1.9f, Hex(0x4E7A3A));
    Dino(c, 940, 640, 260, Hex(0x2E4A2A));
    Truck(c, 140, 650, 260, Hex(0xD8322A));
    // Darkens the picture behind the title so that the letters stand out.
    c.Box(0, 40, 1280, 200, {0, 0, 0}, 0.35f);
    Write(c, "RAPTOR RALLY", 640, 120, 14, Hex(0xFFD34A));
    c.Box(436, 565, 844, 655, Hex(0x2FA84F));
    Write(c, "PLAY FREE!", 640, 610, 6, {1, 1, 1});  // 354 pixels wide, inside its button
    return c.Write(file);
}

// Colours are 0xRRGGBB, and `truck` picks between Truck and Dino. At the dot size used, a line of
// up to ten characters fits the tile's 512 pixels.
struct Tile {
    const char* file;
    const char* line1;
    const char* line2;
    unsigned sky, ground, thing;
    bool truck;
};

bool MoreGamesTile(const std::filesystem::path& dir, const Tile& t) {
    Canvas c(512, 512);
    c.Gradient(Hex(t.sky), Mix(Hex(t.sky), {1, 1, 1}, 0.5f));
    c.Hills(380, 50, 1.1f, 0.8f, Hex(t.ground));
    if (t.truck) Truck(c, 110, 450, 190, Hex(t.thing));
    else Dino(c, 230, 455, 230, Hex(t.thing));
    c.Box(0, 30, 512, 170, {0, 0, 0}, 0.35f);
    Write(c, t.line1, 256, 68, 8, {1, 1, 1});  // two lines of 56 pixels with a gap between them
    Write(c, t.line2, 256, 134, 8, Hex(0xFFD34A));
    return c.Write(dir / t.file);
}

// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& what) {
    std::fprintf(stderr, "dh_dochostgen: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--tile") {
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
        // atoi gives 0 for text that is not a number, so that is refused here too. The upper limit
        // keeps the pixel buffer to about 50 MB.
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return Fail("the tile's size must be 1 … 4096");
        Canvas c(w, h);
        c.Box(0, 0, w, h, Hex(static_cast<unsigned>(std::strtoul(argv[5], nullptr, 16))));
        return c.Write(argv[2]) ? 0 : Fail(std::string("cannot write ") + argv[2]);
    }
    if (argc != 2) return Fail("usage: dh_dochostgen OUT_DIR | --tile FILE W H RRGGBB");
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error_code this does not throw on a filesystem error, and an existing folder is no
    // error.
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("cannot make " + dir.string() + ": " + ec.message());
    const Tile tiles[] = {
        {"mg1.png", "CLIFF", "CLIMB", 0x6FB7E8, 0x8A6A4A, 0x1F6FD1, true},
        {"mg2.png", "ICE ROAD", "T-REX", 0x9FD4F2, 0xEEF5FA, 0x3C6E47, false},
        {"mg3.png", "JUNGLE", "BUS", 0x2F8F5B, 0x1E5A37, 0xF2B41C, true},
        {"mg4.png", "FOSSIL", "DIGGER", 0xE0A060, 0xA0643A, 0x6A4A8C, false},
    };
    // Stops at the first failure with a non-zero exit code; pictures already written stay in
    // place.
    if (!MenuAd(dir / "menuad.png")) return Fail("cannot write the menu advertisement");
    for (const Tile& t : tiles)
        if (!MoreGamesTile(dir, t)) return Fail(std::string("cannot write ") + t.file);
    return 0;
}
