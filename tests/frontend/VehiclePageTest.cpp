// The vehicle page: its opening state for the remembered truck, browsing with the slide, buying,
// the share reward, paint unlocks through the video reward, the paint reaching the level's truck,
// and presses in any order.
#include <algorithm>

#include "FrontFixture.h"
#include "content/Catalog.h"
#include "content/frontend/VehiclePage.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/ShakeEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimServices.h"
#include "state/GameEnums.h"

namespace dh::test {
namespace {

using Page = CarSelectionHandler;

std::string N(int n) {
    return std::to_string(n);
}

// Tests that need saved state seed it before OpenOn, since the page reads it on opening. The
// page's own statics can only be set after OpenOn, which resets them.
class VehiclePageTest : public FrontTest {
  protected:
    // Looked up afresh on each call, so a test that opens the page twice gets the current one. It
    // is valid only while the page is open.
    Page& page() { return *Page::_instance; }
    // Opens the page on truck `truck` as a visit after earlier browsing would.
    void OpenOn(int truck) {
        // The reset comes first because carIndex is itself a process static: set earlier, it would
        // be lost. Saved preferences are untouched, so a second OpenOn in one test acts as a later
        // visit.
        ResetProcessStatics();
        Page::carIndex = truck;
        Open("LevelsSelection");
        ASSERT_NE(Page::_instance, nullptr);
    }
    // Gives the texture's address, so callers compare identity, not pixels. `truck` counts from 0,
    // while the object names count from 1.
    const Texture* PaintOnStand(int truck) {
        auto* r = page().CarMesh[static_cast<std::size_t>(truck)]->GetComponent<MeshRenderer>();
        return r->DrawMaterial(0).mainTexture.get();
    }
    // Only the named one of `prefix`1 … `prefix`10 is shown.
    void ExpectOnlyShown(const std::string& prefix, int k) {
        // All ten names are checked, so a second truck or panel left visible fails as surely as a
        // missing one. Callers holding a truck index pass index + 1.
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(Shown(prefix + N(i)), i == k) << prefix << i;
    }
};

TEST(TruckPrices, RiseTruckByTruckAndTheFirstIsFree) {
    const auto& prices = content::TruckPrices();
    // Fatal on a wrong size, because prices[0] is read next.
    ASSERT_EQ(prices.size(), 10u);
    EXPECT_EQ(prices[0], 0);
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end(), std::less_equal<int>()));
    // Two equal neighbours, such as 5000 and 5000, would be found here, so each truck must cost
    // more than the one before.
    EXPECT_EQ(std::adjacent_find(prices.begin(), prices.end()), prices.end());
}

TEST_F(VehiclePageTest, OpensOnTheRememberedTruckWithItsButtonsAndPaintPanel) {
    // `owned` has one character per truck, '1' for owned: "1001000000" owns trucks 0 and 3. An
    // owned truck offers only Select. Truck 1 offers Share beside Buy until the share is taken,
    // and the first and last trucks lack the arrow that would lead past the end.
    const struct {
        int truck;
        const char* owned;
        bool shareTaken;
        bool select, buy, share, prev, next;
    } cases[] = {
        {0, "1000000000", false, true, false, false, false, true},
        {1, "1000000000", false, false, true, true, true, true},
        {1, "1000000000", true, false, true, false, true, true},
        {3, "1001000000", false, true, false, false, true, true},
        {9, "1000000000", false, false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truck << " share taken " << c.shareTaken);
        SeedFirstRun(0, c.owned);
        // The third row sets this key and the fourth needs it absent, so every row starts without
        // it.
        store_->DeleteKey(GameEnums::ShareToUnlock);
        if (c.shareTaken) Prefs::SetInt(GameEnums::ShareToUnlock, 1);
        OpenOn(c.truck);
        EXPECT_EQ(Shown("SelectBtn"), c.select);
        EXPECT_EQ(Shown("BuyBtn"), c.buy);
        EXPECT_EQ(Shown("ShareToUnlockCarBtn"), c.share);
        EXPECT_EQ(Shown("PrevBtn"), c.prev);
        EXPECT_EQ(Shown("NextBtn"), c.next);
        // For an owned truck the same text holds a word instead of a number, so the price is
        // compared only while Buy is offered.
        if (c.buy) {
            EXPECT_EQ(TextOf("CarPriceText"), N(content::TruckPrices()[static_cast<std::size_t>(c.truck)]));
        }
        ExpectOnlyShown("Truck", c.truck + 1);
        ExpectOnlyShown("TextureIconGroup", c.truck + 1);
    }
}

TEST_F(VehiclePageTest, BrowsingSlidesEachTruckInAndStopsAtTheEnds) {
    SeedFirstRun();
    OpenOn(0);
    // Truck 0's rest depth stands for all trucks on the way up, so this pass relies on the stands
    // sharing one z.
    const float restZ = page().TruckPosi[0].z;
    EXPECT_FALSE(Pressable("PrevBtn"));
    for (int i = 1; i <= 9; ++i) {
        ASSERT_TRUE(Press("NextBtn")) << i;
        EXPECT_EQ(Page::carIndex.get(), i);
        ExpectOnlyShown("Truck", i + 1);
        ExpectOnlyShown("TextureIconGroup", i + 1);
        // No frame has run since the press, so the truck is still at the very start of its slide.
        // Next brings trucks in from the positive side, Prev from the negative.
        EXPECT_FLOAT_EQ(One("Truck" + N(i + 1)).transform().localPosition.z, restZ + Page::kSlideFrom);
        EXPECT_EQ(TextOf("CarPriceText"), N(content::TruckPrices()[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(Shown("BuyBtn"));
        EXPECT_FALSE(Shown("SelectBtn"));
        // Three frames are shorter than a slide, so the following press interrupts one that is
        // still moving.
        Frames(3);
    }
    EXPECT_FALSE(Shown("NextBtn"));
    EXPECT_TRUE(Shown("PrevBtn"));
    // The slide is linear over 0.3 s: half way after 0.15 s, home after 0.3 s.
    GameObject& last = One("Truck10");
    // With the three frames at the end of the loop this makes nine, and 9/60 s is the 0.15 s
    // half-way point.
    Frames(6);
    EXPECT_NEAR(last.transform().localPosition.z, restZ + Page::kSlideFrom / 2, 1.0f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(last.transform().localPosition.z, page().TruckPosi[9].z);

    for (int i = 8; i >= 0; --i) {
        ASSERT_TRUE(Press("PrevBtn")) << i;
        // These presses follow each other with no frame between, so each truck must be placed by
        // the press itself, whatever the previous slide was doing.
        EXPECT_FLOAT_EQ(One("Truck" + N(i + 1)).transform().localPosition.z,
                        page().TruckPosi[static_cast<std::size_t>(i)].z - Page::kSlideFrom);
    }
    EXPECT_FALSE(Shown("PrevBtn"));
    EXPECT_TRUE(Shown("NextBtn"));
    EXPECT_TRUE(Shown("SelectBtn"));
    EXPECT_FALSE(Shown("BuyBtn"));
}

TEST_F(VehiclePageTest, BuyingTakesThePriceWhenTheBalanceCoversIt) {
    // The rows stand around the price of 5000: 6000 leaves 1000, exactly 5000 leaves 0, and 4999
    // is one coin short and stays whole.
    const struct {
        int balance;
        bool bought;
    } cases[] = {{6000, true}, {5000, true}, {4999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        SeedFirstRun(c.balance);
        OpenOn(0);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("NextBtn"));
        ASSERT_EQ(TextOf("CarPriceText"), "5000");
        ASSERT_TRUE(Press("BuyBtn"));
        const int left = c.bought ? c.balance - 5000 : c.balance;
        // Truck 3 is the fourth character, so buying it turns "1000000000" into "1001000000".
        EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), c.bought ? "1001000000" : "1000000000");
        EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), left);
        EXPECT_EQ(TextOf("coinsText"), N(left));
        EXPECT_EQ(Shown("SelectBtn"), c.bought);
        EXPECT_EQ(Shown("BuyBtn"), !c.bought);
        // A second purchase of the same truck takes nothing more.
        page().BuyVehicle(3);
        EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), left);
    }
}

TEST_F(VehiclePageTest, ThePriceLineSaysSelectedOwnedOrThePrice) {
    // Being selected outranks being owned: truck 3 reads "Selected" in the third row but "Owned"
    // in the second, where truck 0 is selected. A truck not owned shows its price.
    const struct {
        const char* owned;
        int selected;  // the truck taken to the level page last
        int shown;
        const char* line;
    } cases[] = {
        {"1000000000", 0, 0, "Selected"},
        {"1001000000", 0, 3, "Owned"},
        {"1001000000", 3, 3, "Selected"},
        {"1001000000", 3, 0, "Owned"},
        {"1000000000", 0, 2, "3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " shown " << c.shown);
        SeedFirstRun(0, c.owned);
        OpenOn(c.shown);
        Page::selectedTruck = c.selected;
        // The line was already written when the page opened, before the selection was set, so it
        // has to be worked out again.
        page().CheckCarPurchase();
        EXPECT_EQ(TextOf("CarPriceText"), c.line);
    }
    // Selecting a truck makes it the selected one; browsing on shows the others as owned.
    SeedFirstRun(0, "1001000000");
    OpenOn(3);
    EXPECT_EQ(TextOf("CarPriceText"), "Owned");
    ASSERT_TRUE(Press("SelectBtn"));
    // The path picks the level page's back button; the bare name "BackBtn" is the one that leaves
    // for the menu.
    ASSERT_TRUE(Press("LevelSelectionPage/BackBtn"));
    EXPECT_EQ(TextOf("CarPriceText"), "Selected");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("PrevBtn"));
    EXPECT_EQ(TextOf("CarPriceText"), "Owned");
}

TEST_F(VehiclePageTest, APurchaseTheCoinsDoNotCoverShakesTheCoinBoxAndSaysWhatIsMissing) {
    sdk::sim::SimServices sim;
    sdk::Services::Install(sim.AsServices());
    SeedFirstRun(1000);
    OpenOn(0);
    ASSERT_TRUE(Press("NextBtn"));  // 1500
    auto* shake = page().coinsBox->GetComponent<ShakeEffect>();
    ASSERT_NE(shake, nullptr);
    // Taken before the failed purchase starts the shake, as the place the box must return to.
    const float rest = page().coinsBox->transform().localPosition.x;
    ASSERT_TRUE(Press("BuyBtn"));
    // The price of 1500 less the 1000 held leaves 500. Taking the toasts also clears them, so the
    // later check sees only the purchase's own message.
    EXPECT_EQ(sim.device().TakeToasts(), std::vector<std::string>{"You need 500 more coins"});
    EXPECT_TRUE(shake->shaking());
    EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), 1000);
    EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), "1000000000");
    EXPECT_TRUE(Shown("BuyBtn"));
    Frames(2);
    EXPECT_NE(page().coinsBox->transform().localPosition.x, rest);
    Seconds(0.6);
    EXPECT_FALSE(shake->shaking());
    EXPECT_FLOAT_EQ(page().coinsBox->transform().localPosition.x, rest) << "it comes to rest where it was";

    // With the coins there the truck is bought, and the toast says so.
    Prefs::SetInt(GameEnums::TotalCoins, 1600);
    // The coins were written straight to the preferences with the page open, so the purchase must
    // read the balance at the press and not one kept from opening.
    ASSERT_TRUE(Press("BuyBtn"));
    EXPECT_EQ(sim.device().TakeToasts(), std::vector<std::string>{"The Flatbed is yours!"});
    // Buying does not select: the truck becomes "Selected" only through the Select button.
    EXPECT_EQ(TextOf("CarPriceText"), "Owned");
    // `sim` is local to this test, so the runtime is dropped first and the services are cleared
    // after it, before `sim` is destroyed.
    rt_.reset();
    sdk::Services::Install({});
}

TEST_F(VehiclePageTest, TheShareRewardShowsAtOnce) {
    sdk::sim::SimServices sim;
    sdk::Services::Install(sim.AsServices());
    SeedFirstRun();
    OpenOn(1);
    ASSERT_TRUE(Press("ShareToUnlockCarBtn"));
    // Just past the moment the reward falls due, which the next test places between 1.9 and 2.1 s
    // after the press.
    Seconds(2.1);
    EXPECT_FALSE(Shown("BuyBtn"));
    EXPECT_FALSE(Shown("ShareToUnlockCarBtn"));
    EXPECT_TRUE(Shown("SelectBtn"));
    EXPECT_EQ(TextOf("CarPriceText"), "Owned");
    EXPECT_EQ(sim.device().TakeToasts(), std::vector<std::string>{"The Flatbed is yours!"});
    rt_.reset();
    sdk::Services::Install({});
}

TEST_F(VehiclePageTest, TheShareRewardArrivesAfterBrowsingAway) {
    SeedFirstRun(0, "1001000000");
    OpenOn(0);
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Press("ShareToUnlockCarBtn"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("NextBtn"));
    ASSERT_EQ(Page::carIndex.get(), 4);
    Seconds(1.9);
    EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), "1001000000");
    Seconds(0.2);
    // The second character changed, so the reward went to truck 1, where Share was pressed, and
    // not to truck 4, which is now in view.
    EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), "1101000000");
    EXPECT_EQ(Prefs::GetInt(GameEnums::ShareToUnlock), 1);
    // Truck 4 is still not owned.
    EXPECT_TRUE(Shown("BuyBtn"));
    EXPECT_FALSE(Shown("SelectBtn"));
    EXPECT_FALSE(Shown("ShareToUnlockCarBtn"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("PrevBtn"));
    EXPECT_TRUE(Shown("SelectBtn"));
    EXPECT_FALSE(Shown("BuyBtn"));
    EXPECT_FALSE(Shown("ShareToUnlockCarBtn"));
}

TEST_F(VehiclePageTest, APaintUnlocksWhenTheVideoRewardSaysItWasWatched) {
    SeedFirstRun();
    OpenOn(3);
    EXPECT_FALSE(Shown("Truck4Lock0"));
    ASSERT_TRUE(Press("Truck4Lock2"));
    EXPECT_TRUE(Shown("WatchVideoToUnlockTexturePopup"));
    // The page keeps the number of the paint on offer here; the reward callback carries only
    // watched or not, so this decides which lock opens.
    EXPECT_EQ(page().TextureIndex4, 2);
    // No ad manager yet: the video button asks nobody and the offer stays open.
    ASSERT_TRUE(Press("YesBtn"));
    EXPECT_TRUE(Shown("WatchVideoToUnlockTexturePopup"));

    // Called directly in place of an ad's answer. An unwatched video leaves the saved paints, the
    // lock and the offer as they were.
    page().PaintRewardCallback(false);
    EXPECT_EQ(Prefs::GetString(GameEnums::unlockTextures4), "10000");
    EXPECT_TRUE(Shown("WatchVideoToUnlockTexturePopup"));
    EXPECT_TRUE(Shown("Truck4Lock2"));

    page().PaintRewardCallback(true);
    // Paint 2 is the third character, so "10000" becomes "10100".
    EXPECT_EQ(Prefs::GetString(GameEnums::unlockTextures4), "10100");
    EXPECT_FALSE(Shown("WatchVideoToUnlockTexturePopup"));
    EXPECT_FALSE(Shown("Truck4Lock2"));
    EXPECT_TRUE(Shown("Truck4Lock1"));
    for (int k : {1, 2, 3, 5, 10}) EXPECT_EQ(Prefs::GetString("UnlockTexture" + N(k)), "10000") << k;

    // The next visit opens with the lock gone; "NoBtn" closes a new offer.
    OpenOn(3);
    EXPECT_FALSE(Shown("Truck4Lock2"));
    ASSERT_TRUE(Press("Truck4Lock4"));
    ASSERT_TRUE(Press("NoBtn"));
    EXPECT_FALSE(Shown("WatchVideoToUnlockTexturePopup"));
}

TEST_F(VehiclePageTest, ThePaintChosenHereIsThePaintOfTheTruckInTheLevel) {
    SeedFirstRun(0, "1100000000");
    // The characters at 0 and 3 are '1', so paint 3 can be pressed without a video.
    Prefs::SetString(GameEnums::unlockTextures2, "10010");
    OpenOn(0);
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Press("Truck2Paint3"));
    EXPECT_EQ(Page::Tex2_Index.get(), 3);
    // The catalog counts trucks from 0, so index 1 holds the paints of the truck whose objects are
    // named Truck2.
    const auto& paints = content::GetCatalog().paints[1];
    EXPECT_EQ(PaintOnStand(1), paints[3].get());
    EXPECT_NE(PaintOnStand(0), paints[3].get());

    ASSERT_TRUE(Press("SelectBtn"));
    ASSERT_TRUE(Press("Level1"));
    ASSERT_TRUE(UntilScene("Playarea"));
    GameObject* truck = nullptr;
    // The truck may appear some frames after the scene does, so the loop runs one frame per failed
    // look, up to 120, and stops once it is found.
    for (int i = 0; i < 120 && !truck; ++i, Frames(1)) truck = GameObject::Find("PlayerCar");
    ASSERT_NE(truck, nullptr);
    const MeshRenderer* body = nullptr;
    // The truck has several renderers to choose from; the tag marks the one that wears the paint.
    for (MeshRenderer* r : truck->GetComponentsInChildren<MeshRenderer>())
        if (r->gameObject().CompareTag("CarTexture")) body = r;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->DrawMaterial(0).mainTexture.get(), paints[3].get());

    // Back on the page, the stand shows the truck in the paint chosen last.
    Scenes::Load("LevelsSelection");
    ASSERT_TRUE(UntilScene("LevelsSelection"));
    Frames(1);
    // The scene was loaded without OpenOn, so no static was reset and the page must remember truck
    // 1 by itself.
    EXPECT_EQ(Page::carIndex.get(), 1);
    EXPECT_EQ(PaintOnStand(1), paints[3].get());
}

TEST_F(VehiclePageTest, PressesInAnyOrderNeverBreakThePage) {
    SeedFirstRun(2000);
    OpenOn(0);
    // Past the first truck: the button is hidden, and a stale call changes nothing.
    EXPECT_FALSE(Press("PrevBtn"));
    // Calling the handler skips the hidden button, so the handler's own bound is what keeps the
    // index at 0.
    page().PrevBtnClicked();
    EXPECT_EQ(Page::carIndex.get(), 0);
    ExpectOnlyShown("Truck", 1);

    // Racing to the last truck within one frame, then past it.
    for (int i = 0; i < 12; ++i) Press("NextBtn");
    // Nine of the twelve presses reach the last truck and the rest are ignored; this direct call
    // then tests the upper bound in the handler.
    page().NextBtnClicked();
    EXPECT_EQ(Page::carIndex.get(), 9);
    ExpectOnlyShown("Truck", 10);
    ExpectOnlyShown("TextureIconGroup", 10);

    // Too few coins for the last truck: nothing changes.
    ASSERT_TRUE(Press("BuyBtn"));
    EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), 2000);
    EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), "1000000000");
    EXPECT_TRUE(Shown("BuyBtn"));

    // Back and forth inside one slide: the slide starts again from the rest position.
    ASSERT_TRUE(Press("PrevBtn"));
    Frames(5);
    ASSERT_TRUE(Press("NextBtn"));
    EXPECT_FLOAT_EQ(One("Truck10").transform().localPosition.z, page().TruckPosi[9].z + Page::kSlideFrom);

    // Select while the first truck is still sliding in; back again later finds it at rest.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(Press("PrevBtn"));
    // The nine presses ran no frames, so truck 0 is still at the start of its slide when the page
    // is left.
    ASSERT_TRUE(Press("SelectBtn"));
    EXPECT_TRUE(Shown("LevelSelectionPage"));
    Frames(3);
    ASSERT_TRUE(Press("LevelSelectionPage/BackBtn"));
    // Longer than the 0.3 s slide, so the truck has had time to come to rest.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(One("Truck1").transform().localPosition.z, page().TruckPosi[0].z);
    ExpectOnlyShown("TextureIconGroup", 1);

    // The video offer closed while it slides in, opened again, closed again.
    ASSERT_TRUE(Press("Truck1Lock1"));
    Frames(2);
    ASSERT_TRUE(Press("NoBtn"));
    ASSERT_TRUE(Press("Truck1Lock3"));
    ASSERT_TRUE(Press("NoBtn"));
    EXPECT_FALSE(Shown("WatchVideoToUnlockTexturePopup"));

    // Share pressed twice, then back to the menu while a truck slides.
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Press("ShareToUnlockCarBtn"));
    // The reward has not arrived yet, so the button is still there to be pressed a second time.
    ASSERT_TRUE(Press("ShareToUnlockCarBtn"));
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Press("BackBtn"));
    Frames(1);
    EXPECT_EQ(rt_->ActiveSceneName(), "MenuScene");
    // Long enough for both the slide and the share reward, about 2 s after the press, to fall due
    // with the page gone; neither may raise an error or change the scene.
    Seconds(2.5);
    EXPECT_EQ(rt_->ActiveSceneName(), "MenuScene");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace dh::test
