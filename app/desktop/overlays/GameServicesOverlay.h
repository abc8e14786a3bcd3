// The simulated game service in the window: its sign-in dialog while an interactive sign-in waits for
// the player (Sign in or Cancel; the Back key cancels), and its leaderboard and achievements screens
// while they are open, showing the best score kept and the ten achievements, unlocked or not, with a
// Close button (the Back key closes them too). While either is up the game beneath hears no input.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/overlays/Overlay.h"
#include "platform/sdk/sim/SimGameServices.h"

struct ImFont;

namespace dh::desktop {

// One line of the achievements screen.
struct AchievementRow {
    std::string name;
    bool unlocked;
};

// The ten achievements in the game's order (their ids from the settings), as the screen lists them.
std::vector<AchievementRow> AchievementRows(const sdk::sim::SimGameServices& service);
// The leaderboard screen's line for the player: the best score kept, or that there is none yet.
std::string BestScoreLine(const sdk::sim::SimGameServices& service);

class GameServicesOverlay : public Overlay {
public:
    explicit GameServicesOverlay(ImFont* font) : font_(font) {}

    // The service to show (null: none).
    void Attach(sdk::sim::SimGameServices* service) { service_ = service; }

    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override { return Up(); }
    bool TakesKeys() const override { return Up(); }
    // Cancels the sign-in, or closes the screen.
    bool Back() override;

private:
    bool Up() const;
    void DrawSignIn(float w, float h);
    void DrawScreen(float w, float h);

    ImFont* font_;
    sdk::sim::SimGameServices* service_ = nullptr;
};

}  // namespace dh::desktop
