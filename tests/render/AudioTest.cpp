// Audio sources as the host will play them: play state and position running with real time and
// pitch, loops, one-shots, play-on-awake, and how loud and where a listener hears a spatial
// source, with the master volume.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"

namespace dh::test {
namespace {

constexpr double kQuarter = 0.25;

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        AudioClips::Register("horn", 1.0f);
        AudioClips::Register("engine", 2.0f);
        AudioClips::Register("gateSound", 3.0f);
    }
    ~AudioTest() override {
        for (const char* n : {"horn", "engine", "gateSound"}) AudioClips::Unregister(n);
    }
    Runtime rt{Scenes()};

    AudioSource& Source(const char* clip, bool loop = false) {
        auto& s = GameObject::Create(clip)->AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
};

TEST_F(AudioTest, AClipPlaysToItsEndInRealTimeAtItsPitch) {
    AudioSource& horn = Source("horn");
    EXPECT_FALSE(horn.isPlaying());  // added at run time: its clip came after it woke
    horn.Play();
    const auto firstPlay = horn.playId();
    EXPECT_NE(firstPlay, 0u);
    rt.Frame(kQuarter);
    EXPECT_TRUE(horn.isPlaying());
    EXPECT_NEAR(horn.time(), 0.25f, 1e-5f);
    // A paused game still hears its sounds run on.
    Time::SetTimeScale(0);
    rt.Frame(kQuarter);
    EXPECT_NEAR(horn.time(), 0.5f, 1e-5f);
    Time::SetTimeScale(1);
    Frames(rt, 2, kQuarter);
    EXPECT_FALSE(horn.isPlaying());
    EXPECT_EQ(horn.time(), 0);

    // Twice the pitch: done in half the time. Playing again restarts with a new id.
    horn.pitch = 2;
    horn.Play();
    EXPECT_NE(horn.playId(), firstPlay);
    rt.Frame(kQuarter);
    EXPECT_NEAR(horn.time(), 0.5f, 1e-5f);
    rt.Frame(kQuarter);
    EXPECT_FALSE(horn.isPlaying());

    horn.Play();
    rt.Frame(kQuarter);
    horn.Stop();
    EXPECT_FALSE(horn.isPlaying());
}

TEST_F(AudioTest, ALoopGoesRoundUntilItsLoopIsTakenAway) {
    AudioSource& engine = Source("engine", true);
    engine.Play();
    Frames(rt, 9, kQuarter);  // 2.25 s of a 2 s clip
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_NEAR(engine.time(), 0.25f, 1e-4f);
    // No longer looping: the pass under way finishes, then it stops (a creature's last cry).
    engine.loop = false;
    Frames(rt, 6, kQuarter);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_NEAR(engine.time(), 1.75f, 1e-4f);
    rt.Frame(kQuarter);
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndGoWhenDone) {
    AudioSource& truck = Source("engine", true);
    truck.Play();
    truck.PlayOneShot("horn", 0.5f);
    rt.Frame(kQuarter);
    truck.PlayOneShot("horn");
    ASSERT_EQ(truck.oneShots().size(), 2u);
    EXPECT_NE(truck.oneShots()[0].id, truck.oneShots()[1].id);
    EXPECT_EQ(truck.oneShots()[0].volumeScale, 0.5f);
    Frames(rt, 3, kQuarter);
    ASSERT_EQ(truck.oneShots().size(), 1u);
    EXPECT_NEAR(truck.oneShots()[0].time, 0.75f, 1e-5f);
    rt.Frame(kQuarter);
    EXPECT_TRUE(truck.oneShots().empty());
    EXPECT_TRUE(truck.isPlaying());
}

TEST_F(AudioTest, UnknownOrMissingClipsPlayNothingAndSayWhy) {
    ErrorCapture errors;
    AudioSource& s = Source("whistle");
    s.Play();
    s.PlayOneShot("whistle");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.oneShots().empty());
    EXPECT_TRUE(errors.Saw("'whistle' is not registered"));
    s.clip.clear();
    s.Play();
    EXPECT_TRUE(errors.Saw("has no clip"));
    AudioClips::Register("bad", 0);
    EXPECT_FALSE(AudioClips::Has("bad"));
}

TEST(AudioSource, PlaysOnAwakeWhenTheSceneStartsAndStopsWhenHidden) {
    AudioClips::Register("birds", 5.0f);
    AudioSource* ambience = nullptr;
    AudioSource* silent = nullptr;
    Runtime rt(Scenes({{"Forest", [&] {
                            auto& a = GameObject::Create("Ambience")->AddComponent<AudioSource>();
                            a.clip = "birds";
                            a.loop = true;
                            auto& b = GameObject::Create("Quiet")->AddComponent<AudioSource>();
                            b.clip = "birds";
                            b.playOnAwake = false;
                            ambience = &a;
                            silent = &b;
                        }}}));
    rt.LoadSceneNow("Forest");
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_EQ(AudioSource::All().size(), 2u);
    ambience->gameObject().SetActive(false);
    EXPECT_FALSE(ambience->isPlaying());
    EXPECT_EQ(AudioSource::All(), (std::vector<AudioSource*>{silent}));
    ambience->gameObject().SetActive(true);  // enabled again: plays from the start again
    EXPECT_TRUE(ambience->isPlaying());
    AudioClips::Unregister("birds");
}

TEST(AudioSource, RollOffBetweenMinAndMaxDistance) {
    AudioSource s;
    s.minDistance = 2;
    s.maxDistance = 20;
    struct Case {
        AudioRolloff mode;
        float distance, attenuation;
    };
    const Case cases[] = {
        {AudioRolloff::Linear, 1, 1},      {AudioRolloff::Linear, 2, 1},     {AudioRolloff::Linear, 11, 0.5f},
        {AudioRolloff::Linear, 20, 0},     {AudioRolloff::Linear, 50, 0},    {AudioRolloff::Inverse, 1, 1},
        {AudioRolloff::Inverse, 4, 0.5f},  {AudioRolloff::Inverse, 10, 0.2f}, {AudioRolloff::Inverse, 20, 0.1f},
        {AudioRolloff::Inverse, 80, 0.1f},  // held at its value at the far distance
    };
    for (const Case& c : cases) {
        s.rolloff = c.mode;
        EXPECT_NEAR(s.Attenuation(c.distance), c.attenuation, 1e-5f)
            << (c.mode == AudioRolloff::Linear ? "linear" : "inverse") << " at " << c.distance;
    }
}

TEST_F(AudioTest, TheListenerHearsASpatialSourceByDistanceDirectionAndMasterVolume) {
    GameObject* cam = GameObject::Create("Camera");
    auto& ears = cam->AddComponent<AudioListener>();
    AudioSource& gate = Source("gateSound", true);
    gate.volume = 0.5f;
    gate.spatialBlend = 1;
    gate.minDistance = 1;
    gate.maxDistance = 50;
    gate.transform().localPosition = {10, 0, 0};  // to the listener's right
    EXPECT_EQ(AudioListener::Current(), &ears);

    AudioMix m = gate.Mix(&ears);
    EXPECT_NEAR(m.volume, 0.5f * 0.1f, 1e-5f);
    EXPECT_NEAR(m.pan, 1, 1e-5f);
    // Turned round, the gate is on the left.
    cam->transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_NEAR(gate.Mix(&ears).pan, -1, 1e-4f);
    // Ahead: centred.
    cam->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(gate.Mix(&ears).pan, 0, 1e-4f);

    // Half 3D: half heard everywhere, half by distance.
    gate.spatialBlend = 0.5f;
    EXPECT_NEAR(gate.HeardVolume(&ears), 0.5f * (0.5f + 0.5f * 0.1f), 1e-5f);
    gate.spatialBlend = 0;
    gate.transform().localPosition = {400, 0, 0};
    EXPECT_NEAR(gate.HeardVolume(&ears), 0.5f, 1e-5f);

    // The game's sound switch is the master volume; mute silences one source.
    Audio::SetMasterVolume(0.5f);
    EXPECT_NEAR(gate.HeardVolume(&ears), 0.25f, 1e-5f);
    Audio::SetMasterVolume(0);
    EXPECT_EQ(gate.HeardVolume(&ears), 0);
    Audio::SetMasterVolume(1);
    gate.mute = true;
    EXPECT_EQ(gate.HeardVolume(&ears), 0);
    gate.mute = false;
    EXPECT_EQ(gate.HeardVolume(nullptr), 0);  // no ears, no sound
    ears.SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), nullptr);
}

// A gate whose opening clip switches its looping sound on, as the game's gate does: the first
// call plays the sound, the next stops it.
class GateSound : public Behaviour<GateSound> {
public:
    GateSound() { Operation("EnableSound", &GateSound::EnableSound); }
    void Start() override {
        auto& s = gameObject().AddComponent<AudioSource>();
        s.loop = true;
        s.clip = "gateSound";
        s.volume = 0.5f;
        s.spatialBlend = 1;
        source = &s;
    }
    void EnableSound() {
        const bool was = soundEnable;
        soundEnable = !soundEnable;
        if (was || source->isPlaying()) {
            source->Stop();
        } else {
            source->Play();
        }
    }
    AudioSource* source = nullptr;
    bool soundEnable = false;
};

TEST_F(AudioTest, AGateClipsEventsSwitchItsLoopingSound) {
    auto open = std::make_shared<AnimationClip>("Open");
    open->Rotation("Door", 0, Vec3{0, 0, 0}).Rotation("Door", 1, Vec3{0, 90, 0}).Event(0, "EnableSound");
    auto close = std::make_shared<AnimationClip>("Close");
    close->Rotation("Door", 0, Vec3{0, 90, 0}).Rotation("Door", 1, Vec3{0, 0, 0}).Event(1, "EnableSound");
    auto controller = std::make_shared<AnimatorController>();
    controller->Bool("open")
        .State("Closed")
        .State("Opening", open)
        .State("Closing", close)
        .Transition("Closed", "Opening", {{"open", true}})
        .Transition("Opening", "Closing", {{"open", false}});
    GameObject* gate = GameObject::Create("Gate");
    GameObject::Create("Door", gate);
    auto& animator = gate->AddComponent<Animator>();
    animator.controller = controller;
    auto& sound = gate->AddComponent<GateSound>();
    rt.Frame(kQuarter);
    ASSERT_NE(sound.source, nullptr);
    EXPECT_FALSE(sound.source->isPlaying());

    animator.SetBool("open", true);
    rt.Frame(kQuarter);
    EXPECT_TRUE(sound.source->isPlaying());
    Frames(rt, 16, kQuarter);  // a 3 s loop keeps going while the gate stands open
    EXPECT_TRUE(sound.source->isPlaying());
    animator.SetBool("open", false);
    Frames(rt, 3, kQuarter);
    EXPECT_TRUE(sound.source->isPlaying());
    rt.Frame(kQuarter);  // the closing clip ends and switches it off
    EXPECT_FALSE(sound.source->isPlaying());
}

}  // namespace
}  // namespace dh::test
