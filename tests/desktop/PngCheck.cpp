// desktop_png_check [--ad | --cab | --stand] FILE: checks that a screenshot of a level is a picture of one —
// sky colours in the upper part, ground and road colours in the lower part, and the truck's paint
// and load near the centre — or, with --ad, of a rewarded video part-way through: the window
// covered in the ad's dark screen, its white title, and the progress bar filled in yellow from the
// left but not to its end — or, with --cab, of the driver view: the sky and the road through a
// clear windscreen and the dark dashboard under them — or, with --stand, of the vehicle page: the
// lawn round the truck's stand green beside it, not lost in the haze.
// desktop_png_check --differ A B: checks that two screenshots differ in the middle of the picture
// (what a turned view does), not only in a few pixels: the same scene left alone draws the same
// picture, so any clear change there is the drag's.
// It prints what each region held. Exit 0 when it is, 1 when not, 2 on a bad file.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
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
// The road's asphalt and its markings: grey to white, hardly any colour.
bool RoadLike(Rgb c) { return Saturation(c) < 0.22f && Max3(c) > 0.12f; }
// The windscreen's dark blue tint, which must not stand between the eye and the road.
bool GlassLike(Rgb c) { return Hue(c) > 190 && Hue(c) < 250 && Saturation(c) > 0.3f && Max3(c) < 0.32f; }
bool Dark(Rgb c) { return Max3(c) < 0.3f; }
bool White(Rgb c) { return Min3(c) > 0.85f; }
bool BarFill(Rgb c) { return c.r > 0.75f && c.g > 0.55f && c.b < 0.2f; }
bool GrassLike(Rgb c) { return Hue(c) > 70 && Hue(c) < 170 && Saturation(c) > 0.3f && Max3(c) > 0.2f; }

struct Check {
    const char* what;
    float x0, y0, x1, y1;
    std::function<bool(Rgb)> test;
    float atLeast;
};

}  // namespace

bool Load(const char* file, Picture& pic) {
    int channels = 0;
    pic.px = stbi_load(file, &pic.w, &pic.h, &channels, 3);
    if (pic.px && pic.w >= 64 && pic.h >= 64) return true;
    std::fprintf(stderr, "desktop_png_check: cannot read a picture from %s\n", file);
    return false;
}

// The middle of the two pictures, where a turned view changes most: their mean difference and the
// share of pixels that changed clearly.
int Differ(const char* fileA, const char* fileB) {
    Picture a, b;
    if (!Load(fileA, a) || !Load(fileB, b)) return 2;
    int status = 0;
    if (a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "desktop_png_check: the pictures differ in size\n");
        status = 2;
    } else {
        double sum = 0;
        int n = 0, changed = 0;
        for (int y = a.h / 4; y < 3 * a.h / 4; ++y)
            for (int x = 3 * a.w / 10; x < 7 * a.w / 10; ++x) {
                const Rgb p = a.At(x, y), q = b.At(x, y);
                const float d = (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b)) / 3;
                sum += d;
                changed += d > 0.1f;
                ++n;
            }
        const double mean = sum / n, share = static_cast<double>(changed) / n;
        const bool ok = mean >= 0.01 && share >= 0.05;
        std::printf("%s the middle differs by %.3f on average, %.0f%% of it clearly (wanted 0.010 and 5%%)\n",
                    ok ? "ok  " : "FAIL", mean, share * 100);
        status = ok ? 0 : 1;
    }
    stbi_image_free(a.px);
    stbi_image_free(b.px);
    return status;
}

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--differ" && argc == 4) return Differ(argv[2], argv[3]);
    const bool ad = argc == 3 && mode == "--ad";
    const bool cab = argc == 3 && mode == "--cab";
    const bool stand = argc == 3 && mode == "--stand";
    if (argc != 2 && !ad && !cab && !stand) {
        std::fprintf(stderr, "usage: desktop_png_check [--ad | --cab | --stand] FILE | --differ A B\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    Picture pic;
    if (!Load(file, pic)) return 2;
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
    // From the driver's seat: sky over the horizon through the windscreen, the road ahead over the
    // dashboard (left of the wheel's hub), no tinted glass over either, the dashboard dark along
    // the bottom between the driving controls.
    const Check driver[] = {
        {"sky through the windscreen", 0.3f, 0.2f, 0.7f, 0.35f, SkyLike, 0.8f},
        {"the road ahead", 0.42f, 0.52f, 0.58f, 0.58f, RoadLike, 0.6f},
        {"no tinted glass over the view", 0.3f, 0.2f, 0.7f, 0.58f, [](Rgb c) { return !GlassLike(c); }, 0.97f},
        {"the dashboard along the bottom", 0.32f, 0.72f, 0.68f, 0.99f, Dark, 0.6f},
    };
    // The vehicle page: right of the stand, between the next-truck arrow and the buy button, the
    // lawn (a plane of two triangles reaching far into the haze: shaded by its corners alone, it
    // takes the fog's colour all over).
    const Check standPage[] = {
        {"the lawn right of the stand", 0.83f, 0.6f, 0.97f, 0.8f, GrassLike, 0.9f},
    };
    int failed = 0;
    const std::span<const Check> checks = ad      ? std::span<const Check>(video)
                                          : cab   ? std::span<const Check>(driver)
                                          : stand ? std::span<const Check>(standPage)
                                                  : std::span<const Check>(level);
    for (const Check& c : checks) {
        const float share = Share(pic, c.x0, c.y0, c.x1, c.y1, c.test);
        const bool ok = share >= c.atLeast;
        std::printf("%s %s: %.0f%% of the region (wanted at least %.0f%%)\n", ok ? "ok  " : "FAIL", c.what,
                    share * 100, c.atLeast * 100);
        if (!ok) ++failed;
    }
    stbi_image_free(pic.px);
    const char* what = ad      ? "a rewarded video part-way through"
                       : cab   ? "the driver view"
                       : stand ? "the vehicle page's stand on its lawn"
                               : "a level";
    std::printf(failed ? "the picture does not show %s\n" : "the picture shows %s\n", what);
    return failed ? 1 : 0;
}
