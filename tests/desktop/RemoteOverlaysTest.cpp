// What the desktop's web-view panel and advertising inspector read: the games a page lists, each
// document value with where it came from, and the cool-down left.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "app/desktop/overlays/InspectorOverlay.h"
#include "app/desktop/overlays/WebViewOverlay.h"

namespace dh::desktop {
namespace {

TEST(RemoteOverlaysTest, APageListsEachGameOnceInPageOrder) {
    EXPECT_EQ(PagePackages(R"(<a data-package="com.b.one"><img></a> <a data-package="com.b.two"></a>
                              <a data-package="com.b.one"></a> <a data-package=""></a> <a data-package="cut)"),
              (std::vector<std::string>{"com.b.one", "com.b.two"}));
    EXPECT_TRUE(PagePackages("<html>no tiles</html>").empty());
}

TEST(RemoteOverlaysTest, TheInspectorSaysWhereEachValueCameFromAndHowLongTheCoolDownLasts) {
    AdManager am;  // never awake: the values it was made with
    am.RateCoins = 7;
    const auto values = InspectedValues(am, nullptr);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front().name, "RatingPopInLevels");
    const auto coins = std::find_if(values.begin(), values.end(), [](const auto& v) { return v.name == "RateCoins"; });
    ASSERT_NE(coins, values.end());
    EXPECT_EQ(coins->value, "7");
    EXPECT_EQ(coins->from, "built-in");
    const auto pages = std::find_if(values.begin(), values.end(), [](const auto& v) { return v.name == "AdInPages"; });
    EXPECT_EQ(pages->value, "[1, 0, 0, 4, 0, 6]");

    am.LastAdShownTime = 10;
    am.AdDelay = 90;
    EXPECT_DOUBLE_EQ(CoolDownLeft(am, 40), 60);
    EXPECT_DOUBLE_EQ(CoolDownLeft(am, 120), 0);
}

}  // namespace
}  // namespace dh::desktop
