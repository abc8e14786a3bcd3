// The inspector's window, at the left of the game.
#include "app/desktop/overlays/InspectorOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <sstream>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/AdPeers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/AdMobInterstitial.h"
#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/EngineAds.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/Services.h"
#include "remoteconfig/XMLReader.h"

namespace dh::desktop {

namespace {

// Joins a list for one table cell: 1 and 3 become [1, 3], strings come out in quotes, and an empty
// list gives [].
template <typename T>
std::string ListText(const std::vector<T>& list) {
    std::string s = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) s += ", ";
        // The branch is picked at compile time: the string concatenation would not compile for a
        // list of numbers.
        if constexpr (std::is_same_v<T, std::string>) s += "\"" + list[i] + "\"";
        else s += ToText(list[i]);
    }
    return s + "]";
}

const char* StateName(XMLReader::TransferState s) {
    switch (s) {
        case XMLReader::TransferState::Waiting: return "waiting";
        case XMLReader::TransferState::Done: return "done";
        case XMLReader::TransferState::Failed: return "failed";
    }
    return "?";
}

// Code 0 has a text of its own, so an empty place in a rotation can be told from a number that has
// no network here.
const char* NetworkName(int code) {
    switch (code) {
        case 1: return "IronSource";
        case 2: return "AdMob";
        case 3: return "EngineAds";
        case 0: return "(empty)";
    }
    return "(not activated)";
}

// Writes the list on one line with the entry at next in brackets and yellow. A next outside the
// list brackets nothing, but the closing text still prints it, so such an index can be seen.
void Rotation(const char* label, const std::vector<int>& list, int next) {
    ImGui::TextUnformatted(label);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Called before each item, the first included, so that the list begins on the label's own
        // line.
        ImGui::SameLine();
        const bool here = static_cast<int>(i) == next;
        const std::string item = std::string(here ? "[" : " ") + NetworkName(list[i]) + (here ? "]" : " ");
        if (here) ImGui::TextColored(ImVec4(1, 0.85f, 0.3f, 1), "%s", item.c_str());
        else ImGui::TextUnformatted(item.c_str());
    }
    ImGui::TextDisabled("  next: position %d", next);
}

const char* YesNo(bool v) { return v ? "ready" : "not ready"; }

}  // namespace

// Builds the rows in the order of the add calls, which is the order on screen. Each name is also
// the key given to OriginOf, so a name that differs from the reader's own would lose its source.
std::vector<InspectedValue> InspectedValues(const AdManager& am, const XMLReader* reader) {
    std::vector<InspectedValue> out;
    auto add = [&](const char* name, std::string value) {
        // Without a reader, or with no origin for the name, the source becomes "built-in". Draw
        // compares with that exact text to grey the cell, so change both together.
        std::string from = reader ? reader->OriginOf(name) : std::string();
        out.push_back({name, std::move(value), from.empty() ? "built-in" : std::move(from)});
    };
    add("RatingPopInLevels", ListText(am.RatingPopInLevels));
    add("SharingPopInLevels", ListText(am.SharingPopInLevels));
    add("RateCoins", ToText(am.RateCoins));
    add("ShareCoins", ToText(am.ShareCoins));
    add("RotationAdsList", ListText(am.RotationAdsList));
    add("RotationVideoAdsList", ListText(am.RotationVideoAdsList));
    add("RateDesc", am.RateDesc);
    add("ShareDesc", am.ShareDesc);
    add("LcAdDelay", ToText(am.LcAdDelay));
    add("LfAdDelay", ToText(am.LfAdDelay));
    add("PreLfAdDelay", ToText(am.PreLfAdDelay));
    add("LsAdDelay", ToText(am.LsAdDelay));
    add("UpgradeAdDelay", ToText(am.UpgradeAdDelay));
    add("AdDelay", ToText(am.AdDelay));
    add("LastAdShownTime", ToText(am.LastAdShownTime));
    add("ShareUrl", am.ShareUrl);
    add("AdInPages", ListText(am.AdInPages));
    // Without a push peer these two rows are left out, not shown empty.
    if (AdPeers::push) {
        add("OneSignalAppID", AdPeers::push->PushAppId());
        add("GoogleProjectID", AdPeers::push->PushProjectId());
    }
    add("MgImgLinkList", ListText(am.MgImgLinkList));
    add("MgLinkToList", ListText(am.MgLinkToList));
    add("MenuAdImgLink", am.MenuAdImgLink);
    add("MenuAdLinkTo", am.MenuAdLinkTo);
    add("MgLink", am.MgLink);
    add("ExitLink", am.ExitLink);
    return out;
}

// Time until the last ad's moment plus the delay, never below 0: an ad at 100 with a delay of 30
// leaves 18 at 112, and 0 at 140. The caller's now must come from the clock that LastAdShownTime
// was taken from.
double CoolDownLeft(const AdManager& am, double now) {
    return std::max(0.0, static_cast<double>(am.LastAdShownTime) + am.AdDelay - now);
}

void InspectorOverlay::Draw(Runtime* rt, int width, int height) {
    // Cleared before the early returns, so a hidden window does not keep the answer of the last
    // frame it was drawn.
    hovered_ = false;
    if (!visible) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
    // 55% of the width up to 760: 1280 gives 704, and 1920 stops at 760. The height leaves 10
    // pixels free above and below.
    ImGui::SetNextWindowSize(ImVec2(std::min(w * 0.55f, 760.0f), h - 20), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.93f);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    // ImGui wants an End for each Begin, even one that returned false, so all three ways out from
    // here call it.
    if (!ImGui::Begin("Advertising inspector (F4)", nullptr, flags)) {
        ImGui::End();
        return;
    }
    // Must be asked between Begin and End, and before the return below, so that the bare message
    // window counts as well. The flags include child windows and keep the answer true while an
    // item, such as a scrollbar, is being held.
    hovered_ = ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    // Fetched anew for the frame and not kept in the overlay, so a manager that has been replaced
    // or has gone is noticed at the next draw.
    const AdManager* am = AdManager::instance;
    if (!rt || !am) {
        ImGui::TextDisabled("No ad manager in this run.");
        ImGui::End();
        return;
    }
    // May be null even with a manager present; the transfers section and InspectedValues both
    // handle that.
    const XMLReader* reader = XMLReader::instance;
    const ImGuiTableFlags table = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_Resizable |
                                  ImGuiTableFlags_SizingStretchProp;

    if (ImGui::CollapsingHeader("Transfers", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The null test has to come before Transfers is called. BeginTable stands last in the
        // chain so that EndTable runs only when it returned true.
        if (!reader) {
            ImGui::TextDisabled("No configuration reader in this run.");
        } else if (reader->Transfers().empty()) {
            ImGui::TextDisabled("None asked for (no network at start, or not yet).");
        } else if (ImGui::BeginTable("transfers", 4, table)) {
            ImGui::TableSetupColumn("What");
            ImGui::TableSetupColumn("Address");
            ImGui::TableSetupColumn("State");
            ImGui::TableSetupColumn("Outcome");
            ImGui::TableHeadersRow();
            for (const XMLReader::Transfer& t : reader->Transfers()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(t.what.c_str());
                ImGui::TableNextColumn();
                // Text from outside goes through "%s", because a percent sign in an address would
                // otherwise be read as a format.
                ImGui::TextWrapped("%s", t.address.c_str());
                ImGui::TableNextColumn();
                // Red for failed, green for done, and yellow for whatever is left, which is the
                // waiting state.
                const ImVec4 color = t.state == XMLReader::TransferState::Failed ? ImVec4(1, 0.45f, 0.4f, 1)
                                     : t.state == XMLReader::TransferState::Done ? ImVec4(0.5f, 0.9f, 0.5f, 1)
                                                                                  : ImVec4(1, 0.85f, 0.3f, 1);
                ImGui::TextColored(color, "%s", StateName(t.state));
                ImGui::TableNextColumn();
                // One column serves both results: an error text, when there is one, takes the
                // place of the outcome.
                ImGui::TextWrapped("%s", t.error.empty() ? t.outcome.c_str() : t.error.c_str());
            }
            ImGui::EndTable();
        }
    }

    // The && keeps BeginTable from being called under a closed header, so the EndTable inside the
    // block always has its partner.
    if (ImGui::CollapsingHeader("Values of the documents", ImGuiTreeNodeFlags_DefaultOpen) &&
        ImGui::BeginTable("values", 3, table)) {
        ImGui::TableSetupColumn("Field");
        ImGui::TableSetupColumn("Value");
        ImGui::TableSetupColumn("From");
        ImGui::TableHeadersRow();
        // The rows are built again for each frame the section is open, so a value changed by a
        // newly arrived document shows at once.
        for (const InspectedValue& v : InspectedValues(*am, reader)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(v.name.c_str());
            ImGui::TableNextColumn();
            ImGui::TextWrapped("%s", v.value.c_str());
            ImGui::TableNextColumn();
            if (v.from == "built-in") ImGui::TextDisabled("built-in");
            else ImGui::TextWrapped("%s", v.from.c_str());
        }
        ImGui::EndTable();
    }

    if (ImGui::CollapsingHeader("Rotations and cool-down", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The manager's own indices are passed unchanged, so the brackets mark the position it
        // holds now.
        Rotation("Interstitials:", am->RotationAdsList, am->AdIndexAtRAdsList);
        Rotation("Rewarded videos:", am->RotationVideoAdsList, am->AdIndexAtVideoRAdsList);
        // Looks at the delay alone; whether a network has an ad ready is shown in the table
        // further down.
        const double left = CoolDownLeft(*am, rt->clock().time);
        if (left > 0) ImGui::Text("Next interstitial allowed in %.1f s of game clock", left);
        else ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.5f, 1), "An interstitial is allowed now");
    }

    if (ImGui::CollapsingHeader("Page switches (AdInPages)", ImGuiTreeNodeFlags_DefaultOpen)) {
        // Order is meaning here: the label at index i belongs to AdInPages[i], and the loop's
        // bound of 6 must match the number of labels.
        static const char* const kSlots[] = {"menu advertisement", "level selection", "vehicle selection",
                                             "level complete",     "pre-fail page",   "level fail"};
        // The boxes are for display. They are disabled, and Checkbox gets the address of a local
        // copy, so nothing is written back to the manager.
        ImGui::BeginDisabled();
        for (int slot = 0; slot < 6; ++slot) {
            // A switch is on when its place holds its own number counted from 1. With 1, 0, 3 the
            // first and third are ticked, the second is not, and the places past the end of the
            // list are off. The bounds test must come first.
            bool on = slot < static_cast<int>(am->AdInPages.size()) && am->AdInPages[static_cast<std::size_t>(slot)] == slot + 1;
            ImGui::Checkbox(kSlots[slot], &on);
            // Three boxes to a row: after slots 0 and 1 the next box goes to x = 220 and 440, and
            // after slot 2 the line breaks.
            if (slot % 3 != 2) ImGui::SameLine(static_cast<float>((slot % 3 + 1) * 220));
        }
        ImGui::EndDisabled();
    }

    if (ImGui::CollapsingHeader("Networks", ImGuiTreeNodeFlags_DefaultOpen) && ImGui::BeginTable("networks", 3, table)) {
        ImGui::TableSetupColumn("Network");
        ImGui::TableSetupColumn("Interstitial");
        ImGui::TableSetupColumn("Rewarded video");
        ImGui::TableHeadersRow();
        // Can be null, so each use below tests it before touching a member.
        const AdController* ads = AdController::instance;
        // Takes strings because the EngineAds cell is joined from two parts, while the other cells
        // pass plain literals that convert.
        auto row = [](const char* name, const std::string& interstitial, const std::string& video) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(name);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(interstitial.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(video.c_str());
        };
        const sdk::IronSource* iron = sdk::Services::Ironsource();
        // A null service reads "no SDK", which keeps an absent network apart from one that is
        // there but has nothing loaded.
        row("IronSource", iron ? YesNo(iron->IsInterstitialReady()) : "no SDK",
            iron ? YesNo(iron->IsRewardedVideoAvailable()) : "no SDK");
        // The AdMob objects hang on the controller, so a missing controller reads the same as a
        // missing object: "not requested" for the interstitial, "no SDK" for the video.
        row("AdMob", ads && ads->AdmobInterstitial ? YesNo(ads->AdmobInterstitial->IsLoaded()) : "not requested",
            ads && ads->AdmobRewardBasedVideo ? YesNo(ads->AdmobRewardBasedVideo->IsLoaded()) : "no SDK");
        const sdk::EngineAds* engine = sdk::Services::Engineads();
        // Readiness comes from the SDK and the enabled flag from the controller, so the cell can
        // say "ready, not enabled". The video cell looks at its flag alone.
        row("EngineAds",
            engine ? std::string(YesNo(engine->IsReady())) + (ads && ads->IsEnableEngineAdsInterstital ? ", enabled" : ", not enabled")
                   : "no SDK",
            ads && ads->IsEnableEngineAdsReward ? "enabled (asked when shown)" : "not enabled");
        ImGui::EndTable();
    }
    ImGui::End();
}

}  // namespace dh::desktop
