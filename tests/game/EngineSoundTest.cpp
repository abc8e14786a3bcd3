// The engine's sound as the host receives it: the truck's audio source, its pitch from the engine
// speed, its loudness from the throttle and the listener's distance, and silence while paused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/EngineSound.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace dh::test {
namespace {

TEST(EngineSound, PitchFollowsTheEngineSpeedFromIdleUpAndStaysInItsRange) {
    struct Case {
        float rpm, idle, max, pitch;
    };
    const Case cases[] = {
        {800, 800, 3200, 1},                             // the clip is an idling engine
        {3200, 800, 3200, std::pow(4.0f, 0.75f)},        // gentler than the engine speed above idle
        {9000, 800, 3200, std::pow(4.0f, 0.75f)},        // no higher than at the engine's limit
        {0, 800, 3200, std::pow(0.5f, 0.75f)},           // a stalled engine: half idle, not silence
        {1400, 0, 0, std::pow(2.0f, 0.75f)},             // no idle given: 700
        {5600, 700, 500, std::pow(4.0f, 0.75f)},         // a limit under idle: four times idle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EngineSound::PitchFor(c.rpm, c.idle, c.max), c.pitch, 1e-5f) << c.rpm << " rpm";
    EXPECT_NEAR(EngineSound::VolumeFor(0, 5), 0.35f, 1e-6f);
    EXPECT_NEAR(EngineSound::VolumeFor(-1, 5), 0.6f, 1e-6f);  // reversing is as loud
    EXPECT_NEAR(EngineSound::VolumeFor(1, 24), 0.3f, 1e-6f);  // half as loud at twice 12 m
}

// A small truck on a slab, an engine sound on it and a listener beside the road.
struct Drive {
    RuntimeConfig Config() {
        RuntimeConfig c;
        c.seed = 3;
        return c;
    }
    Runtime rt{Config()};
    VehicleController* truck = nullptr;
    EngineSound* engine = nullptr;
    GameObject* ears = nullptr;

    Drive() {
        AudioClips::Register("Engine", 2.0f);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>().size = {400, 1, 400};
        GameObject* root = GameObject::Create("Truck");
        root->transform().localPosition = {0, 0.9f, 0};
        root->AddComponent<BoxCollider>().size = {2, 0.6f, 4};
        root->AddComponent<Rigidbody>().mass = 1500;
        truck = &root->AddComponent<VehicleController>();
        for (float z : {1.4f, -1.4f})
            for (float x : {-0.9f, 0.9f}) {
                WheelSpec w;
                w.position = {x, -0.3f, z};
                w.radius = 0.4f;
                w.steer = z > 0;
                w.drive = true;
                truck->setup.wheels.push_back(w);
            }
        engine = &root->AddComponent<EngineSound>();
        ears = GameObject::Create("Ears");
        ears->transform().localPosition = {3, 1, 0};
        ears->AddComponent<AudioListener>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
    }
};

TEST(EngineSound, TheTrucksSourcePlaysTheEngineAsItDrives) {
    Drive d;
    d.Frames(2);
    AudioSource* s = d.engine->source();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "Engine");
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSource::All(), (std::vector<AudioSource*>{s}));

    // Full throttle for two seconds: the engine revs, the pitch and the loudness follow it.
    d.truck->SetInputs(1, 0, 0);
    d.Frames(120);
    const EngineSpec& e = d.truck->setup.engine;
    ASSERT_GT(d.truck->rpm(), e.idleRpm) << "the truck did not get going";
    EXPECT_NEAR(s->pitch, EngineSound::PitchFor(d.truck->rpm(), e.idleRpm, e.maxRpm), 1e-5f);
    EXPECT_GT(s->pitch, 1);
    const float distance = Distance(d.ears->transform().position(), d.truck->transform().position());
    EXPECT_NEAR(s->volume, EngineSound::VolumeFor(1, distance), 1e-5f);
    EXPECT_GT(distance, 12) << "the truck should have driven past 12 m, where it grows quieter";
    EXPECT_LT(s->volume, 0.6f);
    // What the host hears: the master volume on top, the same in both ears.
    Audio::SetMasterVolume(0.5f);
    const AudioMix mix = s->Mix(AudioListener::Current());
    EXPECT_NEAR(mix.volume, s->volume * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(mix.pan, 0);
    const std::uint64_t play = s->playId();

    // When the listener goes, the one that takes over is heard from.
    d.ears->SetActive(false);
    GameObject* high = GameObject::Create("High camera");
    high->transform().localPosition = d.truck->transform().position() + Vec3{0, 48, 0};
    high->AddComponent<AudioListener>();
    d.Frames(1);
    const float up = Distance(high->transform().position(), d.truck->transform().position());
    EXPECT_NEAR(s->volume, EngineSound::VolumeFor(d.truck->throttle(), up), 1e-5f);
    EXPECT_LT(s->volume, 0.2f);

    // Paused: silent; going on again starts the clip afresh.
    d.rt.clock().timeScale = 0;
    d.Frames(1);
    EXPECT_FALSE(s->isPlaying());
    d.rt.clock().timeScale = 1;
    d.Frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NE(s->playId(), play);

    // Silent while the controller is off, or while the sound itself is.
    d.truck->SetEnabled(false);
    d.Frames(1);
    EXPECT_FALSE(s->isPlaying());
    d.truck->SetEnabled(true);
    d.Frames(1);
    EXPECT_TRUE(s->isPlaying());
    d.engine->SetEnabled(false);
    d.Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace dh::test
