// Collision and trigger events: who hears them, with what, and that handlers may destroy and
// deactivate objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestSupport.h"

namespace dh {
namespace {

using test::Listener;
using ::testing::ElementsAre;

// Checks event delivery by putting a Listener on one or both sides of a contact, running time by
// hand and comparing the lines it wrote down. Checkpoint makes the static volumes and Sled the
// floating bodies that cross them; Ground and Crate from the fixture serve the collision tests. A
// line names the object holding the other collider, so a Sled is heard as "Hull" although its body
// and Listener sit on the root. Events arrive while frames run, so a test sets up its objects
// first, steps, and then reads. Tests with a table of cases make a Runtime per row and must step
// that one.
class EventTest : public test::PhysicsTest {
  protected:
    // A static trigger volume tagged "Checkpoint", 4 m cube centred at `at`.
    static GameObject* Checkpoint(Vec3 at, std::string name = "Checkpoint") {
        GameObject* o = GameObject::Create(std::move(name));
        o->tag = "Checkpoint";
        o->transform().localPosition = at;
        auto& box = o->AddComponent<BoxCollider>();
        box.size = {4, 4, 4};
        box.isTrigger = true;
        return o;
    }

    // A floating body, like a truck: the Rigidbody on the root, its collider on a child object.
    static Rigidbody& Sled(Vec3 at) {
        GameObject* root = GameObject::Create("Sled");
        root->tag = "Player";
        root->transform().localPosition = at;
        // The collider sits below the body on purpose: a Listener on the root hears its events
        // only if they are passed from the child's collider up to the body's object.
        GameObject* hull = GameObject::Create("Hull", root);
        hull->AddComponent<BoxCollider>().size = {1, 1, 2};
        auto& rb = root->AddComponent<Rigidbody>();
        rb.mass = 100;
        // Most sleds have no ground under them. Without gravity they keep their height and speed,
        // so the time of entry follows from distance over speed alone.
        rb.useGravity = false;
        return rb;
    }
};

TEST_F(EventTest, TriggerEnterAndExitReachTheBodysObjectWithTheOthersTag) {
    GameObject* checkpoint = Checkpoint({0, 0, 10});
    auto& atCheckpoint = checkpoint->AddComponent<Listener>();
    Rigidbody& sled = Sled({0, 0, 0});
    auto& atSled = sled.gameObject().AddComponent<Listener>();
    std::vector<std::string> tags;
    // Line() carries the other object's name and not its tag, so the tags are gathered separately,
    // one for the enter and one for the exit.
    atSled.onEvent = [&](Listener&, const test::Heard& h) { tags.push_back(h.otherTag); };
    sled.SetVelocity({0, 0, 10});

    Seconds(0.6f);  // the hull's front reaches the volume at 0.7 s
    EXPECT_TRUE(atSled.heard.empty());
    Seconds(0.3f);
    EXPECT_THAT(atSled.Lines(), ElementsAre("TriggerEnter Checkpoint"));
    EXPECT_THAT(atCheckpoint.Lines(), ElementsAre("TriggerEnter Hull"))
        << "the volume hears the collider that came in";
    // The hull's rear starts at z = -1 and the volume ends at z = 12, so it is clear after 13 m,
    // at 1.3 s. The three waits end at 0.6, 0.9 and 2.4 s: before entry, inside, and well past the
    // exit.
    Seconds(1.5f);
    EXPECT_THAT(atSled.Lines(), ElementsAre("TriggerEnter Checkpoint", "TriggerExit Checkpoint"));
    EXPECT_THAT(atCheckpoint.Lines(), ElementsAre("TriggerEnter Hull", "TriggerExit Hull"));
    EXPECT_THAT(tags, ElementsAre("Checkpoint", "Checkpoint"));
    EXPECT_NEAR(sled.velocity().z, 10, 1e-4f) << "a trigger does not slow what passes through";
}

TEST_F(EventTest, ACollisionReachesBothSidesWithItsNormalAndImpactSpeed) {
    GameObject* ground = Ground();
    auto& atGround = ground->AddComponent<Listener>();
    Rigidbody& crate = Crate("Crate", {0, 5.5f, 0});  // falls 5 m before it touches
    auto& atCrate = crate.gameObject().AddComponent<Listener>();
    // A fall of 5 m takes about 1.01 s, which leaves nearly half a second at rest. A bounce or a
    // flickering contact in that time would add lines and fail the exact match below.
    Seconds(1.5f);
    ASSERT_THAT(atCrate.Lines(), ElementsAre("CollisionEnter Ground"));
    ASSERT_THAT(atGround.Lines(), ElementsAre("CollisionEnter Crate"));
    const test::Heard& c = atCrate.heard[0];
    const test::Heard& g = atGround.heard[0];
    EXPECT_EQ(g.otherTag, "Crate");
    EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "pointing at the crate";
    EXPECT_NEAR(g.normal.y, -1, 1e-3f) << "pointing at the ground";
    const float impact = std::sqrt(2 * 9.81f * 5);
    // The impact is about 9.9 m/s. Speed grows by some 0.2 m/s in each 0.02 s step, so the contact
    // may be met a little early or late; the tolerance of 0.5 allows for that.
    EXPECT_NEAR(Length(c.relativeVelocity), impact, 0.5f);
    EXPECT_NEAR(c.relativeVelocity.y, impact, 0.5f) << "the ground comes up at the crate";
    EXPECT_NEAR(g.relativeVelocity.y, -impact, 0.5f);

    // Puts the crate's underside at 4.5 m, so the contact ends without any push. Two steps are
    // enough to hear the exit and far too few to fall back and enter again.
    crate.SetPose({0, 5, 0}, Quat::Identity());
    Steps(2);
    EXPECT_THAT(atCrate.Lines(), ElementsAre("CollisionEnter Ground", "CollisionExit Ground"));
    EXPECT_THAT(atGround.Lines(), ElementsAre("CollisionEnter Crate", "CollisionExit Crate"));
}

TEST_F(EventTest, ARestingBodyStaysInsideWithoutFlickerAndEvenAsleep) {
    GameObject* ground = Ground();
    auto& atGround = ground->AddComponent<Listener>();
    // The volume spans y from -1 to 3, so the crate is inside from the start and never crosses its
    // border. It also overlaps the ground, yet neither may hear the other, as both are static.
    GameObject* zone = Checkpoint({0, 1, 0}, "Zone");
    auto& atZone = zone->AddComponent<Listener>();
    Rigidbody& crate = Crate("Crate", {0, 0.6f, 0});
    // Long enough for the crate to drop its 0.1 m, settle and fall asleep. Sleeping must not count
    // as leaving, so no exit may appear.
    Seconds(5);
    EXPECT_TRUE(crate.IsSleeping());
    EXPECT_THAT(atGround.Lines(), ElementsAre("CollisionEnter Crate"));
    EXPECT_THAT(atZone.Lines(), ElementsAre("TriggerEnter Crate"));
}

TEST_F(EventTest, ExitIsHeardWhenOneSideLeavesTheWorld) {
    enum class Leave { DeactivateObject, DisableCollider, DestroyObject, DisableBody };
    for (Leave leave :
         {Leave::DeactivateObject, Leave::DisableCollider, Leave::DestroyObject, Leave::DisableBody}) {
        SCOPED_TRACE(static_cast<int>(leave));
        // A fresh runtime for each case keeps objects of the last row out of this one. It is the
        // one made last, so the objects below belong to it, and it is stepped directly.
        Runtime local(test::PhysicsConfig());
        GameObject* zone = Checkpoint({0, 0, 0});
        auto& atZone = zone->AddComponent<Listener>();
        Rigidbody& sled = Sled({0, 0, 0});
        // The hull starts in the middle of the zone, so the enter must come from overlap alone,
        // with no movement across the border.
        local.Frame(0.02);
        local.Frame(0.02);
        ASSERT_THAT(atZone.Lines(), ElementsAre("TriggerEnter Hull"));
        switch (leave) {
            case Leave::DeactivateObject:
                sled.gameObject().SetActive(false);
                break;
            case Leave::DisableCollider:
                // Only the collider goes; the body stays enabled. The exit must therefore follow
                // the collider and not just the body or the object.
                sled.gameObject().FindChild("Hull")->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Leave::DestroyObject:
                Destroy(&sled.gameObject());
                break;
            // Without its body the hull is a static collider beside a static volume: they never meet.
            case Leave::DisableBody:
                sled.SetEnabled(false);
                break;
        }
        local.Frame(0.02);
        local.Frame(0.02);
        EXPECT_THAT(atZone.Lines(), ElementsAre("TriggerEnter Hull", "TriggerExit Hull"));
    }
}

TEST_F(EventTest, HandlersMayDestroyOrDeactivateWhatTheyHear) {
    enum class Act { DestroyOther, DestroySelf, DeactivateOther, DestroyBoth };
    struct Row {
        Act act;
        std::vector<std::string> heard;  // by both sides, in order, Stays left out
    };
    // The zone is expected to hear the enter first. Destroy lets the sled still hear its own
    // enter, while SetActive(false) works at once, so in that row the sled hears nothing. A side
    // that is gone hears no exit.
    const Row rows[] = {
        {Act::DestroyOther,
         {"zone TriggerEnter Hull", "sled TriggerEnter Checkpoint", "zone TriggerExit Hull"}},
        {Act::DestroySelf,
         {"zone TriggerEnter Hull", "sled TriggerEnter Checkpoint", "sled TriggerExit Checkpoint"}},
        {Act::DeactivateOther, {"zone TriggerEnter Hull", "zone TriggerExit Hull"}},
        // The sled goes first, so the zone, still there, hears it go.
        {Act::DestroyBoth,
         {"zone TriggerEnter Hull", "sled TriggerEnter Checkpoint", "zone TriggerExit Hull"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.act));
        Runtime local(test::PhysicsConfig());
        // Written down outside the listeners: they may be gone by the end.
        std::vector<std::string> journal;
        GameObject* zone = Checkpoint({0, 0, 3});
        Rigidbody& sled = Sled({0, 0, 0});
        GameObject* sledObject = &sled.gameObject();
        sled.SetVelocity({0, 0, 5});
        auto& atSled = sledObject->AddComponent<Listener>();
        // Stays are let through to the handler and dropped there, so the sled's Listener is also
        // running on the steps between enter and exit.
        atSled.noteStays = true;
        atSled.onEvent = [&](Listener&, const test::Heard& h) {
            if (h.what.find("Stay") == std::string::npos) journal.push_back("sled " + h.Line());
        };
        auto& atZone = zone->AddComponent<Listener>();
        atZone.onEvent = [&](Listener&, const test::Heard& h) {
            journal.push_back("zone " + h.Line());
            // The zone hears an exit as well in most rows. Acting on that too would use sledObject
            // after it was destroyed.
            if (h.what != "TriggerEnter") return;
            switch (row.act) {
                case Act::DestroyOther:
                    Destroy(sledObject);
                    break;
                case Act::DestroySelf:
                    Destroy(zone);
                    break;
                case Act::DeactivateOther:
                    sledObject->SetActive(false);
                    break;
                case Act::DestroyBoth:
                    Destroy(sledObject);
                    Destroy(zone);
                    break;
            }
        };
        // In these 0.83 s the sled moves about 4.2 m, but its rear needs 6 m to leave the zone.
        // Any exit in the journal thus comes from the handler's act and not from passing through.
        for (int i = 0; i < 50; ++i) local.Frame(1.0 / 60);
        EXPECT_EQ(journal, row.heard);
        const bool sledGone = row.act == Act::DestroyOther || row.act == Act::DestroyBoth;
        const bool zoneGone = row.act == Act::DestroySelf || row.act == Act::DestroyBoth;
        // Find does not return an inactive object, so a deactivated sled counts as not found
        // although it still exists.
        EXPECT_EQ(GameObject::Find("Sled") == nullptr, sledGone || row.act == Act::DeactivateOther);
        EXPECT_EQ(GameObject::Find("Checkpoint") == nullptr, zoneGone);
        // The sled may be read here because this row destroys only the zone; in the rows that
        // destroy the sled the reference is dead.
        if (row.act == Act::DestroySelf) {
            EXPECT_NEAR(sled.velocity().z, 5, 1e-4f) << "the sled goes on";
        }
    }
}

TEST_F(EventTest, IgnoredLayersPassThroughWithoutEvents) {
    GameObject* ground = Ground();
    auto& atGround = ground->AddComponent<Listener>();
    Rigidbody& ghost = Crate("Ghost", {0, 2, 0});
    ghost.gameObject().GetComponent<Collider>()->layer = 3;
    Rigidbody& crate = Crate("Crate", {3, 2, 0});
    Physics::IgnoreLayerCollision(0, 3);
    // Set as (0, 3) and read as (3, 0): the order of the two layers must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 0));
    Seconds(2);
    // Two seconds of free fall are about 19.6 m, so the ghost ends near y = -17.6, while a caught
    // crate rests at half its edge, 0.5.
    EXPECT_LT(ghost.transform().position().y, -5) << "it fell through";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_THAT(atGround.Lines(), ElementsAre("CollisionEnter Crate"));

    // Colliding again, the ground catches what falls next.
    Physics::IgnoreLayerCollision(0, 3, false);
    ghost.SetPose({0, 2, 0}, Quat::Identity());
    Seconds(2);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace dh
