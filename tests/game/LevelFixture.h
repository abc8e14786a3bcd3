// A small play scene for the level's tests: a flat ground, a level template with start, two
// checkpoints, a finish and a fail surface, one light truck, one box of goods, and the level
// controller wired to stand-in pages. Time is driven by hand, one 1/60 s frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "game/GameManager.h"
#include "game/LevelFailScript.h"
#include "game/TruckController.h"
#include "game/TruckFollowCamera.h"
#include "game/TutorialScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Widget.h"
#include "state/GameEnums.h"

namespace dh::test {

// Builds once per process the templates for themes, levels, trucks and goods, and gives
// BuildTestPlayScene what it needs to fill a GameManager with raw pointers to their roots. The
// fixture registers that builder as the "Playarea" scene: Play stores the selection in statics,
// makes a Runtime and loads the scene, and the test then moves time with Frames or Seconds. Checks
// read the controller through gm(), the saved values through store_ and the messages through
// Count. The templates own their objects and outlive each runtime, so a scene can be dropped and
// built again cheaply.
struct LevelTemplates {
    std::vector<std::unique_ptr<Template>> themes, levels, trucks, goods;
    std::vector<std::shared_ptr<const Texture>> paints;
};

inline GameObject* Child(GameObject* parent, const char* name, const char* tag, Vec3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->tag = tag;
    o->transform().localPosition = at;
    return o;
}

// A trigger reports the truck without stopping it. At 14 by 6 by 3 around its centre, the finish
// at z = 180 reaches from 178.5 to 181.5, so a truck placed at the centre is inside at once.
inline GameObject* Volume(GameObject* parent, const char* name, const char* tag, Vec3 at) {
    GameObject* o = Child(parent, name, tag, at);
    auto& box = o->AddComponent<BoxCollider>();
    box.size = {14, 6, 3};
    box.isTrigger = true;
    box.layer = 2;
    return o;
}

inline VehicleSpec SmallTruckSpec() {
    VehicleSpec setup;
    // Wheels are pushed with the z = 1.4 pair first. Only that pair steers, while all four are
    // driven.
    for (float z : {1.4f, -1.4f})
        for (float x : {-0.9f, 0.9f}) {
            WheelSpec w;
            w.position = {x, -0.3f, z};
            w.radius = 0.4f;
            w.steer = z > 0;
            w.drive = true;
            setup.wheels.push_back(w);
        }
    return setup;
}

// Ten levels (all alike: a straight road along +z), three marked themes, one truck, one load.
inline const LevelTemplates& Templates() {
    // Initialised on the first call and kept until the process ends. The const covers the lists
    // only, not the objects behind the pointers, so a change to a template would carry over into
    // later tests.
    static const LevelTemplates t = [] {
        LevelTemplates l;
        // The themes are empty; their names alone tell a test which one was chosen.
        for (int i = 0; i < 3; ++i) {
            auto theme = std::make_unique<Template>("Theme" + std::to_string(i));
            l.themes.push_back(std::move(theme));
        }
        for (int i = 0; i < 10; ++i) {
            auto level = std::make_unique<Template>("Level" + std::to_string(i + 1));
            GameObject* root = &level->root();
            // The top of this slab is at y = 0 and it runs from z = -100 to 300, under the start,
            // both checkpoints and the finish. It is road and fail surface in one: the truck
            // drives on it, while goods that land on it are lost.
            GameObject* ground = Child(root, "FailSurface1", "Untagged", {0, -0.5f, 100});
            ground->AddComponent<BoxCollider>().size = {200, 1, 400};
            ground->AddComponent<LevelFailScript>();
            Child(root, "StartPos", "StartPos", {0, 1.0f, 0});
            Child(root, "StartCamera", "StartCamera", {0, 5, -10})->AddComponent<Camera>().depth = 2;
            Child(root, "SecondCamera", "SecondCamera", {0, 9, -20})->AddComponent<Camera>().depth = 1;
            Volume(root, "Checkpoint1", "Checkpoint", {0, 1, 60});
            Volume(root, "Checkpoint2", "Checkpoint", {0, 1, 120});
            Volume(root, "Finish", "LevelCompleteCol", {0, 1, 180});
            l.levels.push_back(std::move(level));
        }
        auto truck = std::make_unique<Template>("Truck");
        GameObject* root = &truck->root();
        // The camera test looks the truck up by this tag; the running copy is found by the name
        // "PlayerCar" instead.
        root->tag = "Player";
        auto& body = root->AddComponent<Rigidbody>();
        body.mass = 1500;
        // Puts the centre of mass at the height of the wheel positions, which makes the truck
        // harder to tip.
        body.centerOfMass = {0, -0.3f, 0};
        root->AddComponent<BoxCollider>().size = {2, 0.6f, 4};
        root->AddComponent<TruckController>().setup = SmallTruckSpec();
        // The painted mesh sits on its own child, whose tag the paint test uses to reach the
        // renderer and compare its texture.
        GameObject* paint = Child(root, "Body", "CarTexture", {0, 0.5f, 0});
        paint->AddComponent<MeshRenderer>(Share(Primitives::Box({2, 1, 4})), Material::Make("Paint", {1, 1, 1, 1}));
        Child(root, "DriverCam", "DriverCam", {0.4f, 1.2f, 0.8f});
        Child(root, "GoodsSpawnPoint", "GoodsSpawnPoint", {0, 0.9f, -1});
        l.trucks.push_back(std::move(truck));

        for (int i = 0; i < 10; ++i) {
            auto goods = std::make_unique<Template>("Crate");
            // The body is on a child and not on the template's root, so tests collect the bodies
            // with GetComponentsInChildren before they move them.
            GameObject* crate = Child(&goods->root(), "Crate", "Goods", {0, 0, 0});
            crate->AddComponent<Rigidbody>().mass = 50;
            crate->AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
            l.goods.push_back(std::move(goods));
        }
        for (int p = 0; p < 5; ++p) {
            auto tex = std::make_shared<Texture>();
            tex->name = "Paint" + std::to_string(p);
            tex->width = tex->height = 1;
            // Red steps of 50 give 0, 50, 100, 150 and 200, so the five paints differ. A p of 6
            // would give 300, too much for an unsigned char.
            tex->rgba() = {static_cast<unsigned char>(50 * p), 0, 0, 255};
            l.paints.push_back(tex);
        }
        return l;
    }();
    return t;
}

// Stand-in pages: plain objects with the texts and image the controller fills.
inline void BuildTestPlayScene() {
    const LevelTemplates& t = Templates();
    auto& gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    for (auto& x : t.themes) gm.Themes.push_back(&x->root());
    for (auto& x : t.levels) gm.Levels.push_back(&x->root());
    // All ten truck slots share one template, so the chosen truck shows in the log message and not
    // in the object.
    for (int i = 0; i < 10; ++i) gm.playerCars.push_back(&t.trucks[0]->root());
    for (auto& x : t.goods) gm.GoodsObj.push_back(&x->root());
    GameManager::Textures* sets[] = {&gm.Car1Texture, &gm.Car2Texture, &gm.Car3Texture, &gm.Car4Texture,
                                     &gm.Car5Texture, &gm.Car6Texture, &gm.Car7Texture, &gm.Car8Texture,
                                     &gm.Car9Texture, &gm.Car10Texture};
    for (auto* s : sets) *s = t.paints;
    gm.ScoreArray = {250, 500, 750};
    // 100 s for each level, which the clock shows as 01:40. Tests overwrite the entry at level -
    // 1.
    gm.LevelTime = std::vector<float>(10, 100.0f);
    auto page = [](const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    };
    gm.WatchVideoPopup = page("WatchVideoPopup");
    // Both reasons hang under the popup and are in the hierarchy only while it is. Tests therefore
    // read their own activeSelf flag.
    gm.GoodsLostReason = GameObject::Create("GoodsLostReason", gm.WatchVideoPopup.get());
    gm.TimeUpReason = GameObject::Create("TimeUpReason", gm.WatchVideoPopup.get());
    gm.LevelCompletePopup = page("LevelCompletePopup");
    gm.LevelFailPopup = page("LevelFailPopup");
    gm.PausePopup = page("PausePopup");
    gm.Cockpit = page("Cockpit");
    auto text = [](const char* name) { return &GameObject::Create(name)->AddComponent<Text>(); };
    gm.LevelsScoreText = text("LevelsScoreText");
    gm.Pause_TotalScoreText = text("Pause_TotalScoreText");
    gm.LC_TotalScoreText = text("LC_TotalScoreText");
    gm.LF_TotalScoreText = text("LF_TotalScoreText");
    gm.LC_LevelRewardsText = text("LC_LevelRewardsText");
    gm.LC_CoinsText = text("LC_CoinsText");
    gm.TimerText = text("TimerText");
    gm.Resumefillimg = &GameObject::Create("Resumefillimg")->AddComponent<Image>();
    GameObject* cam = GameObject::Create("FollowCamera");
    cam->AddComponent<TruckFollowCamera>();
    // Starts switched off, so a test can see the game turn it on when the opening cameras are
    // done.
    cam->SetActive(false);
    gm.FollowCamera = cam;
    GameObject* tutorial = GameObject::Create("TutorialObj");
    auto& ts = tutorial->AddComponent<TutorialScript>();
    // One arrow for each of the six tutorial steps, all hidden at first.
    for (int i = 0; i < 6; ++i) {
        GameObject* arrow = GameObject::Create("Arrow" + std::to_string(i), tutorial);
        arrow->SetActive(false);
        ts.Arrows.push_back(arrow);
    }
    ts._Tutorialtext = &GameObject::Create("_Tutorialtext", tutorial)->AddComponent<Text>();
    tutorial->SetActive(false);
    gm.TutorialObj = tutorial;
}

// A play scene with a store in a fresh folder and the log captured.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The selection and the mee pointers are statics that would otherwise carry over from the
        // test before.
        ResetProcessStatics();
        // The process id and the test name keep test processes running side by side out of each
        // other's folder. The folder is removed first in case an earlier run left one behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-level-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previous_ = SetLogSink([this](LogLevel, std::string_view m) { log_.emplace_back(m); });
    }
    void TearDown() override {
        // The order matters: the runtime goes while sink and store are still in place, the store
        // is unhooked from Prefs before it closes, and it closes before its folder is deleted.
        rt_.reset();
        SetLogSink(previous_);
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
        ResetProcessStatics();
    }
    // Loads the play scene for `level` (and runs no frame yet).
    void Play(int level, int truck = 0, int paint = 0) {
        // Set before the scene is loaded, because the level is chosen from these statics. Levels
        // count from 1, trucks and paints from 0.
        LevelSelectionHandler::LevelToLoad = level;
        CarSelectionHandler::carIndex = truck;
        *CarSelectionHandler::TexIndexOf(truck) = paint;
        RuntimeConfig config;
        // The other two scenes are empty: tests only check that they become active.
        config.scenes = {{"Playarea", BuildTestPlayScene}, {"LevelsSelection", [] {}}, {"LoadingScene", [] {}}};
        config.seed = 5;
        rt_ = std::make_unique<Runtime>(std::move(config));
        rt_->LoadSceneNow("Playarea");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Frame(1.0 / 60);
    }
    // The 0.5 rounds to the nearest frame, so a product that lands just under a whole number does
    // not lose one: 1.6 s is 96 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Valid only after Play, since it dereferences the current instance.
    GameManager& gm() { return *GameManager::mee; }
    // Counts lines that contain the text, not each occurrence, over all plays since log_ was last
    // cleared. A longer message counts too: "Hitted chekcpoint" is also found in "Not Hitted
    // chekcpoint".
    int Count(std::string_view text) const {
        int n = 0;
        for (auto& l : log_)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    // Null until Play. Tests reset it themselves to end a play early.
    std::unique_ptr<Runtime> rt_;
    std::vector<std::string> log_;
    LogSink previous_;
};

}  // namespace dh::test
