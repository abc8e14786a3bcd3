// Simulated EngineAds.
#include "platform/sdk/sim/SimEngineAds.h"

#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {

bool SimEngineAds::IsReady() const { return !gameId_.empty() && world_.InterstitialReady(Network::EngineAds); }

void SimEngineAds::Show(ResultCallback callback) {
    if (!IsReady()) {
        world_.Deliver([callback] { callback(ShowResult::Failed); });
        return;
    }
    world_.ShowFullScreen(Network::EngineAds, AdKind::Interstitial, world_.timing().interstitialSeconds, [] {},
                          [callback] { callback(ShowResult::Finished); });
}

void SimEngineAds::Show(const std::string& placementId, ResultCallback callback) {
    lastPlacement_ = placementId;
    VideoOutcome outcome = world_.Outcome();
    if (gameId_.empty() || world_.Video(Network::EngineAds) != VideoFill::Ready || outcome == VideoOutcome::Fail) {
        world_.Deliver([callback] { callback(ShowResult::Failed); });
        return;
    }
    double seconds = world_.timing().videoSeconds;
    if (outcome == VideoOutcome::Skip) seconds *= 0.5;
    if (outcome == VideoOutcome::CloseEarly) seconds *= 0.25;
    ShowResult result = outcome == VideoOutcome::Finish ? ShowResult::Finished : ShowResult::Skipped;
    world_.ShowFullScreen(Network::EngineAds, AdKind::Video, seconds, [] {},
                          [callback, result] { callback(result); });
}

}  // namespace dh::sdk::sim
