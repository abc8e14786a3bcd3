// Simulated EngineAds.
#include "platform/sdk/sim/SimEngineAds.h"

#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {

// Shows ads for the world to time and answers each request through its callback, which is handed
// to the world for delivery. Both kinds of show first check for a game id and for fill; without
// them no screen opens and the answer is Failed. EndRun clears the id, so Initialize must come
// again before an ad can show.
bool SimEngineAds::IsReady() const { return !gameId_.empty() && world_.InterstitialReady(Network::EngineAds); }

void SimEngineAds::Show(ResultCallback callback) {
    if (!IsReady()) {
        world_.Deliver([callback] { callback(ShowResult::Failed); });
        return;
    }
    world_.ShowFullScreen(Network::EngineAds, AdKind::Interstitial, world_.timing().interstitialSeconds,
                          VideoOutcome::Finish, [] {}, [this, callback](VideoOutcome) {
                              world_.Deliver([callback] { callback(ShowResult::Finished); });
                          });
}

void SimEngineAds::Show(const std::string& placementId, ResultCallback callback) {
    lastPlacement_ = placementId;
    VideoOutcome outcome = world_.Outcome();
    // An outcome of Fail is answered before any screen opens, so the end callback below only has
    // to tell Finish from the rest.
    if (gameId_.empty() || world_.Video(Network::EngineAds) != VideoFill::Ready || outcome == VideoOutcome::Fail) {
        world_.Deliver([callback] { callback(ShowResult::Failed); });
        return;
    }
    // A video watched to its end finishes; one skipped or closed early comes back as skipped.
    world_.ShowFullScreen(Network::EngineAds, AdKind::Video, world_.timing().videoSeconds, outcome, [] {},
                          [this, callback](VideoOutcome how) {
                              ShowResult result = how == VideoOutcome::Finish ? ShowResult::Finished : ShowResult::Skipped;
                              world_.Deliver([callback, result] { callback(result); });
                          });
}

}  // namespace dh::sdk::sim
