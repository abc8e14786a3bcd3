// Every text of every built page reads at least 4.5:1 against what is drawn behind it. Each scene
// of the game is opened, then each of its pages in turn (alone in front, as the page stack shows
// it), and each shown text is checked at a few points over its glyphs: the pictures drawn before
// it there are laid over each other as the renderer does (colour, picture, fill, round corners, a
// button's greyed-out tint), and a text with the 3D view showing through behind it fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/SceneList.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"

namespace dh {
namespace {

constexpr float kMinimum = 4.5f;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Ratio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What a greyed-out button does to everything on it, as the desktop draws it.
Color Tint(const GameObject& o) {
    const GameObject* p = &o;
    for (int up = 0; p && up < 4; p = p->parent(), ++up)
        if (const Button* b = p->GetComponent<Button>(); b && b->isActiveAndEnabled())
            return b->interactable ? Color{1, 1, 1, 1} : Color{0.58f, 0.58f, 0.62f, 1};
    return {1, 1, 1, 1};
}

bool InsideRounded(const Rect& r, float radius, Vec2 p) {
    if (!r.Contains(p)) return false;
    radius = std::min({radius, r.w / 2, r.h / 2});
    if (radius <= 0) return true;
    const float cx = std::clamp(p.x, r.x + radius, r.x + r.w - radius);
    const float cy = std::clamp(p.y, r.y + radius, r.y + r.h - radius);
    return std::hypot(p.x - cx, p.y - cy) <= radius;
}

// The colour and coverage `image` puts at `p`, or nothing.
Color ImageAt(const Image& image, Vec2 p) {
    const Rect r = image.ScreenRect();
    if (!InsideRounded(r, image.cornerRadius, p)) return {0, 0, 0, 0};
    const float u = (p.x - r.x) / r.w, v = (p.y - r.y) / r.h;
    switch (image.fillMethod) {
        case FillMethod::None: break;
        case FillMethod::Horizontal:
            if (u > image.fillAmount()) return {0, 0, 0, 0};
            break;
        case FillMethod::Vertical:
            if (v > image.fillAmount()) return {0, 0, 0, 0};
            break;
        case FillMethod::Radial360:
            if (image.fillAmount() < 1) return {0, 0, 0, 0};  // a part-filled ring: counted as absent
            break;
    }
    Color c = image.color;
    if (image.texture) {
        const Color t = image.texture->GetPixelBilinear(u, v);
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    const Color tint = Tint(image.gameObject());
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

Color Over(Color top, Color under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

class ContrastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("dh-contrast-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
        previous_ = SetLogSink([](LogLevel, std::string_view) {});
        // A player some way in: coins, a few levels open, a second truck.
        Prefs::SetInt("TotalCoins", 12345);
        Prefs::SetInt("UnlockedLevels", 3);
        Prefs::SetString("CarsUnlocked", "1100000000");
        for (int k = 1; k <= 10; ++k) Prefs::SetString("UnlockTexture" + std::to_string(k), "11000");
        Prefs::SetInt("Tutorial", 1);
    }
    void TearDown() override {
        rt_.reset();
        SetLogSink(previous_);
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
        ResetProcessStatics();
    }

    void Open(const char* scene) {
        rt_.reset();
        ResetProcessStatics();
        RuntimeConfig config;
        config.scenes = content::BuildSceneList();
        rt_ = std::make_unique<Runtime>(std::move(config));
        ASSERT_TRUE(rt_->LoadSceneNow(scene));
        for (int i = 0; i < 3; ++i) rt_->Frame(1.0 / 60);
    }
    std::vector<GameObject*> Pages() {
        std::vector<GameObject*> pages;
        for (internal::ObjectSet* set : rt_->world().LoadedSets())
            for (auto& o : set->objects)
                if (o->GetComponent<PageLayer>()) pages.push_back(o.get());
        return pages;
    }

    // Checks what is on screen now; adds a line to `failures` for each text that reads too faintly.
    void Check(const std::string& state, std::vector<std::string>& failures, int& checked) {
        std::vector<GameObject*> order;
        ui::VisitInDrawingOrder([&](GameObject& o) { order.push_back(&o); });
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Text* text = order[i]->GetComponent<Text>();
            if (!text || !text->isActiveAndEnabled() || text->text.empty() || text->color.a <= 0.01f) continue;
            const Rect r = text->ScreenRect();
            if (r.w <= 0 || r.h <= 0) continue;
            // Where the glyphs are: the line's likely width, centred, and the middle of its height.
            const float lineWidth = std::min(r.w, static_cast<float>(text->text.size()) * text->fontSize * 0.5f);
            const float cx = text->alignment == TextAlign::Left    ? r.x + lineWidth / 2
                             : text->alignment == TextAlign::Right ? r.x + r.w - lineWidth / 2
                                                                   : r.x + r.w / 2;
            const float cy = r.y + r.h / 2;
            float worst = 1e9f;
            bool hidden = true, throughTo3D = false;
            for (float fx : {-0.4f, 0.0f, 0.4f})
                for (float fy : {-0.22f, 0.0f, 0.22f}) {
                    const Vec2 p{cx + fx * lineWidth, cy + fy * text->fontSize};
                    Color behind{0, 0, 0, 0};
                    for (std::size_t j = 0; j < i; ++j)
                        for (const auto& c : order[j]->components())
                            if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->isActiveAndEnabled())
                                behind = Over(ImageAt(*image, p), behind);
                    // Drawn over by something nearly opaque after it: the text is not seen there.
                    float over = 0;
                    for (std::size_t j = i + 1; j < order.size(); ++j)
                        for (const auto& c : order[j]->components())
                            if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->isActiveAndEnabled())
                                over = std::max(over, ImageAt(*image, p).a);
                    if (over >= 0.9f) continue;
                    hidden = false;
                    if (behind.a < 0.98f) throughTo3D = true;
                    const Color tint = Tint(*order[i]);
                    Color ink{text->color.r * tint.r, text->color.g * tint.g, text->color.b * tint.b, text->color.a};
                    ink = Over(ink, behind);
                    worst = std::min(worst, Ratio(ink, behind));
                }
            if (hidden) continue;
            ++checked;
            std::ostringstream why;
            if (throughTo3D)
                why << state << ": \"" << text->text << "\" (" << order[i]->name << ") lies over the 3D view";
            else if (worst < kMinimum)
                why << state << ": \"" << text->text << "\" (" << order[i]->name << ") reads " << worst << ":1";
            if (!why.str().empty()) failures.push_back(why.str());
        }
    }

    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<Runtime> rt_;
    LogSink previous_;
};

TEST_F(ContrastTest, EveryTextOfEveryPageReadsClearly) {
    std::vector<std::string> failures;
    int checked = 0;
    for (const char* scene : {"Startup", "MenuScene", "LoadingScene", "LevelsSelection", "Playarea"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        std::vector<GameObject*> pages = Pages();
        for (GameObject* p : pages) p->SetActive(false);
        // The scene with no page in front; the selection's second page as well.
        Check(scene, failures, checked);
        if (std::string(scene) == "LevelsSelection") {
            GameObject* cars = GameObject::Find("CarSelectionPage");
            GameObject* levels = nullptr;
            for (internal::ObjectSet* set : rt_->world().LoadedSets())
                for (auto& o : set->objects)
                    if (o->name == "LevelSelectionPage") levels = o.get();
            ASSERT_TRUE(cars && levels);
            cars->SetActive(false);
            levels->SetActive(true);
            Check("LevelsSelection level page", failures, checked);
        }
        for (GameObject* p : pages) {
            p->SetActive(true);
            Check(std::string(scene) + " " + p->name, failures, checked);
            p->SetActive(false);
        }
    }
    std::string all;
    for (auto& f : failures) all += f + "\n";
    EXPECT_TRUE(failures.empty()) << all;
    EXPECT_GT(checked, 100) << "the pages' texts were not found";
}

}  // namespace
}  // namespace dh
