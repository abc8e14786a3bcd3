// Loading screen.
#include "content/frontend/LoadingScene.h"

#include "content/frontend/FrontWidgets.h"
#include "content/ui/UiKit.h"
#include "frontend/LoadingPage.h"
#include "platform/render/TextureGen.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

void BuildLoadingScene() {
    // Static, so the gradient is generated on the first build and reused whenever the scene is
    // built again.
    static const auto background = TextureGen::RadialGradient(64, 64, {0.18f, 0.34f, 0.30f, 1}, pal::kBackdrop,
                                                              {0.5f, 0.6f}, 0.8f, "LoadingBackdrop");
    GameObject* canvas = Node("Canvas", nullptr, {{0, 0}, kCanvasSize});
    GameObject* page = Panel("LoadingPage", canvas, {{0, 0}, kCanvasSize}, {1, 1, 1, 1});
    page->Required<Image>().texture = background;
    auto& loading = page->AddComponent<LoadingPage>();

    GameObject* band = Card("TitleBand", page, {{0, 200}, {1000, 300}}, pal::kPanel, 60);
    front::FadeIn(band, 0.6f);
    Label("Title", band, {{0, 40}, {940, 170}}, "DinoHaul", type::kDisplay, pal::kGold);
    Label("Subtitle", band, {{0, -85}, {940, 60}}, "Haul it home before the dinos notice", type::kBody, pal::kTextMuted);

    GameObject* track = Card("BarBack", page, {{0, -200}, {1220, 76}}, pal::kPanel, 38);
    track->Required<Image>().outlineWidth = 4;
    // Built after the track, as its sibling, to lie over it. Both share a centre, and 1200 by 56
    // inside 1220 by 76 leaves an even rim of 10; each corner radius is half its own height, so
    // the rounded ends run parallel.
    Image& bar = Picture("_goProgressBar", page, {{0, -200}, {1200, 56}}, nullptr, pal::kGood);
    bar.fillMethod = FillMethod::Horizontal;
    bar.cornerRadius = 28;
    // Starts empty, to agree with the "Loading  0%" text below.
    bar.SetFillAmount(0);
    // LoadingPage works through these two fields, so both must be set before it first updates the
    // progress.
    loading._goProgressBar = &bar;
    loading._goLoadingText = &Label("_goLoadingText", page, {{0, -300}, {800, 70}}, "Loading  0%", type::kHeading, pal::kText);
}

}  // namespace dh::content
