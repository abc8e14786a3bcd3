// The table through which outside plug-ins call the game by name: a call reaches only a row a
// component offered, with its argument; rows go with their component; the newer of two offers of
// one row answers until it goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/runtime/PluginOperations.h"
#include "tests/runtime/RuntimeTestSupport.h"

namespace dh {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::pair<std::string, std::string>>;

// What a web-view bridge offers: one operation with a text argument and one with none.
class Bridge : public Behaviour<Bridge> {
  public:
    explicit Bridge(std::string label = "bridge") : label_(std::move(label)) {
        Operation("OpenLink", &Bridge::OpenLink);
        Operation("ExitApp", &Bridge::ExitApp);
        Operation("Quit", &Bridge::ExitApp);  // registered, never offered
    }
    void Awake() override {
        Own(PluginOperations::Offer("WebViewController", "OpenLink", *this));
        Own(PluginOperations::Offer("WebViewController", "ExitApp", *this));
    }
    void OpenLink(const std::string& package) { test::Note(label_ + " OpenLink " + package); }
    void ExitApp() { test::Note(label_ + " ExitApp"); }

  private:
    std::string label_;
};

class PluginOperationsTest : public test::RuntimeTest {};

TEST_F(PluginOperationsTest, APluginReachesOnlyWhatTheGameOffers) {
    test::LogCapture log;
    Runtime rt(WithScenes({}));
    GameObject* object = GameObject::Create("WebViewController");
    object->AddComponent<Bridge>();
    EXPECT_EQ(PluginOperations::Rows(), (Rows{{"WebViewController", "OpenLink"}, {"WebViewController", "ExitApp"}}));

    struct Case {
        const char* receiver;
        const char* operation;
        const char* argument;
        bool answered;
    };
    const Case cases[] = {
        {"WebViewController", "OpenLink", "com.example.game", true},
        {"WebViewController", "ExitApp", "", true},
        {"WebViewController", "Quit", "", false},        // an operation it has but did not offer
        {"WebViewController", "Destroy", "", false},     // one it does not have
        {"SomeOtherObject", "OpenLink", "x", false},     // a receiver nobody is
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluginOperations::Call(c.receiver, c.operation, c.argument), c.answered) << c.operation;
    EXPECT_THAT(test::Journal(), ElementsAre("bridge OpenLink com.example.game", "bridge ExitApp"));
    EXPECT_THAT(log.Errors(), ElementsAre("A plug-in called 'Quit' of 'WebViewController', which the game does not offer",
                                          "A plug-in called 'Destroy' of 'WebViewController', which the game does not offer",
                                          "A plug-in called 'OpenLink' of 'SomeOtherObject', which the game does not offer"));

    // An operation the component lacks is refused when it is offered, not when it is called.
    Connection typo = PluginOperations::Offer("WebViewController", "OpenLnk", *object->GetComponent<Bridge>());
    EXPECT_FALSE(typo.connected());
    EXPECT_EQ(log.Errors().size(), 4u);

    Destroy(object);
    rt.Frame(test::kStep);
    EXPECT_THAT(PluginOperations::Rows(), IsEmpty());
    EXPECT_FALSE(PluginOperations::Call("WebViewController", "ExitApp"));
}

TEST_F(PluginOperationsTest, TheNewerOfferAnswersUntilItGoes) {
    Runtime rt(WithScenes({}));
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Bridge>("first");
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Bridge>("second");
    PluginOperations::Call("WebViewController", "ExitApp");
    Destroy(second);
    rt.Frame(test::kStep);
    PluginOperations::Call("WebViewController", "ExitApp");
    EXPECT_THAT(test::Journal(), ElementsAre("second ExitApp", "first ExitApp"));

    // A row that outlives its runtime is inert.
    Connection outlives;
    {
        Runtime inner(WithScenes({}));
        Bridge& inside = GameObject::Create("Inner")->AddComponent<Bridge>("inner");
        outlives = PluginOperations::Offer("Inner", "ExitApp", inside);
        EXPECT_TRUE(outlives.connected());
    }
    EXPECT_FALSE(outlives.connected());
    outlives.Disconnect();
}

}  // namespace
}  // namespace dh
