// The advertising layer's inspector (F4), in the manner of the mediation debuggers that ad SDKs ship:
// each value of the remote documents with where it came from (built in, or the document it was read
// from), the state of every document and picture transfer, the rotations with their next network, the
// cool-down left before the next interstitial, the six page switches, and what each network has ready.
// It reads state and changes nothing; it takes the pointer only while hovered.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/overlays/Overlay.h"

namespace dh {
class AdManager;
class XMLReader;
}

namespace dh::desktop {

// One value of the documents as the inspector lists it.
struct InspectedValue {
    std::string name;   // the field ("RateCoins")
    std::string value;  // as text ("500", "[3, 6]")
    std::string from;   // "built-in", or the document's address
};
// The values of both documents, in the order the documents give them. `reader` may be null (then
// every value reads as built in).
std::vector<InspectedValue> InspectedValues(const AdManager& am, const XMLReader* reader);
// Seconds of game clock until an interstitial is allowed (0 when it is).
double CoolDownLeft(const AdManager& am, double now);

class InspectorOverlay : public Overlay {
public:
    bool visible = false;
    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override { return visible && hovered_; }

private:
    bool hovered_ = false;
};

}  // namespace dh::desktop
