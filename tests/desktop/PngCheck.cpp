// desktop_png_check [--ad] FILE: checks that a screenshot of a level is a picture of one — sky
// colours in the upper part, ground and road colours in the lower part, and the truck's paint and
// load near the centre — or, with --ad, of a rewarded video part-way through: the window covered in
// the ad's dark screen, its white title, and the progress bar filled in yellow from the left but not
// to its end. It prints what each region held. Exit 0 when it is, 1 when not, 2 on a bad file.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

namespace {

struct Rgb {
    float r, g, b;
};

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    Rgb At(int x, int y) const {
        const unsigned char* p = px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

float Max3(Rgb c) { return std::max({c.r, c.g, c.b}); }
float Min3(Rgb c) { return std::min({c.r, c.g, c.b}); }
float Saturation(Rgb c) { return Max3(c) > 0 ? (Max3(c) - Min3(c)) / Max3(c) : 0; }
// Hue in degrees, 0 … 360.
float Hue(Rgb c) {
    const float mx = Max3(c), d = mx - Min3(c);
    if (d <= 0) return 0;
    float h;
    if (mx == c.r) h = 60 * ((c.g - c.b) / d);
    else if (mx == c.g) h = 60 * ((c.b - c.r) / d + 2);
    else h = 60 * ((c.r - c.g) / d + 4);
    return h < 0 ? h + 360 : h;
}

bool SkyLike(Rgb c) { return c.b >= c.r + 0.03f && c.b >= c.g - 0.02f && Max3(c) > 0.35f; }
bool GroundLike(Rgb c) { return !SkyLike(c) && Max3(c) > 0.05f; }
// The truck's paint and its load: strong warm colours, which neither the grass, the grey road, nor
// the sky has.
bool TruckLike(Rgb c) {
    const float h = Hue(c);
    return Saturation(c) > 0.45f && Max3(c) > 0.25f && (h < 50 || h > 330);
}

// The share of pixels in a region (fractions of the picture, y from the top) that pass `test`.
float Share(const Picture& p, float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& test) {
    int n = 0, pass = 0;
    for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
        for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x) {
            ++n;
            if (test(p.At(x, y))) ++pass;
        }
    return n ? static_cast<float>(pass) / static_cast<float>(n) : 0;
}

bool AdScreen(Rgb c) { return Max3(c) < 0.12f; }
bool White(Rgb c) { return Min3(c) > 0.85f; }
bool BarFill(Rgb c) { return c.r > 0.75f && c.g > 0.55f && c.b < 0.2f; }

struct Check {
    const char* what;
    float x0, y0, x1, y1;
    std::function<bool(Rgb)> test;
    float atLeast;
};

}  // namespace

int main(int argc, char** argv) {
    const bool ad = argc == 3 && std::string(argv[1]) == "--ad";
    if (argc != 2 && !ad) {
        std::fprintf(stderr, "usage: desktop_png_check [--ad] FILE\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    Picture pic;
    int channels = 0;
    pic.px = stbi_load(file, &pic.w, &pic.h, &channels, 3);
    if (!pic.px || pic.w < 64 || pic.h < 64) {
        std::fprintf(stderr, "desktop_png_check: cannot read a picture from %s\n", file);
        return 2;
    }
    // The follow camera looks down the road from behind and above the truck: sky over the horizon
    // (the top corners are clear of the timer and the buttons), road and grass along the bottom,
    // the truck in the middle of the lower half.
    const Check level[] = {
        {"sky in the upper left", 0.02f, 0.03f, 0.38f, 0.16f, SkyLike, 0.8f},
        {"ground in the lower part", 0.02f, 0.86f, 0.98f, 0.99f, GroundLike, 0.9f},
        {"truck near the centre", 0.38f, 0.5f, 0.62f, 0.82f, TruckLike, 0.08f},
        {"no truck colours in the sky", 0.02f, 0.03f, 0.38f, 0.16f, [](Rgb c) { return !TruckLike(c); }, 0.99f},
    };
    // The ad covers the window; its title sits a little above the middle, the progress bar (a fifth
    // to four fifths across) just below the title.
    const Check video[] = {
        {"the ad's screen along the top", 0.0f, 0.0f, 1.0f, 0.2f, AdScreen, 0.99f},
        {"the ad's screen along the bottom", 0.0f, 0.8f, 1.0f, 1.0f, AdScreen, 0.99f},
        {"a white title", 0.25f, 0.3f, 0.75f, 0.37f, White, 0.05f},
        {"the bar filled at its start", 0.21f, 0.44f, 0.23f, 0.55f, BarFill, 0.15f},
        {"the bar not filled at its end", 0.77f, 0.44f, 0.79f, 0.55f, [](Rgb c) { return !BarFill(c); }, 0.99f},
    };
    int failed = 0;
    for (const Check& c : ad ? std::span<const Check>(video) : std::span<const Check>(level)) {
        const float share = Share(pic, c.x0, c.y0, c.x1, c.y1, c.test);
        const bool ok = share >= c.atLeast;
        std::printf("%s %s: %.0f%% of the region (wanted at least %.0f%%)\n", ok ? "ok  " : "FAIL", c.what,
                    share * 100, c.atLeast * 100);
        if (!ok) ++failed;
    }
    stbi_image_free(pic.px);
    const char* what = ad ? "a rewarded video part-way through" : "a level";
    std::printf(failed ? "the picture does not show %s\n" : "the picture shows %s\n", what);
    return failed ? 1 : 0;
}
