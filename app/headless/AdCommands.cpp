// The runner's commands for the outside world of the ads: what each
// simulated ad network has to give and how videos end, and checks of what was shown, toasted and
// opened. They set the simulation up before or after boot alike.
#include <algorithm>
#include <optional>

#include "app/headless/ScenarioRunner.h"
#include "platform/sdk/sim/SimDevice.h"

namespace dh::headless {

namespace {

using K = ArgKind;
using sdk::sim::AdKind;
using sdk::sim::Network;
using sdk::sim::VideoFill;
using sdk::sim::VideoOutcome;

// Matches against the simulation's own names for the networks, exactly and with case. Nothing is
// returned for an unknown word: the commands' checks turn that into a message, and their run
// functions dereference the result without testing it again.
std::optional<Network> NetworkNamed(const std::string& name) {
    for (Network n : {Network::AdMob, Network::IronSource, Network::EngineAds})
        if (sdk::sim::NetworkName(n) == name) return n;
    return std::nullopt;
}

// Shared by the check and the run function of a command, so both accept the same words.
std::optional<AdKind> KindNamed(const std::string& name) {
    if (name == "interstitial") return AdKind::Interstitial;
    if (name == "video") return AdKind::Video;
    return std::nullopt;
}

// The words for a video's supply. Interstitials know only two of them, ready and none, and do not
// come through here.
std::optional<VideoFill> FillNamed(const std::string& name) {
    if (name == "ready") return VideoFill::Ready;
    if (name == "none") return VideoFill::None;
    if (name == "fail-load") return VideoFill::FailLoad;
    return std::nullopt;
}

// How a simulated video ends. A word added here also belongs in the usage and message texts of
// "ads video-outcome", which list the words by hand.
std::optional<VideoOutcome> OutcomeNamed(const std::string& name) {
    if (name == "finish") return VideoOutcome::Finish;
    if (name == "skip") return VideoOutcome::Skip;
    if (name == "close-early") return VideoOutcome::CloseEarly;
    if (name == "fail") return VideoOutcome::Fail;
    return std::nullopt;
}

// Each item brings its own opening quote, with a comma before it from the second on: a and b
// become "a", "b". An empty list reads none, so that a failure message still ends in a word.
std::string Listed(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "\"" : ", \"") + i + "\"";
    return s;
}

// Passes when an entry equals the wanted text whole; a part of it is not enough. On failure
// everything seen is listed, for example: a toast "Hi"; there were "Hello", "Bye".
Outcome ExpectAmong(std::vector<std::string> seen, const std::string& wanted, const char* what) {
    if (std::find(seen.begin(), seen.end(), wanted) != seen.end()) return Outcome::ok();
    return Outcome::failed(std::string(what) + " \"" + wanted + "\"; there were " + Listed(seen));
}

}  // namespace

// Each entry gives the usage, the kinds of the arguments, a check of their values and the function
// that runs the command. A check answers with an empty string when the arguments are good and with
// the complaint otherwise; nullptr stands where there is nothing more to check.
void AddAdCommands(CommandTable& t) {
    t.Add("ads", {"ads NETWORK interstitial ready|none / ads NETWORK video ready|none|fail-load",
                  {K::Word, K::Word, K::Word},
                  [](const Args& a) -> std::string {
                      if (!NetworkNamed(a.text(0))) return "NETWORK must be admob, ironsource or engineads";
                      // The kind has to be known before the third word can be judged, since
                      // fail-load is a word for videos and not for interstitials.
                      auto kind = KindNamed(a.text(1));
                      if (!kind) return "the ad kind must be interstitial or video";
                      if (*kind == AdKind::Interstitial && a.text(2) != "ready" && a.text(2) != "none")
                          return "an interstitial is ready or none";
                      if (*kind == AdKind::Video && !FillNamed(a.text(2))) return "a video is ready, none or fail-load";
                      return {};
                  },
                  [](Runner& r, const Args& a) {
                      auto& sim = r.program().services();
                      // These dereferences rely on the check above having accepted the same words;
                      // loosening the check means handling an empty result here.
                      Network n = *NetworkNamed(a.text(0));
                      if (*KindNamed(a.text(1)) == AdKind::Interstitial) {
                          sim.SetInterstitial(n, a.text(2) == "ready");
                      } else {
                          sim.SetVideo(n, *FillNamed(a.text(2)));
                      }
                      return Outcome::ok();
                  }});
    t.Add("ads video-outcome", {"ads video-outcome finish|skip|close-early|fail", {K::Word},
                                [](const Args& a) -> std::string {
                                    return OutcomeNamed(a.text(0)) ? "" : "the outcome is finish, skip, close-early or fail";
                                },
                                [](Runner& r, const Args& a) {
                                    // One outcome for the whole simulation: unlike the supply set
                                    // by "ads", it is not given per network.
                                    r.program().services().SetVideoOutcome(*OutcomeNamed(a.text(0)));
                                    return Outcome::ok();
                                }});
    t.Add("expect shown", {"expect shown NETWORK interstitial|video", {K::Word, K::Word},
                           [](const Args& a) -> std::string {
                               if (!NetworkNamed(a.text(0))) return "NETWORK must be admob, ironsource or engineads";
                               return KindNamed(a.text(1)) ? "" : "the ad kind must be interstitial or video";
                           },
                           [](Runner& r, const Args& a) {
                               Network n = *NetworkNamed(a.text(0));
                               AdKind k = *KindNamed(a.text(1));
                               // One showing or more passes; the command does not ask for an exact
                               // number.
                               if (r.program().services().TakeShown(n, k) > 0) return Outcome::ok();
                               return Outcome::failed(a.text(0) + " to have shown an " + a.text(1) +
                                                      "; it showed none since the last check");
                           }});
    // K::Rest with rest(0) takes the text as the remainder of the line, where the URL below is a
    // single word.
    t.Add("expect toast", {"expect toast TEXT", {K::Rest}, nullptr, [](Runner& r, const Args& a) {
                               return ExpectAmong(r.program().services().device().TakeToasts(), a.rest(0), "a toast");
                           }});
    t.Add("expect opened-url", {"expect opened-url URL", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                                    return ExpectAmong(r.program().services().device().TakeOpenedUrls(), a.text(0),
                                                       "the system to be asked to open");
                                }});
}

}  // namespace dh::headless
