// Templates and Instantiate: the clone of a tree with its components and fields, references into
// the tree pointed at the clones, and hooks only for the clone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Ref.h"
#include "tests/runtime/RuntimeTestSupport.h"

namespace dh {
namespace {

using test::Journal;
using test::JournalSince;
using test::kStep;
using test::LogCapture;
using test::Note;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TemplateTest : public test::RuntimeTest {};

// A component with the kinds of fields a truck template carries.
class Truck : public Behaviour<Truck> {
  public:
    int speed = 0;
    std::string paint;
    Ref<GameObject> wheel;  // into the tree
    Ref<Probe> body;        // a component in the tree
    Ref<Truck> self;        // this very component
    Ref<GameObject> road;   // outside the tree: stays
    std::vector<Ref<GameObject>> parts;
    Transient<int> crashes;  // live state: a clone starts from zero
    Vec3 seenInAwake{-1, -1, -1};

    void Awake() override {
        seenInAwake = transform().position();
        Note("Truck.Awake");
    }
    void Update() override { Note("Truck.Update"); }
};

struct TruckTemplate {
    Template t{"Truck"};
    GameObject* body = GameObject::Create("Body", &t.root());
    GameObject* wheel = GameObject::Create("Wheel", body);
    GameObject* lights = GameObject::Create("Lights", body);
    Truck& truck = t.root().AddComponent<Truck>();
    Probe& bodyProbe = body->AddComponent<Probe>("Body");
    Probe& lightsProbe = lights->AddComponent<Probe>("Lights");

    explicit TruckTemplate(GameObject* road) {
        t.root().tag = "Player";
        body->transform().localPosition = {0, 1, 0};
        lights->SetActive(false);
        truck.speed = 7;
        truck.paint = "red";
        truck.wheel = wheel;
        truck.body = &bodyProbe;
        truck.self = &truck;
        truck.road = road;
        truck.parts = {body, wheel, road};
        *truck.crashes = 5;
        bodyProbe.notePasses = false;
    }
};

TEST_F(TemplateTest, AnInstanceIsADeepCopyWithReferencesIntoItself) {
    Runtime rt(RuntimeConfig{});
    GameObject* road = GameObject::Create("Road");
    TruckTemplate tt(road);
    GameObject* parent = GameObject::Create("Garage");
    parent->transform().localPosition = {10, 0, 0};

    GameObject* clone = Instantiate(tt.t.root(), Vec3{1, 2, 3}, Quat{}, parent);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Truck(Clone)");
    EXPECT_EQ(clone->tag, "Player");
    EXPECT_EQ(clone->parent(), parent);
    EXPECT_EQ(clone->transform().position(), (Vec3{1, 2, 3}));
    GameObject* body = clone->FindChild("Body");
    GameObject* wheel = clone->FindChild("Body/Wheel");
    GameObject* lights = clone->FindChild("Body/Lights");
    ASSERT_TRUE(body && wheel && lights);
    EXPECT_NE(body, tt.body);
    EXPECT_EQ(body->transform().localPosition, (Vec3{0, 1, 0}));
    EXPECT_FALSE(lights->activeSelf());

    Truck* truck = clone->GetComponent<Truck>();
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck, &tt.truck);
    EXPECT_EQ(truck->speed, 7);
    EXPECT_EQ(truck->paint, "red");
    EXPECT_EQ(truck->wheel.get(), wheel);
    EXPECT_EQ(truck->body.get(), body->GetComponent<Probe>());
    EXPECT_EQ(truck->self.get(), truck);
    EXPECT_EQ(truck->road.get(), road);
    EXPECT_THAT(truck->parts, ElementsAre(body, wheel, road));
    EXPECT_EQ(*truck->crashes, 0);
    EXPECT_EQ(truck->seenInAwake, (Vec3{1, 2, 3}));  // placed before it woke

    // The template is untouched by its clone.
    EXPECT_EQ(tt.truck.wheel.get(), tt.wheel);
    EXPECT_EQ(tt.truck.self.get(), &tt.truck);
    EXPECT_EQ(*tt.truck.crashes, 5);
    EXPECT_EQ(tt.t.root().sceneName(), "");

    // A second clone is a tree of its own.
    GameObject* second = Instantiate(tt.t.root());
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(second->GetComponent<Truck>()->wheel.get(), second->FindChild("Body/Wheel"));
    EXPECT_NE(second->FindChild("Body/Wheel"), wheel);
}

TEST_F(TemplateTest, TheCloneWakesAndTheTemplateNeverGetsHooks) {
    LogCapture logs;
    Runtime rt(RuntimeConfig{});
    TruckTemplate tt(nullptr);
    tt.lightsProbe.SetEnabled(false);
    tt.lightsProbe.SetEnabled(true);
    tt.lights->SetActive(true);
    tt.lights->SetActive(false);
    Destroy(&tt.t.root());
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(logs.Errors().size(), 1u);  // the Destroy, which a template refuses
    EXPECT_EQ(GameObject::Find("Truck"), nullptr);
    EXPECT_EQ(GameObject::Find("Body"), nullptr);

    GameObject* clone = Instantiate(tt.t.root());
    EXPECT_THAT(JournalSince("Truck.Awake"), ElementsAre("Truck.Awake", "Body.Awake", "Body.OnEnable"));
    EXPECT_EQ(GameObject::Find("Truck(Clone)"), clone);
    Journal().clear();
    rt.Frame(kStep);
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), ElementsAre("Body.Start", "Truck.Update", "Truck.Update"));
    EXPECT_EQ(tt.bodyProbe.updates, 0);
    EXPECT_EQ(clone->FindChild("Body")->GetComponent<Probe>()->updates, 2);

    // The inactive part wakes when the instance switches it on.
    Journal().clear();
    clone->FindChild("Body/Lights")->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Lights.Awake", "Lights.OnEnable"));
}

// A template made on demand: nothing is made until it is cloned or its root is asked for, then once,
// and the first clone is already whole.
TEST_F(TemplateTest, ADeferredTemplateIsMadeOnceWhenFirstClonedOrLookedAt) {
    Runtime rt(RuntimeConfig{});
    int made = 0;
    auto build = [&made](GameObject& root) {
        ++made;
        root.tag = "Player";
        GameObject* body = GameObject::Create("Body", &root);
        GameObject::Create("Wheel", body);
        root.AddComponent<Truck>().wheel = body->FindChild("Wheel");
    };
    Template cloned("Cloned", build), looked("Looked", build);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(cloned.cloneSource().children().empty());

    GameObject* a = Instantiate(cloned.cloneSource());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(a->CompareTag("Player"));
    ASSERT_NE(a->FindChild("Body/Wheel"), nullptr);
    EXPECT_EQ(a->GetComponent<Truck>()->wheel.get(), a->FindChild("Body/Wheel"));
    Instantiate(cloned.cloneSource());
    EXPECT_EQ(cloned.root().children().size(), 1u);
    EXPECT_EQ(made, 1);

    EXPECT_NE(looked.root().FindChild("Body"), nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(TemplateTest, ALiveObjectClonesWithItsFieldsButNotItsLifecycle) {
    Runtime rt(RuntimeConfig{});
    GameObject* original = GameObject::Create("Crate");
    Probe& p = original->AddComponent<Probe>("Crate");
    p.notePasses = false;
    GameObject* inner = GameObject::Create("Inner", original);
    Truck& t = original->AddComponent<Truck>();
    t.wheel = inner;
    t.speed = 3;
    rt.Frame(kStep);
    original->transform().localPosition = {4, 0, 0};
    Destroy(inner);  // a part on its way out is not copied

    Journal().clear();
    GameObject* clone = Instantiate(*original);
    EXPECT_THAT(Journal(), ElementsAre("Crate.Awake", "Crate.OnEnable", "Truck.Awake"));
    EXPECT_EQ(clone->transform().localPosition, (Vec3{4, 0, 0}));
    EXPECT_EQ(clone->FindChild("Inner"), nullptr);
    EXPECT_EQ(clone->GetComponent<Truck>()->wheel.get(), inner);  // not cloned, so not remapped
    EXPECT_EQ(clone->GetComponent<Truck>()->speed, 3);
    Journal().clear();
    rt.Frame(kStep);
    EXPECT_THAT(Journal(), ElementsAre("Crate.Start", "Truck.Update", "Truck.Update"));
}

}  // namespace
}  // namespace dh
