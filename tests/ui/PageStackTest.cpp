// One page at a time: the page opened last is drawn and hit in front of everything opened before it
// and of everything not on a page, whatever order the objects were made in; a modal page covers
// what lies behind it, so neither a click nor a press by name reaches it; a page that is not modal
// only sits in front.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Raycast.h"

namespace dh::test {
namespace {

// A page: a full-canvas scrim (an image) with a button in the middle, hidden until opened.
GameObject* MakePage(const std::string& name, bool modal = true) {
    Image& scrim = Put<Image>(name, nullptr, {0, 0}, kCanvasSize);
    scrim.gameObject().AddComponent<PageLayer>().modal = modal;
    if (!modal) scrim.raycastTarget = false;
    Put<Button>(name + "Btn", &scrim.gameObject(), {0, 0}, {300, 100});
    scrim.gameObject().SetActive(false);
    return &scrim.gameObject();
}

class PageStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Made in this order: the HUD's button, then the pages B, A and the hint N, so that the
        // order of opening, not of making, is what counts.
        Put<Button>("HudBtn", nullptr, {0, 0}, {300, 100});
        pages_ = {{"B", MakePage("B")}, {"A", MakePage("A")}, {"N", MakePage("N", false)}};
    }
    GameObject* Page(const std::string& name) {
        for (auto& [n, o] : pages_)
            if (n == name) return o;
        ADD_FAILURE() << "no page " << name;
        std::abort();
    }
    GameObject& Obj(const std::string& name) { return *GameObject::Find(name.c_str()); }
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        ui::VisitInDrawingOrder([&](GameObject& o) { names.push_back(o.name); });
        return names;
    }

    Runtime rt_{RuntimeConfig{}};
    std::vector<std::pair<std::string, GameObject*>> pages_;
};

TEST_F(PageStackTest, TheLastPageOpenedIsInFrontAndCoversWhatLiesBehind) {
    const struct {
        std::vector<std::string> open;  // in this order
        const char* hit;                // what a click at the centre lands on
        std::vector<std::string> covered, reachable;
        std::vector<std::string> drawn;
    } cases[] = {
        {{}, "HudBtn", {}, {"HudBtn"}, {"HudBtn"}},
        {{"A"}, "ABtn", {"HudBtn"}, {"ABtn"}, {"HudBtn", "A", "ABtn"}},
        {{"A", "B"}, "BBtn", {"HudBtn", "ABtn"}, {"BBtn"}, {"HudBtn", "A", "ABtn", "B", "BBtn"}},
        {{"B", "A"}, "ABtn", {"HudBtn", "BBtn"}, {"ABtn"}, {"HudBtn", "B", "BBtn", "A", "ABtn"}},
        // A hint in front of a modal page covers nothing and takes no click of its scrim.
        {{"A", "N"}, "NBtn", {"HudBtn"}, {"ABtn", "NBtn"}, {"HudBtn", "A", "ABtn", "N", "NBtn"}},
        {{"N"}, "NBtn", {}, {"HudBtn", "NBtn"}, {"HudBtn", "N", "NBtn"}},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (auto& p : c.open) trace += p + " ";
        SCOPED_TRACE("opened: " + trace);
        for (auto& [n, o] : pages_) o->SetActive(false);
        for (auto& p : c.open) Page(p)->SetActive(true);
        GameObject* hit = ui::Raycast(kCentre);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name, c.hit);
        for (auto& n : c.covered) EXPECT_TRUE(ui::Covered(Obj(n))) << n;
        for (auto& n : c.reachable) EXPECT_FALSE(ui::Covered(Obj(n))) << n;
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

TEST_F(PageStackTest, APageOpenedAgainAfterClosingComesBackToTheFront) {
    Page("A")->SetActive(true);
    Page("B")->SetActive(true);
    Page("A")->SetActive(false);
    Page("A")->SetActive(true);
    EXPECT_EQ(ui::FrontPage(), Page("A"));
    EXPECT_TRUE(ui::Covered(Obj("BBtn")));
    // Closing the front page uncovers the one behind it.
    Page("A")->SetActive(false);
    EXPECT_EQ(ui::FrontPage(), Page("B"));
    EXPECT_FALSE(ui::Covered(Obj("BBtn")));
    EXPECT_EQ(ui::Raycast(kCentre)->name, "BBtn");
}

TEST_F(PageStackTest, APageInsideAPageIsInFrontOfItsParentWhenOpenedAfterIt) {
    Page("A")->SetActive(true);
    GameObject* inner = MakePage("Inner");
    inner->SetParent(Page("A"), false);
    inner->SetActive(true);
    EXPECT_EQ(ui::FrontPage(), inner);
    EXPECT_TRUE(ui::Covered(Obj("ABtn")));
    EXPECT_FALSE(ui::Covered(Obj("InnerBtn")));
    EXPECT_EQ(ui::Raycast(kCentre)->name, "InnerBtn");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"HudBtn", "A", "ABtn", "Inner", "InnerBtn"}));
}

// The front page is the last opened modal page that the drawing walk meets: not one whose layer
// is switched off, nor one on its way out with an object above it, nor one freed, whatever was
// opened after it.
TEST_F(PageStackTest, APageTheWalkDoesNotMeetIsNeverInFront) {
    auto walkedFront = [] {
        GameObject* front = nullptr;
        ui::VisitInDrawingOrder([&](GameObject& o) {
            if (auto* l = o.GetComponent<PageLayer>(); l && l->isActiveAndEnabled() && l->modal) front = &o;
        });
        return front;
    };
    Page("B")->SetActive(true);
    GameObject* holder = &Put<Image>("Holder", nullptr, {0, 0}, kCanvasSize).gameObject();
    GameObject* inner = MakePage("Inner");
    inner->SetParent(holder, false);
    inner->SetActive(true);
    ASSERT_EQ(ui::FrontPage(), inner);

    Destroy(holder);  // marked now, gone at the end of the frame
    EXPECT_EQ(ui::FrontPage(), Page("B"));
    EXPECT_EQ(ui::FrontPage(), walkedFront());
    rt_.Frame(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Inner"), nullptr);
    EXPECT_EQ(ui::FrontPage(), Page("B"));

    Page("A")->SetActive(true);
    Page("A")->GetComponent<PageLayer>()->SetEnabled(false);
    EXPECT_EQ(ui::FrontPage(), Page("B"));
    EXPECT_EQ(ui::FrontPage(), walkedFront());
    EXPECT_FALSE(ui::Covered(Obj("BBtn")));

    // A shown page freed with its scene's objects: the page opened before it is in front again.
    Page("A")->GetComponent<PageLayer>()->SetEnabled(true);
    GameObject* again = MakePage("Again");
    again->SetActive(true);
    ASSERT_EQ(ui::FrontPage(), again);
    Destroy(again);
    rt_.Frame(1.0 / 60);
    EXPECT_EQ(ui::FrontPage(), Page("A"));
    EXPECT_EQ(ui::FrontPage(), walkedFront());
}

}  // namespace
}  // namespace dh::test
