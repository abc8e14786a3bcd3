// The configuration reader against a real loopback document host: both documents applied value by
// value, a failure part-way leaving what came before, transfer faults, offline starts, the menu
// advertisement's picture and the more-games chain.
#include <gtest/gtest.h>

#include "tests/remoteconfig/RemoteWorld.h"

namespace dh {
namespace {

using test::RemoteWorld;
using namespace std::chrono_literals;

// The tests cut and replace pieces of this text by exact match, so a change of spacing or
// attribute order here must be repeated in their With calls. The order of the elements matters
// too, since the failure cases rely on which values are read before others. Nearly every value
// differs from the built-in one, so that an applied value can be told from an untouched one.
const char* const kCommon = R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="3_6" ShareInLvls=" 2 _5" />
  <Coins RateCoins="500" ShareCoins="-3" />
  <AdType RotationType="0_2_3" RotationRewardType="3_1" />
  <Desc RateDesc="Rate us" ShareDesc="Share &amp; win" />
  <Addelay lcaddelay="1.5" lfaddelay="2" prelfdelay="0.25" upldelay="2.5" Addelay="60" />
  <shareLink urlFB="share/landing.html" />
  <AdIn pages="1_2_3_4_5_6" />
  <Notification onesignal="app-1_proj-1" />
  <moregames mgImgLink1="img/mg-a.png" mgLinkto1="market://details?id=a" />
</GameData>
)";

// Both entries fill the same attributes with different values, so a test can tell which entry was
// taken. The first one also mixes address forms: "../pages/more.html" climbs out of /ads2018/,
// while the exit link is absolute and must stay as it is.
const char* const kMenuAd = R"(<games>
  <com.test.game onesignal="own-app_own-proj" mimg="img/menu.png" linkto="market://details?id=ad"
                 MgLink="../pages/more.html" exitLink="https://exit.test/bye.html" />
  <common onesignal="shared-app_shared-proj" mimg="img/common.png" linkto="market://details?id=common"
          MgLink="common-more.html" exitLink="common-exit.html" />
</games>
)";

// The document with `from` replaced by `to` (which must be there).
std::string With(std::string doc, std::string_view from, std::string_view to) {
    // Only the first occurrence is replaced. A text that is not found fails the test but returns
    // the document unchanged, because replace would throw if given npos as its position.
    const std::size_t at = doc.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) doc.replace(at, from.size(), to);
    return doc;
}

class XMLReaderTest : public RemoteWorld {
  protected:
    // The full address that a relative link in either document should resolve to: "img/menu.png"
    // becomes /ads2018/img/menu.png on the test host.
    std::string Doc(const std::string& path) const { return Url("/ads2018/" + path); }
};

TEST_F(XMLReaderTest, AppliesEveryValueOfTheCommonDocumentInItsForms) {
    HostCommon(kCommon);
    HostImage("/ads2018/img/mg-a.png");
    StartGame();
    ASSERT_TRUE(Settled());
    const AdManager& m = am();
    EXPECT_EQ(m.RatingPopInLevels, (std::vector<int>{3, 6}));
    EXPECT_EQ(m.SharingPopInLevels, (std::vector<int>{2, 5}));  // white space around a piece is allowed
    EXPECT_EQ(m.RateCoins, 500);
    EXPECT_EQ(m.ShareCoins, -3);  // used as it comes
    EXPECT_EQ(m.RotationAdsList, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m.RotationVideoAdsList, (std::vector<int>{3, 1}));
    // Both rotations restarted on the new lists: the interstitial one skips its empty first slot.
    EXPECT_EQ(m.AdIndexAtRAdsList, 1);
    // The reward list 3_1 has no empty slot in front, so its index stays at 0.
    EXPECT_EQ(m.AdIndexAtVideoRAdsList, 0);
    EXPECT_EQ(Count("---- SetInitialAdIndex"), 2);
    EXPECT_EQ(m.RateDesc, "Rate us");
    EXPECT_EQ(m.ShareDesc, "Share & win");
    EXPECT_FLOAT_EQ(m.LcAdDelay, 1.5f);
    EXPECT_FLOAT_EQ(m.LfAdDelay, 2);
    EXPECT_FLOAT_EQ(m.PreLfAdDelay, 0.25f);
    // The document gives 2.5 only once, as upldelay, yet both this delay and the upgrade delay are
    // expected to hold it.
    EXPECT_FLOAT_EQ(m.LsAdDelay, 2.5f);
    EXPECT_FLOAT_EQ(m.UpgradeAdDelay, 2.5f);
    EXPECT_EQ(m.AdDelay, 60);
    // Minus the new delay: at time 0 the distance to the last ad is 0 - (-60) = 60, a full delay.
    EXPECT_FLOAT_EQ(m.LastAdShownTime, -60);
    EXPECT_EQ(m.ShareUrl, Doc("share/landing.html"));  // taken against the document's address
    EXPECT_EQ(m.AdInPages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The ids are parted at the underscore, so the hyphens in "app-1_proj-1" stay within each
    // piece.
    EXPECT_EQ(push->appId, "app-1");
    EXPECT_EQ(push->projectId, "proj-1");
    EXPECT_EQ(m.MgImgLinkList, (std::vector<std::string>{Doc("img/mg-a.png")}));
    EXPECT_EQ(m.MgLinkToList, (std::vector<std::string>{"market://details?id=a"}));
    ASSERT_EQ(m.MgImgList.size(), 1u);
    EXPECT_NE(m.MgImgList[0], nullptr);
    EXPECT_TRUE(Logged("---------- ReadingXmlData ------------"));
    EXPECT_EQ(reader().OriginOf("AdDelay"), Doc("allcomman.xml"));
    EXPECT_EQ(reader().OriginOf("MenuAdLinkTo"), "");  // the menu-ad document did not come (404)
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// Each value is assigned as soon as it is read: where the document stops, what came before stays
// and everything after keeps its built-in value. Rows that do not stop check a form of value.
TEST_F(XMLReaderTest, AFailurePartWayLeavesTheEarlierValuesApplied) {
    // One row is a document with one change, the error it should log and the state it should
    // leave. The check also receives the push service, because the push ids are stored there and
    // not in the manager.
    struct Case {
        const char* name;
        std::string doc;
        const char* error;  // part of the logged error; null: the document applies in full
        std::function<void(const AdManager&, const test::FakePush&)> check;
    };
    const Case cases[] = {
        {"no PopUpLvls", With(kCommon, R"(<PopUpLvls RateInLvls="3_6" ShareInLvls=" 2 _5" />)", ""),
         "\"PopUpLvls\" is missing",
         [](const AdManager& m, const auto&) {
             // PopUpLvls is read first, so nothing has been applied; 0 coins and a delay of 90 are
             // the built-in values.
             EXPECT_TRUE(m.RatingPopInLevels.empty());
             EXPECT_EQ(m.RateCoins, 0);
             EXPECT_EQ(m.AdDelay, 90);
         }},
        {"an empty RateInLvls empties the list, then stops", With(kCommon, R"(RateInLvls="3_6")", R"(RateInLvls="")"),
         "\"\" in \"RateInLvls\"",
         [](const AdManager& m, const auto&) {
             // ShareInLvls is read after RateInLvls, so the stop keeps the sharing list and the
             // coins from being reached.
             EXPECT_TRUE(m.RatingPopInLevels.empty());
             EXPECT_TRUE(m.SharingPopInLevels.empty());
             EXPECT_EQ(m.RateCoins, 0);
         }},
        {"an empty piece keeps the pieces before it", With(kCommon, R"(RateInLvls="3_6")", R"(RateInLvls="3__6")"),
         "is not a whole number",
         [](const AdManager& m, const auto&) {
             // The pieces of "3__6" are 3, an empty one and 6. The 3 is stored before the empty
             // piece fails, and the 6 is never reached.
             EXPECT_EQ(m.RatingPopInLevels, (std::vector<int>{3}));
             EXPECT_TRUE(m.SharingPopInLevels.empty());
         }},
        {"a word for a number", With(kCommon, R"(RateCoins="500")", R"(RateCoins="many")"), "\"many\"",
         [](const AdManager& m, const auto&) {
             // Both level lists come before the coins and stay applied. The rotation comes after
             // them and keeps its built-in 1, 2, 3.
             EXPECT_EQ(m.SharingPopInLevels, (std::vector<int>{2, 5}));
             EXPECT_EQ(m.RateCoins, 0);
             EXPECT_EQ(m.RotationAdsList, (std::vector<int>{1, 2, 3}));
         }},
        {"a decimal for the whole-number delay", With(kCommon, R"(Addelay="60")", R"(Addelay="1.5")"), "\"1.5\"",
         [](const AdManager& m, const auto&) {
             // The upgrade delay in the same element is read before Addelay, so it is applied
             // although the element as a whole fails.
             EXPECT_FLOAT_EQ(m.UpgradeAdDelay, 2.5f);
             EXPECT_EQ(m.AdDelay, 90);
             EXPECT_FLOAT_EQ(m.LastAdShownTime, -90);  // the value the manager woke with
         }},
        {"an attribute missing", With(kCommon, R"(urlFB="share/landing.html")", R"(url="x")"),
         "\"urlFB\" of \"shareLink\" is missing",
         [](const AdManager& m, const auto&) {
             // The delay of 60 was read before shareLink. The page switches come after it and show
             // their built-in values, 1, 0, 0, 4, 0, 6.
             EXPECT_EQ(m.AdDelay, 60);
             EXPECT_EQ(m.ShareUrl, "");
             EXPECT_EQ(m.AdInPages, (std::vector<int>{1, 0, 0, 4, 0, 6}));
         }},
        {"a seventh page switch", With(kCommon, R"(pages="1_2_3_4_5_6")", R"(pages="1_2_3_4_5_6_7")"),
         "more than six values",
         [](const AdManager& m, const test::FakePush& p) {
             // Six values are stored before the seventh is refused. The push ids and the feed come
             // later in the reading, so they stay empty.
             EXPECT_EQ(m.AdInPages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
             EXPECT_EQ(p.appId, "");
             EXPECT_TRUE(m.MgImgLinkList.empty());
         }},
        {"push ids without a project number", With(kCommon, R"(onesignal="app-1_proj-1")", R"(onesignal="app-1")"),
         "no project number",
         [](const AdManager& m, const test::FakePush& p) {
             // The app id is stored before the lack of a second piece is noticed, which leaves the
             // service with half a pair.
             EXPECT_EQ(p.appId, "app-1");
             EXPECT_EQ(p.projectId, "");
             EXPECT_TRUE(m.MgImgLinkList.empty());
         }},
        {"two page switches leave the other four", With(kCommon, R"(pages="1_2_3_4_5_6")", R"(pages="1_2")"), nullptr,
         [](const AdManager& m, const auto&) { EXPECT_EQ(m.AdInPages, (std::vector<int>{1, 2, 0, 4, 0, 6})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error list outlives a round. Without clearing it, an error from an earlier row could
        // satisfy this one or fail the last row, which expects none.
        errors.clear();
        HostCommon(c.doc);
        StartGame();
        ASSERT_TRUE(Settled());
        c.check(am(), *push);
        if (c.error) {
            EXPECT_TRUE(ErrorContaining(c.error)) << (errors.empty() ? "no error" : errors.back());
            EXPECT_EQ(Requests("/ads2018/img/mg-a.png"), 0);  // the steps after the reading did not run
        } else {
            EXPECT_FALSE(ErrorContaining("XMLReader"));
        }
        StopGame();
        ResetProcessStatics();
    }
}

TEST_F(XMLReaderTest, WithoutItsOptionalElementsTheDocumentLeavesPushIdsAndFeedAsTheyWere) {
    // Notification and moregames may both be absent without an error, unlike the elements in the
    // failure cases above.
    std::string doc = With(kCommon, R"(<Notification onesignal="app-1_proj-1" />)", "");
    doc = With(doc, R"(<moregames mgImgLink1="img/mg-a.png" mgLinkto1="market://details?id=a" />)", "");
    HostCommon(doc);
    StartGame();
    // These values are planted after the start and before the wait, so a reading that cleared or
    // overwrote them would show.
    push->appId = "before";
    am().MgImgLinkList = {"kept"};
    ASSERT_TRUE(Settled());
    EXPECT_EQ(am().AdDelay, 60);
    EXPECT_EQ(push->appId, "before");
    EXPECT_EQ(am().MgImgLinkList, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(ErrorContaining("XMLReader"));
}

TEST_F(XMLReaderTest, ADocumentThatDoesNotParseOrHasAnotherRootAppliesNothing) {
    // The first body breaks off inside a tag and cannot be parsed. The second is well formed and
    // fails only by the name of its root.
    for (const char* body : {"<GameData><Coins RateCoins=", "<Other><Coins RateCoins=\"5\" ShareCoins=\"5\"/></Other>"}) {
        SCOPED_TRACE(body);
        log.clear();
        HostCommon(body);
        HostMenuAd(body);
        StartGame();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(am().RateCoins, 0);
        EXPECT_EQ(am().MenuAdImgLink, "");
        // Both documents count as loaded even though nothing in them is used: the transfer
        // succeeded, and only the content was refused.
        EXPECT_EQ(Count("------------------------ loaded"), 2);
        // Only the well-formed body contains "Other", so its absence marks the malformed one, the
        // only one that should log a parse error.
        const bool malformed = std::string_view(body).find("Other") == std::string_view::npos;
        EXPECT_EQ(LoggedStarting("----------------Error loading :\n"), malformed);
        // The menu-ad path starts the push service at once when its document does not parse.
        EXPECT_EQ(push->starts, malformed ? 1 : 0);
        StopGame();
        ResetProcessStatics();
    }
}

TEST_F(XMLReaderTest, TransferFaultsEndTheDocumentWithNothingRead) {
    struct Case {
        const char* name;
        std::string path;  // of the common document
        Answer answer;
    };
    // The server error carries the full valid document, which shows that the status alone decides.
    // The last body is 4 x 1,048,576 + 1 = 4,194,305 bytes, one more than 4 MiB.
    const Case cases[] = {
        {"a redirect to a file", "/ads2018/allcomman.xml", {302, "", "text/plain", {}, "file:///etc/hostname"}},
        {"not found", "/ads2018/allcomman.xml", {404, "gone", "text/plain"}},
        {"server error", "/ads2018/allcomman.xml", {500, kCommon}},
        {"larger than a document may be", "/ads2018/allcomman.xml", {200, std::string((4u << 20) + 1, ' ')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Host(c.path, c.answer);
        StartGame();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Count("---------- error DoSomething"), 2);  // the menu-ad document is not there either
        EXPECT_FALSE(Logged("---------- ReadingXmlData ------------"));
        EXPECT_EQ(am().RateCoins, 0);
        StopGame();
        ResetProcessStatics();
    }
}

TEST_F(XMLReaderTest, AStalledDocumentEndsAsAFailedTransfer) {
    HostCommon(kCommon);
    Host("/ads2018/allcomman.xml", {200, kCommon, "application/xml", 20s});
    // The host holds its answer back for 20 seconds, while the transfer gives up after one second
    // below one byte per second. The test therefore ends long before the answer would come.
    net::HttpOptions quick;
    quick.lowSpeedBytesPerSecond = 1;
    quick.lowSpeedTime = 1s;
    StartGame(quick);
    // Two errors are awaited: one for the stalled document and one for the menu-ad document, which
    // is not hosted.
    ASSERT_TRUE(Until([this] { return Count("---------- error DoSomething") == 2; }));
    EXPECT_EQ(am().RateCoins, 0);
    // Calling front() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(reader().Transfers().empty());
    EXPECT_EQ(reader().Transfers().front().state, XMLReader::TransferState::Failed);
}

TEST_F(XMLReaderTest, ASlowDocumentLetsTheFramesAndTheClockGoOn) {
    Host("/ads2018/allcomman.xml", {200, kCommon, "application/xml", 600ms});
    StartGame();
    const double start = Time::time();
    const std::int64_t frames = Time::frameCount();
    // The answer takes 600 ms. A transfer that blocked the game loop would let hardly any frames
    // pass in that time, and the two checks below would fail.
    ASSERT_TRUE(Until([this] { return am().RateCoins == 500; }));
    EXPECT_GT(Time::frameCount() - frames, 10);
    EXPECT_GT(Time::time() - start, 10 * kStep);
}

TEST_F(XMLReaderTest, OfflineNeitherDocumentIsAskedFor) {
    // Set before the start, because the network state is consulted when the documents are about to
    // be asked for.
    device.reachability = sdk::Reachability::NotReachable;
    HostCommon(kCommon);
    StartGame();
    // No transfer exists to wait for, so a fixed number of frames gives an unwanted request time
    // to appear.
    Frames(30);
    EXPECT_EQ(Count("No Internet Connection to get XML data"), 2);
    EXPECT_EQ(Requests("/ads2018/allcomman.xml") + Requests("/ads2018/Driving.xml"), 0);
    EXPECT_EQ(am().RotationAdsList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(push->starts, 0);
}

// ---- the menu-ad document ------------------------------------------------------------------------------

TEST_F(XMLReaderTest, TheGamesOwnEntryGivesPushIdsLinksAndThePicture) {
    HostMenuAd(kMenuAd);
    HostImage("/ads2018/img/menu.png", 8, 4);
    StartGame();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Logged("---------- found"));
    EXPECT_EQ(push->appId, "own-app");
    EXPECT_EQ(push->projectId, "own-proj");
    EXPECT_EQ(am().MenuAdImgLink, Doc("img/menu.png"));
    EXPECT_EQ(am().MenuAdLinkTo, "market://details?id=ad");
    EXPECT_EQ(am().MgLink, Url("/pages/more.html"));
    EXPECT_EQ(am().ExitLink, "https://exit.test/bye.html");
    EXPECT_EQ(webView.PreloadedExit(), "https://exit.test/bye.html");
    EXPECT_EQ(webView.PreloadedMoreGames(), Url("/pages/more.html"));
    EXPECT_EQ(push->starts, 1);
    // The id as it stood when the service was started. It proves the order: the ids have to be
    // stored before the start, or the service would run without them.
    EXPECT_EQ(push->idAtStart, "own-app");
    ASSERT_NE(am().menuAdImg, nullptr);
    EXPECT_EQ(am().menuAdImg->width, 8);
    EXPECT_TRUE(Logged("---------- OpenMenuScene from XML Reader is Menuloaded=False"));
}

TEST_F(XMLReaderTest, WithoutAnEntryOfItsOwnTheGameTakesCommonButNotItsPushIds) {
    // Only the start of the tag changes. The element closes itself, so there is no end tag to
    // match and the document still parses.
    HostMenuAd(With(kMenuAd, "<com.test.game", "<com.other.game"));
    StartGame();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Logged("not found"));
    // The common entry does list push ids, "shared-app_shared-proj", but they must not be taken
    // over; the service is still started, with an empty id.
    EXPECT_EQ(push->appId, "");
    EXPECT_EQ(am().MenuAdLinkTo, "market://details?id=common");
    EXPECT_EQ(am().MgLink, Doc("common-more.html"));
    EXPECT_EQ(push->starts, 1);
    // The common picture is not hosted, so its transfer fails with 404. The links and the push
    // start do not depend on it.
    EXPECT_TRUE(Logged("menuAd not loaded=HTTP 404"));
    EXPECT_EQ(am().menuAdImg, nullptr);
}

TEST_F(XMLReaderTest, AnEmptyPictureFetchesNothingButSetsTheLinks) {
    HostMenuAd(With(kMenuAd, R"(mimg="img/menu.png")", R"(mimg="")"));
    StartGame();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(am().MenuAdImgLink, "");
    EXPECT_EQ(am().ExitLink, "https://exit.test/bye.html");
    // Exactly one request, for the document itself. An empty link resolved against the document's
    // address could have led to a second.
    EXPECT_EQ(Requests("/ads2018/Driving.xml"), 1);
    EXPECT_EQ(Requests("/ads2018/"), 0);  // an empty address was not taken for the document's own
    EXPECT_EQ(push->starts, 1);
}

TEST_F(XMLReaderTest, AMenuAdEntryWithoutAnExitLinkStopsBeforeThePreloadAndThePushService) {
    // The exit link is read after MgLink and before the preload, the picture and the push start,
    // so its absence stops all three.
    HostMenuAd(With(kMenuAd, R"(exitLink="https://exit.test/bye.html")", ""));
    HostImage("/ads2018/img/menu.png");
    StartGame();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(ErrorContaining("\"exitLink\""));
    EXPECT_EQ(am().MgLink, Url("/pages/more.html"));  // read before it
    EXPECT_EQ(webView.PreloadedMoreGames(), "");
    EXPECT_EQ(Requests("/ads2018/img/menu.png"), 0);
    EXPECT_EQ(push->starts, 0);
}

TEST_F(XMLReaderTest, ThePictureOpensTheMenuUnlessTheWelcomeGiftIsShowing) {
    for (bool welcomed : {true, false}) {
        SCOPED_TRACE(welcomed ? "a later launch" : "the first launch");
        log.clear();
        // Both rounds set the stored flag explicitly, so neither depends on what an earlier test
        // or round left behind.
        if (welcomed) Prefs::SetString("IsGotWelcomeGift", "true");
        else Prefs::Current()->DeleteKey("IsGotWelcomeGift");
        HostMenuAd(kMenuAd);
        HostImage("/ads2018/img/menu.png");
        welcomePage_ = true;
        StartGame();
        ASSERT_TRUE(Settled());
        Frames(2);
        EXPECT_EQ(Logged("-------- CallToOpenMenuScene IsFromXml=True"), welcomed);
        // On the first launch the scene stays at Startup although the picture has arrived, so the
        // welcome gift is not cut short.
        EXPECT_EQ(rt().ActiveSceneName(), welcomed ? "MenuScene" : "Startup");
        StopGame();
        ResetProcessStatics();
    }
}

TEST_F(XMLReaderTest, ARefusedPictureLeavesNoAdvertisementAndTheMenuToItsOwnWait) {
    const struct {
        const char* name;
        Answer answer;
        // Text the log line must contain. An empty string is found in any line, so the last row
        // asks only for a "menuAd not loaded=" line.
        const char* error;
    } cases[] = {
        {"not found", {404, "gone", "text/plain"}, "HTTP 404"},
        {"wider than a picture may be", {200, test::Png(4097, 1), "image/png"}, "4097"},
        {"not a picture", {200, "<html>surprise</html>", "image/png"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        HostMenuAd(kMenuAd);
        Host("/ads2018/img/menu.png", c.answer);
        StartGame();
        ASSERT_TRUE(Settled());
        // The prefix and the reason must be in the same line; rfind with position 0 matches only
        // at the start of it.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind("menuAd not loaded=", 0) == 0 && l.find(c.error) != std::string::npos;
        }));
        EXPECT_EQ(am().menuAdImg, nullptr);
        EXPECT_FALSE(Logged("-------- CallToOpenMenuScene IsFromXml=True"));
        EXPECT_EQ(rt().ActiveSceneName(), "Startup");
        StopGame();
        ResetProcessStatics();
    }
}

// ---- the more-games feed -----------------------------------------------------------------------------

TEST_F(XMLReaderTest, TheFeedIsFetchedOneAtATimeAndATwiceListedPictureOnce) {
    // The third picture repeats the first one's address but has a link of its own, so the list
    // keeps three slots for two transfers.
    HostCommon(With(kCommon, R"(<moregames mgImgLink1="img/mg-a.png" mgLinkto1="market://details?id=a" />)",
                    R"(<moregames mgImgLink1="img/mg-a.png" mgImgLink2="img/mg-b.png" mgImgLink3="img/mg-a.png"
                        mgLinkto1="market://details?id=a" mgLinkto2="market://details?id=b" mgLinkto3="market://details?id=a2" />)"));
    // The 50 ms delay keeps each request open long enough for an overlap to be counted, if the
    // feed fetched two at once.
    Host("/ads2018/img/mg-a.png", {200, test::Png(2, 2), "image/png", 50ms});
    Host("/ads2018/img/mg-b.png", {200, test::Png(3, 3), "image/png", 50ms});
    StartGame();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests("/ads2018/img/mg-a.png"), 1);
    EXPECT_EQ(Requests("/ads2018/img/mg-b.png"), 1);
    EXPECT_EQ(MostFeedPicturesAtOnce(), 1);
    const auto& pictures = am().MgImgList;
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_NE(pictures[0], nullptr);
    // The same picture object is expected in both slots, not a second copy of it.
    EXPECT_EQ(pictures[2], pictures[0]);
    ASSERT_NE(pictures[1], nullptr);
    EXPECT_EQ(pictures[1]->width, 3);
    // The result is the index of an earlier entry with the same address: entry 2 repeats entry 0,
    // while entry 1 has no earlier twin and gives -1.
    EXPECT_EQ(reader().IsFoundMGLink(2), 0);
    EXPECT_EQ(reader().IsFoundMGLink(1), -1);
    // The panel got its pictures once the last had come.
    ASSERT_TRUE(LCMoreGames::instance->IsCreatedMGList);
    EXPECT_EQ(LCMoreGames::instance->MgListCount(), 3);
    const Image* second = LCMoreGames::instance->MGList[1]->GetComponent<Image>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->texture, pictures[1]);
}

TEST_F(XMLReaderTest, AFailedPictureLeavesItsSlotEmptyAndTheChainGoesOn) {
    // The first picture is not hosted and ends in a 404.
    HostCommon(With(kCommon, R"(<moregames mgImgLink1="img/mg-a.png" mgLinkto1="market://details?id=a" />)",
                    R"(<moregames mgImgLink1="img/mg-gone.png" mgImgLink2="img/mg-b.png"
                        mgLinkto1="market://details?id=a" mgLinkto2="market://details?id=b" />)"));
    HostImage("/ads2018/img/mg-b.png");
    StartGame();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(am().MgImgList.size(), 2u);
    // The slot is kept as null and not dropped, so picture 1 still lines up with link 1.
    EXPECT_EQ(am().MgImgList[0], nullptr);
    EXPECT_NE(am().MgImgList[1], nullptr);
    EXPECT_TRUE(LCMoreGames::instance->IsCreatedMGList);
}

TEST_F(XMLReaderTest, TenPicturesAtMostAndTheLinksGoByPositionInTheList) {
    // The picture numbers have gaps on purpose: 2, 5 and 11, with links numbered 1, 2 and 5.
    HostCommon(With(kCommon, R"(<moregames mgImgLink1="img/mg-a.png" mgLinkto1="market://details?id=a" />)",
                    R"(<moregames mgImgLink2="two.png" mgImgLink5="five.png" mgImgLink11="eleven.png"
                        mgLinkto1="market://details?id=one" mgLinkto2="market://details?id=two"
                        mgLinkto5="market://details?id=five" />)"));
    StartGame();
    ASSERT_TRUE(Settled());
    // The gaps close up, so two.png takes position 0 and five.png position 1.
    EXPECT_EQ(am().MgImgLinkList, (std::vector<std::string>{Doc("two.png"), Doc("five.png")}));
    // The links follow those positions: position 0 takes mgLinkto1 and position 1 takes mgLinkto2.
    // So two.png opens "one", five.png opens "two", and mgLinkto5 is not used.
    EXPECT_EQ(am().MgLinkToList, (std::vector<std::string>{"market://details?id=one", "market://details?id=two"}));
    // Number 11 lies beyond the ten that are looked at, so it is neither listed nor requested.
    EXPECT_EQ(Requests("/ads2018/eleven.png"), 0);
}

}  // namespace
}  // namespace dh
