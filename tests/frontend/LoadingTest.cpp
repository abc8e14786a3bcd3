// The loading screen: the hand-over of the target scene, the bar and the percentage line following
// the background load from the first frame, and the target taking over by itself after 2 s.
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

TEST_F(FrontTest, PlayHandsOverThroughTheLoadingScreenWhichShowsTheProgressFromItsFirstFrame) {
    Open("MenuScene");
    ASSERT_TRUE(Press("PlayBtn"));
    EXPECT_EQ(GameEnums::_SceneToLoad.get(), "LevelsSelection");
    Frames(1);
    ASSERT_EQ(rt_->ActiveSceneName(), "LoadingScene");
    auto* page = One("LoadingPage").GetComponent<LoadingPage>();
    ASSERT_NE(page, nullptr);
    Image* bar = page->_goProgressBar;
    Text* text = page->_goLoadingText;
    ASSERT_TRUE(*page->_AsyncProcess) << "the load starts with the page";
    EXPECT_EQ((*page->_AsyncProcess)->sceneName(), "LevelsSelection");

    // Each frame shows the progress the load had when the frame began, from the first one on; the
    // loaded scene waits for the page's 2 s before it takes over.
    std::set<std::string> seen;
    double shown = 0;
    while (rt_->ActiveSceneName() == "LoadingScene" && shown < 10) {
        const float before = (*page->_AsyncProcess)->progress();
        rt_->Frame(kStep);
        shown += kStep;
        if (rt_->ActiveSceneName() != "LoadingScene") break;
        EXPECT_EQ(text->text, LoadingPage::ProgressText(before));
        EXPECT_FLOAT_EQ(bar->fillAmount(), std::min(1.0f, before / 0.9f));
        seen.insert(text->text);
    }
    EXPECT_EQ(rt_->ActiveSceneName(), "LevelsSelection");
    EXPECT_GE(shown, 2.0 - kStep) << "the page stays its 2 s";
    EXPECT_LT(shown, 2.2);
    EXPECT_GE(seen.size(), 3u) << "the bar should fill over several frames";
    EXPECT_TRUE(seen.count("Loading  100%")) << "a load done early waits full";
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
