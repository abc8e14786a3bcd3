// What a button's click tells code that listens: bindings first, then the listeners; a listener kept
// as long as the button, one that goes with its connection, none on a clone, and one that throws
// logged while the others still hear the click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace dh {
namespace {

using ::testing::ElementsAre;

// Notes its bound operation's calls in the same list as the listeners.
class Page : public Behaviour<Page> {
  public:
    Page() { Operation("OnButtonClick", &Page::OnButtonClick); }
    void OnButtonClick(std::string_view name) { heard->push_back("bound " + std::string(name)); }
    std::vector<std::string>* heard = nullptr;
};

TEST(ButtonListenerTest, AClickReachesTheBindingsThenTheListenersThatAreStillThere) {
    test::ErrorCapture errors;
    Runtime rt{RuntimeConfig{}};
    std::vector<std::string> heard;
    Page& page = GameObject::Create("Page")->AddComponent<Page>();
    page.heard = &heard;
    Button& button = test::Put<Button>("PlayBtn", &page.gameObject(), {0, 0}, {100, 50});
    button.Bind(page, "OnButtonClick", "PlayBtn");
    button.AddListener([&] { heard.push_back("kept"); });
    button.AddListener([] { throw std::runtime_error("boom"); });
    Connection scoped = button.clicked().Connect([&] { heard.push_back("scoped"); });

    ASSERT_TRUE(button.Click());
    EXPECT_THAT(heard, ElementsAre("bound PlayBtn", "kept", "scoped"));
    EXPECT_EQ(errors.lines.size(), 1u);

    heard.clear();
    scoped.Disconnect();
    GameObject* copy = Instantiate(button.gameObject(), &page.gameObject());
    ASSERT_TRUE(copy->GetComponent<Button>()->Click());  // the binding is cloned, the listeners are not
    ASSERT_TRUE(button.Click());
    EXPECT_THAT(heard, ElementsAre("bound PlayBtn", "bound PlayBtn", "kept"));

    heard.clear();
    button.RemoveAllListeners();
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    ASSERT_TRUE(button.Click());
    EXPECT_THAT(heard, ElementsAre("bound PlayBtn"));
}

}  // namespace
}  // namespace dh
