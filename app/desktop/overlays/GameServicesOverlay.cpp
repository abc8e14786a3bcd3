// The game service's dialog and screens: a shade over the game and a panel in the middle.
#include "app/desktop/overlays/GameServicesOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "platform/settings/Settings.h"

namespace dh::desktop {

using Screen = sdk::sim::SimGameServices::Screen;

std::vector<AchievementRow> AchievementRows(const sdk::sim::SimGameServices& service) {
    std::vector<AchievementRow> rows;
    // The loop number makes both the settings key and the label: 3 reads
    // gameservices.achievement_3 and gives "Level 3 delivered". An id that is empty in the
    // settings shows as locked without the service being asked.
    for (int k = 1; k <= 10; ++k) {
        const std::string id = Settings::Current().Get("gameservices.achievement_" + std::to_string(k));
        rows.push_back({"Level " + std::to_string(k) + " delivered", !id.empty() && service.Unlocked(id)});
    }
    return rows;
}

std::string BestScoreLine(const sdk::sim::SimGameServices& service) {
    // Tests whether a score exists, not its value, so a best of 0 still prints as a score.
    if (const auto best = service.bestScore()) return "You   " + std::to_string(*best);
    return "No score yet: complete a level to post one.";
}

bool GameServicesOverlay::Up() const {
    return service_ && (service_->SignInWaiting() || service_->screen() != Screen::None);
}

bool GameServicesOverlay::Back() {
    if (!service_) return false;
    // The sign-in comes before the screen, the same order as in Draw, so Back acts on the panel
    // the player sees. Answering false is what the Cancel button does too.
    if (service_->SignInWaiting()) return service_->AnswerSignIn(false);
    return service_->CloseScreen();
}

namespace {
// A full-window shade, and a centred panel of `size` over it (a height of 0 fits the contents); the
// panel's window is open after this.
bool BeginPanel(const char* name, float w, float h, ImVec2 size) {
    // Begin uses up the SetNextWindow values, so the shade and the panel each need their own set.
    // The shade holds no widgets and is closed at once.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    const ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                  ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                  ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::SetNextWindowBgAlpha(0.6f);
    // NoInputs lets the mouse pass through the shade, and NoBringToFrontOnFocus keeps it from
    // rising over the panel.
    ImGui::Begin((std::string(name) + "-shade").c_str(), nullptr, bare | ImGuiWindowFlags_NoInputs);
    ImGui::End();
    // The pivot of 0.5, 0.5 puts the panel's middle, not its corner, at the window's centre, which
    // also holds when the height is fitted to the contents.
    ImGui::SetNextWindowPos(ImVec2(w / 2, h / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(size);
    ImGui::SetNextWindowFocus();
    ImGui::SetNextWindowBgAlpha(0.97f);
    // A size of 0 on an axis leaves that axis to the automatic fit, so the width given above still
    // holds while the height follows the contents.
    const ImGuiWindowFlags fit = size.y <= 0 ? ImGuiWindowFlags_AlwaysAutoResize : 0;
    return ImGui::Begin(name, nullptr,
                        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                            ImGuiWindowFlags_NoNav | fit);
}

void Title(const char* text) {
    ImGui::TextColored(ImVec4(1.0f, 0.84f, 0.25f, 1.0f), "%s", text);
    ImGui::Separator();
    ImGui::Spacing();
}
}  // namespace

void GameServicesOverlay::Draw(Runtime*, int width, int height) {
    // Up is false for a null service, which is why the two drawing methods use service_ without a
    // check of their own.
    if (!Up()) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (service_->SignInWaiting())
        DrawSignIn(w, h);
    else
        DrawScreen(w, h);
}

void GameServicesOverlay::DrawSignIn(float w, float h) {
    // 42% of the window, at least 360, but never over 90% of it: 1280 gives 537.6, while 380 gives
    // 342 because the cap is applied last.
    const ImVec2 size(std::min(w * 0.9f, std::max(360.0f, w * 0.42f)), 0);
    if (BeginPanel("##game-services-sign-in", w, h, size)) {
        if (font_) {
            ImGui::PushFont(font_);
            ImGui::SetWindowFontScale(0.5f);
        }
        Title("Game services");
        ImGui::PushTextWrapPos(size.x - 20);
        ImGui::TextUnformatted("Sign in to keep your best score on the leaderboard and collect the achievements "
                               "of the levels you deliver.");
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, h * 0.03f));
        // The 40 pixels held back leave room for the padding and the gap between the two buttons:
        // a panel of 537.6 gives 248.8 each.
        const ImVec2 button((size.x - 40) / 2, std::max(36.0f, h * 0.07f));
        // Two flags, since a frame without a click must not count as a refusal; accept alone could
        // not tell Cancel from no answer yet.
        bool answered = false, accept = false;
        if (ImGui::Button("Sign in", button)) answered = accept = true;
        ImGui::SameLine();
        if (ImGui::Button("Cancel", button)) answered = true;
        if (answered) service_->AnswerSignIn(accept);
        if (font_) ImGui::PopFont();
    }
    // End is due whatever BeginPanel returned, so it stands outside the if.
    ImGui::End();
}

void GameServicesOverlay::DrawScreen(float w, float h) {
    // Read once, before the Close button can change it. Whatever open screen is not the
    // leaderboard is drawn as the achievements.
    const bool leaderboard = service_->screen() == Screen::Leaderboard;
    // The height must stay above 0 here: the Close button is placed from size.y, which an
    // automatic fit would not provide.
    const ImVec2 size(std::min(w * 0.9f, std::max(420.0f, w * 0.5f)), std::min(h * 0.9f, std::max(320.0f, h * 0.75f)));
    if (BeginPanel("##game-services-screen", w, h, size)) {
        if (font_) {
            ImGui::PushFont(font_);
            ImGui::SetWindowFontScale(0.5f);
        }
        if (leaderboard) {
            Title("Leaderboard: best coin balance");
            ImGui::TextUnformatted(BestScoreLine(*service_).c_str());
        } else {
            Title("Achievements");
            const auto rows = AchievementRows(*service_);
            const auto unlocked = std::count_if(rows.begin(), rows.end(), [](const AchievementRow& r) { return r.unlocked; });
            ImGui::Text("%d of %d unlocked", static_cast<int>(unlocked), static_cast<int>(rows.size()));
            ImGui::Spacing();
            for (const AchievementRow& row : rows) {
                const ImVec4 colour = row.unlocked ? ImVec4(0.45f, 0.9f, 0.45f, 1) : ImVec4(0.6f, 0.6f, 0.6f, 1);
                ImGui::TextColored(colour, "%s  %s", row.unlocked ? "[x]" : "[ ]", row.name.c_str());
            }
        }
        // Sets the button against the bottom edge, whatever the contents above take up. At a
        // height of 540 the button is 64.8 high and starts at 463.2. The height expression is
        // repeated in the next line and the two must change together.
        ImGui::SetCursorPosY(size.y - std::max(40.0f, size.y * 0.12f) - 12);
        if (ImGui::Button("Close", ImVec2(size.x - 16, std::max(40.0f, size.y * 0.12f)))) service_->CloseScreen();
        if (font_) ImGui::PopFont();
    }
    ImGui::End();
}

}  // namespace dh::desktop
