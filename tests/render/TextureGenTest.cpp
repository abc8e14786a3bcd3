// Procedural textures: the expected pixels of each pattern (row 0 at the bottom), the same pixels
// for the same arguments, and paint schemes a truck can wear.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/render/TextureGen.h"

namespace dh::test {
namespace {

using namespace TextureGen;

const Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Each pixel as a letter from the palette, rows from the bottom: "aabb/aabb".
std::string Pattern(const Texture& t, const std::vector<std::pair<char, Color>>& palette) {
    std::string out;
    for (int y = 0; y < t.height; ++y) {
        if (y) out += '/';
        for (int x = 0; x < t.width; ++x) {
            char letter = '?';
            for (const auto& [l, c] : palette)
                if (t.GetPixel(x, y) == c) letter = l;
            out += letter;
        }
    }
    return out;
}

float Share(const Texture& t, Color c) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += t.GetPixel(x, y) == c;
    return static_cast<float>(n) / static_cast<float>(t.width * t.height);
}

// A picture is painted when its pixels are first read, once, and no sooner: the runner, which never
// draws, never pays for it.
TEST(TextureGen, PixelsArePaintedOnTheirFirstReadOnly) {
    auto calls = std::make_shared<int>(0);
    const TexturePtr t = FromFunction(
        4, 2, [calls](float u, float) { return ++*calls, u < 0.5f ? kRed : kWhite; }, "Counted");
    EXPECT_EQ(*calls, 0);
    EXPECT_FALSE(t->pixelsPainted());
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->GetPixel(3, 1), kWhite);
    EXPECT_EQ(*calls, 8);
    EXPECT_TRUE(t->pixelsPainted());
    EXPECT_EQ(t->rgba().size(), 32u);
    EXPECT_EQ(t->GetPixel(0, 0), kRed);
    EXPECT_EQ(*calls, 8);
}

TEST(TextureGen, PatternsHaveTheirExpectedPixels) {
    const std::vector<std::pair<char, Color>> ab{{'a', kRed}, {'b', kWhite}};
    struct Case {
        const char* name;
        TexturePtr texture;
        const char* pixels;
    };
    const Case cases[] = {
        {"solid", Solid(3, 2, kRed), "aaa/aaa"},
        {"vertical stripes", Stripes(8, 2, kRed, kWhite, 2, StripeDirection::Vertical), "aabbaabb/aabbaabb"},
        {"horizontal stripes", Stripes(2, 4, kRed, kWhite, 2, StripeDirection::Horizontal), "aa/bb/aa/bb"},
        {"thin stripes", Stripes(8, 1, kRed, kWhite, 2, StripeDirection::Vertical, 0.25f), "abbbabbb"},
        {"checker", Checker(4, 4, kRed, kWhite, 2, 2), "aabb/aabb/bbaa/bbaa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pattern(*c.texture, ab), c.pixels) << c.name;
        EXPECT_EQ(c.texture->rgba().size(), static_cast<std::size_t>(c.texture->width * c.texture->height * 4));
    }

    const auto radial = RadialGradient(9, 9, kWhite, kBlack);
    EXPECT_EQ(radial->GetPixel(4, 4), kWhite);
    EXPECT_EQ(radial->GetPixel(0, 0), kBlack);  // the corner lies beyond the radius
    EXPECT_GT(radial->GetPixel(4, 6).r, radial->GetPixel(4, 7).r);
    EXPECT_EQ(radial->GetPixel(4, 6), radial->GetPixel(2, 4));  // round: the same at the same distance

    const auto fade = Paint({kRed, kBlue, PaintPattern::Fade}, 16);
    EXPECT_GT(fade->GetPixel(0, 0).r, 0.9f);   // the bottom row is the base colour
    EXPECT_GT(fade->GetPixel(0, 15).b, 0.9f);  // the top row the accent
}

TEST(TextureGen, NoiseIsSeededAndTilesWithoutASeam) {
    const auto a = Noise(64, 64, kBlack, kWhite, 42, 4, 3);
    const auto again = Noise(64, 64, kBlack, kWhite, 42, 4, 3);
    const auto other = Noise(64, 64, kBlack, kWhite, 43, 4, 3);
    EXPECT_EQ(a->rgba(), again->rgba());
    EXPECT_NE(a->rgba(), other->rgba());

    // Across the wrap the steps are no bigger than between neighbours inside the picture.
    int inside = 0, seam = 0, lo = 255, hi = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x + 1 < 64; ++x) {
            const int v = a->rgba()[static_cast<std::size_t>((y * 64 + x) * 4)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            inside = std::max(inside, std::abs(v - a->rgba()[static_cast<std::size_t>((y * 64 + x + 1) * 4)]));
        }
        seam = std::max(seam, std::abs(a->rgba()[static_cast<std::size_t>(y * 64 * 4)] -
                                       a->rgba()[static_cast<std::size_t>((y * 64 + 63) * 4)]));
        seam = std::max(seam, std::abs(a->rgba()[static_cast<std::size_t>(y * 4)] -
                                       a->rgba()[static_cast<std::size_t>((63 * 64 + y) * 4)]));
    }
    EXPECT_LE(seam, inside + 2);
    EXPECT_GT(hi - lo, 100) << "noise that hardly varies";
}

TEST(TextureGen, PaintSchemesMixTheirTwoColoursByPattern) {
    const Color base{0.8f, 0.1f, 0.1f, 1};
    const Color accent{1, 1, 1, 1};
    auto scheme = [&](PaintPattern p, float share = 0.3f) {
        PaintScheme s{base, accent, p, 3, share, 5};
        return Paint(s, 64);
    };
    // Through 8-bit pixels the base reads back rounded.
    const Color baseRead = Solid(1, 1, base)->GetPixel(0, 0);

    EXPECT_EQ(Share(*scheme(PaintPattern::Plain), baseRead), 1.0f);
    EXPECT_NEAR(Share(*scheme(PaintPattern::Stripes), accent), 0.3f, 0.06f);
    EXPECT_NEAR(Share(*scheme(PaintPattern::Checker), accent), 0.5f, 0.08f);

    const auto racing = scheme(PaintPattern::RacingStripes, 0.4f);
    EXPECT_NEAR(Share(*racing, accent), 0.4f, 0.04f);
    EXPECT_EQ(racing->GetPixel(31, 10), baseRead);  // the gap in the middle
    EXPECT_EQ(racing->GetPixel(36, 10), accent);
    EXPECT_EQ(racing->GetPixel(26, 10), accent);
    EXPECT_EQ(racing->GetPixel(2, 10), baseRead);
    EXPECT_EQ(racing->GetPixel(36, 0), racing->GetPixel(36, 63));  // bands run the full height

    const auto camo = scheme(PaintPattern::Camo);
    EXPECT_GT(Share(*camo, accent), 0.05f);
    EXPECT_GT(Share(*camo, baseRead), 0.05f);
    EXPECT_LT(Share(*camo, accent) + Share(*camo, baseRead), 0.99f);  // and a darker base
    EXPECT_EQ(camo->rgba(), scheme(PaintPattern::Camo)->rgba());
    PaintScheme other{base, accent, PaintPattern::Camo, 3, 0.3f, 6};
    EXPECT_NE(camo->rgba(), Paint(other, 64)->rgba());
}

TEST(TextureGen, OutlandishSizesAreHeldInRange) {
    ErrorCapture errors;
    const auto t = Solid(0, 5000, kRed, "Huge");
    EXPECT_EQ(t->width, 1);
    EXPECT_EQ(t->height, 4096);
    EXPECT_TRUE(errors.Saw("Huge"));
}

}  // namespace
}  // namespace dh::test
