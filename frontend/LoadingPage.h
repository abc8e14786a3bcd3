// The loading screen: loads the scene named in GameEnums::_SceneToLoad in the background from its
// first frame, showing the progress on a bar and as a percentage, and lets it take over once a
// moment has passed. The loaded scene takes over by itself; the loading screen never switches scenes.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Widget.h"

namespace dh {

class LoadingPage : public Behaviour<LoadingPage> {
  public:
    Ref<Image> _goProgressBar;
    Ref<Text> _goLoadingText;
    // The background load, once it has started.
    Transient<std::shared_ptr<AsyncLoad>> _AsyncProcess;

    static constexpr float kDelay = 2;

    LoadingPage();

    void Start() override;
    void Update() override;

    // Waits `Delay` seconds of game time, then lets the background load take over (starting it
    // if it has not started).
    void ChangeScenewithDelay(float Delay);

    // The percentage line for a load at `progress`: the load reports at most 0.9 until the new
    // scene takes over, so 0.9 reads as 100 %.
    static std::string ProgressText(float progress);

  private:
    Routine DelaySequence(float Delay);
};

}  // namespace dh
