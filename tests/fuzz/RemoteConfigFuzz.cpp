// Fuzz target: the two remote documents, parsed and applied to a fresh ad manager, as the
// configuration reader applies what a document host sends. The input is the common configuration
// document, a NUL byte, then the menu-ad document (no NUL: the menu-ad document is empty). Whatever
// the bytes, applying them must neither crash nor misbehave under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ads/AdManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/settings/Settings.h"
#include "remoteconfig/LCMoreGames.h"
#include "remoteconfig/XMLReader.h"

namespace {

constexpr const char* kCommonAddress = "file:///dochost/ads2018/allcomman.xml";
constexpr const char* kMenuAdAddress = "file:///dochost/ads2018/Driving.xml";

dh::Runtime& World() {
    static std::unique_ptr<dh::Runtime> runtime = [] {
        dh::SetLogSink([](dh::LogLevel, std::string_view) {});
        dh::Settings settings;
        settings.Set("app.identifier", "com.dinohaul.game");
        settings.Set("docs.host", "file:///dochost/");
        dh::Settings::SetCurrent(settings);
        dh::RuntimeConfig config;
        config.scenes = {{"Fuzz", [] {}}};
        config.backgroundLoadSeconds = 0;
        config.seed = 1;
        auto rt = std::make_unique<dh::Runtime>(std::move(config));
        rt->LoadSceneNow(0);
        rt->Frame(1.0 / 60);
        return rt;
    }();
    return *runtime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dh::Runtime& rt = World();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view common = input.substr(0, cut);
    const std::string_view menuAd = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    // A fresh manager and reader each time, with the more-games panel the reader hands pictures to.
    dh::GameObject* root = dh::GameObject::Create("AdManager");
    root->AddComponent<dh::AdManager>();
    auto& reader = root->AddComponent<dh::XMLReader>();
    auto& panel = dh::GameObject::Create("LCMoreGames", root)->AddComponent<dh::LCMoreGames>();
    for (int i = 0; i < 10; ++i) panel.MGList.emplace_back(dh::GameObject::Create("MGBtn", root));
    reader.ApplyCommonDocument(common, kCommonAddress);
    reader.ApplyMenuAdDocument(menuAd, kMenuAdAddress);
    panel.Open();
    dh::Destroy(root);
    rt.Frame(1.0 / 60);
    return 0;
}
