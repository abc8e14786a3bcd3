// The first-time overlay: six steps, one arrow and hint each, "OK" to go on; after the last the
// store remembers that the tutorial was seen.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Singleton.h"
#include "platform/ui/Widget.h"

namespace dh {

class TutorialScript : public Behaviour<TutorialScript> {
public:
    static inline TutorialScript* mee = nullptr;

    std::vector<Ref<GameObject>> Arrows;
    Ref<Text> _Tutorialtext;
    int count = 0;
    GameObject* PresentArrow = nullptr;

    TutorialScript() { Operation("Onbuttonclick", &TutorialScript::Onbuttonclick); }
    TutorialScript(const TutorialScript&) = default;

    void Awake() override { ClaimSingleton(mee, *this); }
    void ChangeTutorial();
    void Onbuttonclick(std::string_view btnName);
};

}  // namespace dh
