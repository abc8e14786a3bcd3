// The loading screen: the hand-over of the target scene, the 2 s wait with an empty bar, the bar
// and the percentage line following the background load, and the target taking over by itself.
#include <algorithm>
#include <set>

#include "FrontFixture.h"
#include "frontend/LoadingPage.h"
#include "state/GameEnums.h"

namespace dh::test {
namespace {

TEST(LoadingText, ReadsTheLoadOnAScaleWhere0Point9IsAHundred) {
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0, "Loading  0%"},
                 {0.45f, "Loading  50%"},
                 {0.5f, "Loading  55%"},
                 {0.9f, "Loading  100%"},
                 {1.0f, "Loading  111%"}};
    for (const auto& c : cases) EXPECT_EQ(LoadingPage::ProgressText(c.progress), c.text) << c.progress;
}

TEST_F(FrontTest, PlayHandsOverThroughTheLoadingScreenWhichShowsTheProgress) {
    Open("MenuScene");
    ASSERT_TRUE(Press("PlayBtn"));
    EXPECT_EQ(GameEnums::_SceneToLoad.get(), "LevelsSelection");
    Frames(1);
    ASSERT_EQ(rt_->ActiveSceneName(), "LoadingScene");
    Frames(1);  // the loading screen starts
    auto* page = One("LoadingPage").GetComponent<LoadingPage>();
    ASSERT_NE(page, nullptr);
    Image* bar = page->_goProgressBar;
    Text* text = page->_goLoadingText;
    const std::string untouched = text->text;

    // For 2 s nothing loads: the bar stays empty and the text as the page was built.
    Seconds(1.95);
    EXPECT_FALSE(*page->_AsyncProcess);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(text->text, untouched);

    // Then each frame shows the progress the load had when the frame began.
    std::set<std::string> seen;
    int frames = 0;
    while (rt_->ActiveSceneName() == "LoadingScene" && frames++ < 600) {
        auto load = *page->_AsyncProcess;
        const float before = load ? load->progress() : -1;
        rt_->Frame(kStep);
        if (rt_->ActiveSceneName() != "LoadingScene" || before < 0) continue;
        EXPECT_EQ(text->text, LoadingPage::ProgressText(before));
        EXPECT_FLOAT_EQ(bar->fillAmount(), std::min(1.0f, before / 0.9f));
        seen.insert(text->text);
    }
    EXPECT_EQ(rt_->ActiveSceneName(), "LevelsSelection");
    EXPECT_GE(seen.size(), 3u) << "the bar should fill over several frames";
}

TEST_F(FrontTest, EachTripThroughTheLoadingScreenOpensTheNameWrittenLast) {
    OpenViaMenu("LevelsSelection");
    // As the level's home button does it: request, then name the target in the same frame.
    Scenes::Load("LoadingScene");
    GameEnums::_SceneToLoad = std::string("LevelsSelection");
    GameEnums::_SceneToLoad = std::string("MenuScene");
    ASSERT_TRUE(UntilScene("LoadingScene"));
    ASSERT_TRUE(UntilScene("MenuScene"));
    ASSERT_TRUE(Press("PlayBtn"));
    ASSERT_TRUE(UntilScene("LoadingScene"));
    EXPECT_TRUE(UntilScene("LevelsSelection"));
}

}  // namespace
}  // namespace dh::test
