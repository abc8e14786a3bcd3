// Tutorial steps.
#include "game/TutorialScript.h"

#include <array>

#include "game/GameManager.h"
#include "platform/store/PrefsStore.h"
#include "state/GameEnums.h"

namespace dh {

namespace {
// Walks the tutorial by one index, count, which picks both the hint here and the arrow in Arrows,
// until a press on the last step closes it and stores that it was seen.
constexpr std::array<const char*, 6> kHints{"Steer", "Accelerate", "Brake", "Time Left.", "Tap to pause the Game.",
                                            "Tap to change the camera View."};
}

void TutorialScript::ChangeTutorial() {
    if (count < 0 || count > 5) return;
    auto arrow = [this](int i) -> GameObject* {
        // Null past the end, so a step without an arrow still shows its hint.
        return i >= 0 && i < static_cast<int>(Arrows.size()) ? Arrows[static_cast<std::size_t>(i)].get() : nullptr;
    };
    if (count > 0)
        if (GameObject* previous = arrow(count - 1)) previous->SetActive(false);
    if (GameObject* current = arrow(count)) current->SetActive(true);
    PresentArrow = arrow(count);
    if (_Tutorialtext) _Tutorialtext->text = kHints[static_cast<std::size_t>(count)];
}

void TutorialScript::Onbuttonclick(std::string_view btnName) {
    if (btnName != "OK") return;
    // Steps run 0 to 5: a press at 4 moves on to 5, a press at 5 finishes.
    if (count > 4) {
        if (GameManager::mee) GameManager::mee->CloseTutorial();
        Prefs::SetInt(GameEnums::Tutorial, 1);
    } else {
        count = count + 1;
        ChangeTutorial();
    }
}

}  // namespace dh
