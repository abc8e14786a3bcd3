// Whether page elements are shown: together with every parent, and not once a destroy is asked for.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Visibility.h"
#include "tests/ui/UiTestSupport.h"

namespace dh {
namespace {

TEST(VisibilityTest, AnObjectIsShownOnlyWhileItAndAllItsParentsAreActive) {
    Runtime rt{RuntimeConfig{}};
    GameObject* page = GameObject::Create("Page");
    GameObject* dialog = GameObject::Create("Dialog", page);
    GameObject* okButton = GameObject::Create("Ok", dialog);
    EXPECT_TRUE(ui::IsShown(*okButton));

    page->SetActive(false);  // the grandparent
    EXPECT_FALSE(ui::IsShown(*okButton));
    EXPECT_FALSE(ui::IsShown(*dialog));
    EXPECT_TRUE(okButton->activeSelf());  // it is still active itself: being shown is more

    page->SetActive(true);
    okButton->SetActive(false);
    EXPECT_FALSE(ui::IsShown(*okButton));
    EXPECT_TRUE(ui::IsShown(*dialog));

    okButton->SetActive(true);
    Destroy(dialog);  // gone from the moment it is asked, though it lasts until the frame ends
    EXPECT_FALSE(ui::IsShown(*okButton));
    EXPECT_TRUE(ui::IsShown(*page));
}

TEST(VisibilityTest, AnyShownTellsWhetherOneOfSeveralIsShown) {
    Runtime rt{RuntimeConfig{}};
    GameObject* shop = GameObject::Create("Shop");
    GameObject* settings = GameObject::Create("Settings");
    shop->SetActive(false);
    settings->SetActive(false);
    std::vector<GameObject*> popups{shop, nullptr, settings};
    EXPECT_FALSE(ui::AnyShown(popups));
    EXPECT_FALSE(ui::AnyShown({shop, nullptr}));
    EXPECT_FALSE(ui::AnyShown(std::vector<GameObject*>{}));

    settings->SetActive(true);
    EXPECT_TRUE(ui::AnyShown(popups));
    EXPECT_TRUE(ui::AnyShown({shop, settings}));
    EXPECT_FALSE(ui::AnyShown({shop}));
}

}  // namespace
}  // namespace dh
