// Program start and end: the order matters. The store opens first and closes last; the statics of
// a run are reset when the runtime has gone, so the next run starts as a new process would.
#include "app/Program.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/DataFolderLock.h"
#include "app/SettingKeys.h"
#include "content/SceneList.h"
#include "content/Shortcuts.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PluginOperations.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/sdk/sim/SimWebView.h"
#include "remoteconfig/WebViewController.h"

namespace dh {
namespace {
// The store's writes during one step of the game (a frame, a boot, the end of a run) share one
// transaction, committed when the step ends: on disk before the next step begins.
class StoreBatch {
public:
    StoreBatch(PrefsStore& store, const ProgramOptions& options) : store_(options.storeBatches ? &store : nullptr) {
        if (store_) store_->BeginBatch();
    }
    ~StoreBatch() {
        if (store_) store_->CommitBatch();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    PrefsStore* store_;
};
}  // namespace

namespace {

// "file:///opt/dinohaul/dochost/" for a folder, every byte outside the unreserved ones escaped.
std::string FolderAddress(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) absolute = folder;
    std::string out = "file://";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : absolute.lexically_normal().generic_string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (out.back() != '/') out += '/';
    return out;
}

}  // namespace

std::filesystem::path Program::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "dinohaul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dinohaul";
    return std::filesystem::current_path() / "dinohaul-data";
}

Program::Program(ProgramOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
    if (!options_.scenes) options_.scenes = [] { return content::BuildSceneList(); };
    ApplySettings();
    for (const std::string& warning : options_.settings.warnings()) Log("Settings: warning: ", warning);
    OpenStore();
    sdk::sim::SimTiming timing;
    timing.loadSeconds = Settings::Current().GetSeconds(settings::kSimLoadSeconds);
    timing.interstitialSeconds = Settings::Current().GetSeconds(settings::kSimInterstitialSeconds);
    timing.videoSeconds = Settings::Current().GetSeconds(settings::kSimVideoSeconds);
    services_ = std::make_unique<sdk::sim::SimServices>(timing);
    services_->SetDataFolder(options_.dataDir);
    sdk::Services::Install(services_->AsServices());
    // The plug-in's glue: its reports reach the game on the main thread, by operation name, at the
    // object name the game offers them under.
    services_->webView().SetReporter([this](const std::string& operation, const std::string& argument) {
        if (!runtime_) return;
        runtime_->mainThread().Post([operation, argument] {
            PluginOperations::Call(WebViewController::ReceiverName(), operation, argument);
        });
    });
}

void Program::ApplySettings() {
    Settings settings = options_.settings;
    if (!docHostOverride_.empty()) {
        settings.Set("docs.host", docHostOverride_);
        settings.Set("docs.common_url", "");
    } else if (settings.Get("docs.host").empty() && !options_.docHost.empty()) {
        settings.Set("docs.host", FolderAddress(options_.docHost));
    }
    Settings::SetCurrent(std::move(settings));
}

void Program::SetNetOffline(bool offline) {
    netOffline_ = offline;
    if (http_) http_->SetOffline(offline);
}

void Program::SetDocumentHost(std::string baseAddress) {
    docHostOverride_ = std::move(baseAddress);
    ApplySettings();
}

Program::~Program() {
    Shutdown();
    sdk::Services::Install({});
    Prefs::SetCurrent(nullptr);
}

void Program::OpenStore() {
    if (store_) {
        unsavedBefore_ += store_->unsavedWrites();
        if (store_->unsavedWrites() > 0) unsavedReasonBefore_ = store_->problem();
    }
    Prefs::SetCurrent(nullptr);
    store_.reset();
    store_ = PrefsStore::Open(options_.dataDir / "prefs.db");
    store_->SetWriteWatch(storeWatch_);
    Prefs::SetCurrent(store_.get());
}

std::vector<std::filesystem::path> Program::SavedGameFiles(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
        if (entry.is_regular_file(ec) && entry.path().filename() != DataFolderLock::kFileName)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool Program::TakeDataFrom(const std::filesystem::path& folder, std::string& error) {
    namespace fs = std::filesystem;
    if (running()) {
        error = "the game runs already; a saved game is taken before boot";
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = std::string("'").append(folder.string()).append("' is not a folder");
        return false;
    }
    // The store goes first, and with it what it left next to its file (a log a new file must not meet).
    unsavedBefore_ += store_->unsavedWrites();
    if (store_->unsavedWrites() > 0) unsavedReasonBefore_ = store_->problem();
    Prefs::SetCurrent(nullptr);
    store_.reset();
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) fs::remove(options_.dataDir / name, ec);
    bool ok = true;
    for (const fs::path& file : SavedGameFiles(folder)) {
        fs::copy_file(file, options_.dataDir / file.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + file.string() + ": " + ec.message();
            ok = false;
            break;
        }
    }
    OpenStore();
    services_->SetDataFolder(options_.dataDir);
    return ok;
}

void Program::SetStoreWatch(PrefsStore::WriteWatch watch) {
    storeWatch_ = std::move(watch);
    store_->SetWriteWatch(storeWatch_);
}

long Program::UnsavedWrites() const { return unsavedBefore_ + store_->unsavedWrites(); }

std::string Program::UnsavedReason() const {
    return store_->unsavedWrites() > 0 ? store_->problem() : unsavedReasonBefore_;
}

void Program::StartRuntime() {
    Shutdown();
    RuntimeConfig config;
    config.scenes = options_.scenes();
    config.seed = options_.seed;
    config.backgroundLoadSeconds = options_.backgroundLoadSeconds;
    config.drawn = options_.drawn;
    runtime_ = std::make_unique<Runtime>(std::move(config));
    net::HttpOptions http;
    http.localFolder = options_.docHost;
    http_ = std::make_unique<net::HttpClient>(runtime_->mainThread(), std::move(http));
    http_->SetOffline(netOffline_);
    net::HttpClient::SetCurrent(http_.get());
    events_ = std::make_unique<ui::EventSystem>(*runtime_);
    for (const content::Shortcut& s : content::KeyShortcuts()) events_->AddShortcut(s.key, s.button);
    forwardClicks_ = events_->clicked().Connect([this](GameObject& o) { clicked_.Emit(o); });
    runtime_->fullScreen = fullScreen_;  // the display stays as the last run left it
}

void Program::Boot() {
    StoreBatch batch(*store_, options_);
    StartRuntime();
    runtime_->LoadSceneNow(0);
}

bool Program::BootInto(std::string_view scene) {
    StoreBatch batch(*store_, options_);
    StartRuntime();
    if (runtime_->SceneIndex(scene) < 0) {
        LogError("Scene '", scene, "' is not in the scene list");
        Shutdown();
        return false;
    }
    return runtime_->LoadSceneNow(scene);
}

void Program::Shutdown() {
    if (!runtime_) return;
    StoreBatch batch(*store_, options_);
    // The client first: it posts to the runtime's queue, and no answer may reach a world that went.
    net::HttpClient::SetCurrent(nullptr);
    http_.reset();
    fullScreen_ = runtime_->fullScreen;
    forwardClicks_ = {};
    events_.reset();
    runtime_.reset();
    services_->EndRun();
    ResetProcessStatics();
}

void Program::Restart() {
    Shutdown();
    OpenStore();  // a new process reads the store afresh from its file
    ApplySettings();
    Boot();
}

void Program::Frame(double realDeltaSeconds) {
    if (!runtime_) return;
    // A request the transfer worker answers without the network (a bundled document, a refusal,
    // the offline switch) lands in the frame after it was made, on every run and in every host,
    // however busy the machine: a session plays the same frames when it is replayed.
    if (http_ && http_->Settling() > 0) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http_->Settling() > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    services_->Tick(realDeltaSeconds);
    services_->Flush();  // their events are in the queue before the frame looks at it
    if (services_->FullScreenUp()) {
        StoreBatch batch(*store_, options_);
        runtime_->mainThread().Drain();
        return;
    }
    StoreBatch batch(*store_, options_);
    runtime_->Frame(realDeltaSeconds);
}

}  // namespace dh
