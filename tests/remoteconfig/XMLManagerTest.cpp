// The second menu-ad loader, which the game does not start: the new-style advertisement's picture by
// the screen's shape, and its completion flags.
#include <gtest/gtest.h>

#include "remoteconfig/XMLManager.h"
#include "tests/remoteconfig/RemoteWorld.h"

namespace dh {
namespace {

using test::RemoteWorld;
using namespace std::chrono_literals;

// The entry named after the game holds the older advertisement, whose addresses resolve against
// /second/. In "app_proj" the part before the underscore is the push app id, so OneSignalAppID is
// expected to be "app".
const char* const kMenuAd = R"(<games>
  <com.test.game onesignal="app_proj" mimg="img/old.png" linkto="market://details?id=old"
                 MgLink="more.html" exitLink="exit.html" /></games>)";

class XMLManagerTest : public RemoteWorld {
  protected:
    // Starts the loading and returns without waiting for it, so each test runs frames with Until
    // and checks a flag before it reads results. The tests call StartGame first, because the
    // object is created in the running game.
    XMLManager& Load(int width, int height) {
        GameObject* o = GameObject::Create("XMLManager");
        XMLManager& m = o->AddComponent<XMLManager>();
        m.LoadXML(Url("/second/Menu.xml"), width, height);
        return m;
    }
};

TEST_F(XMLManagerTest, TheNewStylePictureFollowsTheScreensShape) {
    const struct {
        int width, height;
        bool portraitListed;
        // The path the chosen picture is expected from. In the last row a portrait screen meets a
        // document without ImgLinkP, and the landscape picture stands in.
        const char* fetched;
    } cases[] = {
        {1080, 1920, true, "/myads2018/port.png"},
        {1920, 1080, true, "/myads2018/land.png"},
        {1080, 1920, false, "/myads2018/land.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string portrait = c.portraitListed ? R"( ImgLinkP="port.png")" : "";
        // The space in " 1" is deliberate: the switch must still count as on.
        Host("/myads2018/MenuAdsNew.xml",
             {200, R"(<GameData><Ads IsOn=" 1"/><com.test.game ImgLink="land.png")" + portrait +
                       R"( Linkto="com.new.ad"/></GameData>)"});
        Host("/second/Menu.xml", {200, kMenuAd});
        // The two pictures differ in width, 2 against 4, so the width checked below tells which
        // one was really decoded.
        HostImage("/myads2018/port.png", 2, 4);
        HostImage("/myads2018/land.png", 4, 2);
        StartGame();
        XMLManager& m = Load(c.width, c.height);
        ASSERT_TRUE(Until([&] { return m.LoadingFinished; }));
        EXPECT_TRUE(Logged("------------- LoadXML URL=" + Url("/second/Menu.xml")));
        EXPECT_TRUE(m.IsNewStyleShown());
        EXPECT_EQ(m.MenuAdImgLink, Url(c.fetched));
        EXPECT_EQ(m.MenuAdLinkTo, "market://details?id=com.new.ad");
        ASSERT_NE(m.menuAdImg, nullptr);
        EXPECT_EQ(m.menuAdImg->width, std::string(c.fetched).find("port") != std::string::npos ? 2 : 4);
        EXPECT_EQ(m.ExitLink, Url("/second/exit.html"));
        EXPECT_EQ(m.OneSignalAppID, "app");
        EXPECT_EQ(Requests("/second/img/old.png"), 0);  // the older advertisement gives way
        // Each round needs a game of its own; statics left from one round would otherwise reach
        // the next.
        StopGame();
        ResetProcessStatics();
    }
}

TEST_F(XMLManagerTest, SwitchedOffTheMenuAdDocumentsPictureIsTaken) {
    // With IsOn at 0 the picture comes from mimg in Menu.xml, resolved to /second/img/old.png.
    Host("/myads2018/MenuAdsNew.xml", {200, R"(<GameData><Ads IsOn="0"/></GameData>)"});
    Host("/second/Menu.xml", {200, kMenuAd});
    HostImage("/second/img/old.png", 3, 3);
    StartGame();
    XMLManager& m = Load(1920, 1080);
    ASSERT_TRUE(Until([&] { return m.LoadingFinished; }));
    EXPECT_FALSE(m.IsNewStyleShown());
    EXPECT_EQ(m.MenuAdLinkTo, "market://details?id=old");
    ASSERT_NE(m.menuAdImg, nullptr);
    EXPECT_EQ(m.menuAdImg->width, 3);
}

TEST_F(XMLManagerTest, AnEmptyNewStylePictureNeverFinishes) {
    Host("/myads2018/MenuAdsNew.xml", {200, R"(<GameData><Ads IsOn="1"/><common ImgLink="" Linkto="x"/></GameData>)"});
    Host("/second/Menu.xml", {200, kMenuAd});
    StartGame();
    XMLManager& m = Load(1920, 1080);
    // LoadingFinished would never come here, so the wait is on the two flags that do. The 30
    // frames after it give a late finish the chance to show.
    ASSERT_TRUE(Until([&] { return m.LoadingExit && m.LoadingMenuAd1; }));
    Frames(30);
    EXPECT_TRUE(Logged("loading common ads"));
    EXPECT_FALSE(m.LoadingMenuAd2);
    EXPECT_FALSE(m.LoadingFinished);
}

}  // namespace
}  // namespace dh
