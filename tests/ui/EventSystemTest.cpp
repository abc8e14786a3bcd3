// The pages' event step, fed only through the input state as every host feeds it: a finger lands on
// the front-most element (the button above a label in it), a lift over the same button clicks it
// once, each finger is its own pointer, greyed-out buttons and gone pages hear nothing, scroll bars
// follow a finger, and shortcuts press what a click could reach.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "tests/ui/UiTestSupport.h"

namespace dh {
namespace {

using test::kStep;
using test::Put;

// Logs what the pointer hooks of its object hear, with the finger.
class Probe : public Behaviour<Probe> {
public:
    void OnPointerDown(const PointerEvent& e) override { Log("down ", gameObject().name, " ", e.pointerId); }
    void OnPointerUp(const PointerEvent& e) override { Log("up ", gameObject().name, " ", e.pointerId); }
};

// Left: 300 × 200 at (560, 540), x 410 … 710, with a caption label inside it.
// Right: 300 × 200 at (1360, 540), x 1210 … 1510.
// Pad: a plain area (no button) at the bottom centre, y 100 … 300.
// Bar: a scroll bar 1000 × 40 at the top (x 460 … 1460, y 880 … 920), handle a fifth of it.
void BuildPage() {
    GameObject* page = GameObject::Create("Page");
    Button& left = Put<Button>("Left", page, {-400, 0}, {300, 200});
    left.gameObject().AddComponent<Probe>();
    Text& caption = Put<Text>("Caption", &left.gameObject(), {0, 0}, {200, 80});
    caption.text = "GO";
    Put<Button>("Right", page, {400, 0}, {300, 200}).gameObject().AddComponent<Probe>();
    Put<Image>("Pad", page, {0, -340}, {400, 200}).gameObject().AddComponent<Probe>();
    Scrollbar& bar = Put<Scrollbar>("Bar", page, {0, 360}, {1000, 40});
    bar.size = 0.2f;
}

class EventSystemTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{{{"Menu", BuildPage}}}};
    ui::EventSystem events{rt};
    test::LogCapture log;
    std::vector<std::string> clicks;
    Connection clickWatch;

    void SetUp() override {
        ASSERT_TRUE(rt.LoadSceneNow("Menu"));
        for (const char* name : {"Left", "Right"})
            button(name).AddListener([this, name] { clicks.push_back(name); });
        clickWatch = events.clicked().Connect([this](GameObject& o) { Log("clicked ", o.name); });
        rt.Frame(kStep);
    }
    template <typename T = Button>
    static T& get(const char* name) {
        GameObject* o = GameObject::Find(name);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error(std::string("the page has no ") + name);
        return *c;
    }
    static Button& button(const char* name) { return get<Button>(name); }
    void Frame() { rt.Frame(kStep); }
    Input& in() { return rt.input(); }
};

TEST_F(EventSystemTest, ALiftOverTheButtonItWentDownOnClicksItOnce) {
    in().TouchBegin(1, {500, 540});
    Frame();
    EXPECT_TRUE(button("Left").pressed());
    EXPECT_TRUE(clicks.empty());  // the click comes with the lift
    in().TouchMove(1, {520, 560});
    Frame();
    in().TouchEnd(1);
    Frame();
    EXPECT_FALSE(button("Left").pressed());
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
    EXPECT_TRUE(log.Has("clicked Left"));  // a host hears it too
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ALabelInsideAButtonPressesTheButton) {
    get<Text>("Caption").raycastTarget = true;
    EXPECT_EQ(ui::EventSystem::PointerTarget({560, 540}), &button("Left").gameObject());
    in().TouchBegin(1, {560, 540});
    in().TouchEnd(1);  // a tap between two frames: down in one, up in the next
    Frame();
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
}

TEST_F(EventSystemTest, NoClickWhenLiftedElsewhereOnAGreyedOutButtonOrAfterThePageWent) {
    struct Case {
        const char* what;
        Vec2 lift;
        std::function<void()> before, after;
        const char* downLog;  // "" when the button must hear nothing
    };
    const Case cases[] = {
        {"lifted off the button", {960, 700}, [] {}, [] {}, "down Left 1"},
        {"greyed out", {560, 540}, [] { button("Left").interactable = false; },
         [] { button("Left").interactable = true; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        c.before();
        in().TouchBegin(1, {560, 540});
        Frame();
        in().TouchMove(1, c.lift);
        in().TouchEnd(1);
        Frame();
        c.after();
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(log.Has("down Left"), *c.downLog != 0);
        EXPECT_EQ(log.Has("up Left"), *c.downLog != 0);  // the lift reaches what went down, wherever it is
    }
    // A page that goes while a finger is on it hears nothing more, and nothing breaks.
    in().TouchBegin(1, {560, 540});
    Frame();
    Destroy(GameObject::Find("Page"));
    Frame();
    log.Clear();
    in().TouchEnd(1);
    Frame();
    EXPECT_FALSE(log.Has("up Left"));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    in().TouchBegin(1, {560, 540});
    in().TouchBegin(2, {1360, 540});
    in().TouchBegin(3, {960, 200});  // on an area with no button: it hears the finger too
    Frame();
    EXPECT_TRUE(log.Has("down Left 1"));
    EXPECT_TRUE(log.Has("down Right 2"));
    EXPECT_TRUE(log.Has("down Pad 3"));
    EXPECT_EQ(events.HeldBy(2), GameObject::Find("Right"));
    in().TouchEnd(2);
    Frame();
    EXPECT_TRUE(log.Has("up Right 2"));
    EXPECT_FALSE(log.Has("up Left"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
    EXPECT_TRUE(button("Left").pressed());
    in().TouchEnd(1);
    in().TouchEnd(3);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
    EXPECT_TRUE(log.Has("up Pad 3"));
    EXPECT_EQ(events.HeldBy(1), nullptr);
}

TEST_F(EventSystemTest, AFingerOnAScrollBarDragsItsHandle) {
    Scrollbar& bar = get<Scrollbar>("Bar");
    // The handle's centre runs from 100 px in to 100 px short of the far end (a 200 px handle).
    in().TouchBegin(1, {460 + 100, 900});
    Frame();
    EXPECT_NEAR(bar.value(), 0.0f, 0.01f);
    in().TouchMove(1, {960, 900});
    Frame();
    EXPECT_NEAR(bar.value(), 0.5f, 0.01f);
    in().TouchMove(1, {1700, 900});  // past the end: held at 1
    Frame();
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    in().TouchEnd(1);
    Frame();
    in().TouchBegin(2, {200, 200});  // another finger elsewhere moves nothing
    Frame();
    in().TouchMove(2, {600, 900});
    Frame();
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

TEST_F(EventSystemTest, AShortcutPressesItsButtonOnlyWhileItCanBePressed) {
    events.AddShortcut("c", "Right");
    in().SetKey("c", true);
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
    Frame();  // held: it went down once
    EXPECT_EQ(clicks.size(), 1u);
    in().SetKey("c", false);
    button("Right").interactable = false;
    in().SetKey("c", true);
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
    in().SetKey("x", true);  // a key of no shortcut presses nothing
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
}  // namespace dh
