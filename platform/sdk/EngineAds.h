// The engine vendor's ad network: placements by name, shown with a result callback that the service
// calls from its own thread.
#pragma once

#include <functional>
#include <string>

namespace dh::sdk {

enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class EngineAds {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~EngineAds() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsReady() const = 0;  // the default placement
    virtual void Show(ResultCallback callback) = 0;  // the default placement (interstitials)
    virtual void Show(const std::string& placementId, ResultCallback callback) = 0;
};

}  // namespace dh::sdk
