// Loading screen.
#include "content/frontend/LoadingScene.h"

#include "content/frontend/FrontWidgets.h"
#include "content/ui/UiKit.h"
#include "frontend/LoadingPage.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

void BuildLoadingScene() {
    GameObject* canvas = Node("Canvas", nullptr, {{0, 0}, kCanvasSize});
    GameObject* page = Panel("LoadingPage", canvas, {{0, 0}, kCanvasSize}, {0.09f, 0.13f, 0.11f, 1});
    auto& loading = page->AddComponent<LoadingPage>();

    GameObject* band = Panel("TitleBand", page, {{0, 160}, {1920, 260}}, {0.16f, 0.30f, 0.18f, 1});
    front::FadeIn(band, 0.6f);
    Label("Title", band, {{0, 20}, {1400, 160}}, "DinoHaul", 140, pal::kGold);
    Label("Subtitle", band, {{0, -85}, {1400, 60}}, "Haul it home before the dinos notice", 40);

    Panel("BarBack", page, {{0, -200}, {1204, 64}}, {0, 0, 0, 0.6f});
    Image& bar = Picture("_goProgressBar", page, {{0, -200}, {1200, 60}}, nullptr, pal::kGood);
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0);
    loading._goProgressBar = &bar;
    loading._goLoadingText = &Label("_goLoadingText", page, {{0, -290}, {800, 70}}, "Loading  0%", 48);
}

}  // namespace dh::content
