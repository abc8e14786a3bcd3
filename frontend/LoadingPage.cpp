// Loading screen.
#include "frontend/LoadingPage.h"

#include <cmath>
#include <string>

#include "state/GameEnums.h"

namespace dh {

namespace {
// The background load's progress stops at 0.9 until activation.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

LoadingPage::LoadingPage() {
    Operation("ChangeScenewithDelay", &LoadingPage::ChangeScenewithDelay);
}

void LoadingPage::Start() {
    // A paused level may have left the clock stopped, and the delay runs on game time.
    Time::SetTimeScale(1);
    if (_goProgressBar) _goProgressBar->SetFillAmount(0);
    // The load starts at once, so the bar shows it from the page's first frame; the new scene
    // still takes over only once the delay has passed.
    *_AsyncProcess = Scenes::LoadAsync(GameEnums::_SceneToLoad.get());
    if (*_AsyncProcess) (*_AsyncProcess)->allowSceneActivation = false;
    ChangeScenewithDelay(kDelay);
}

void LoadingPage::ChangeScenewithDelay(float Delay) {
    StartCoroutine(DelaySequence(Delay));
}

Routine LoadingPage::DelaySequence(float Delay) {
    co_await Wait(Delay);
    if (!*_AsyncProcess) *_AsyncProcess = Scenes::LoadAsync(GameEnums::_SceneToLoad.get());
    if (*_AsyncProcess) (*_AsyncProcess)->allowSceneActivation = true;
}

std::string LoadingPage::ProgressText(float progress) {
    // Worked in double with a hair of slack, so that a progress of 0.45 (0.4499999881 as a float)
    // reads 50 and not 49.
    const double percent = static_cast<double>(progress) / 0.9 * 100.0;
    return "Loading  " + std::to_string(static_cast<long long>(std::floor(percent + 1e-4))) + "%";
}

void LoadingPage::Update() {
    const auto& load = *_AsyncProcess;
    if (!load) return;  // no such scene: the page stays as the content left it
    const float progress = load->progress();
    if (_goProgressBar) _goProgressBar->SetFillAmount(progress / kLoadedProgress);
    if (_goLoadingText) _goLoadingText->text = ProgressText(progress);
}

}  // namespace dh
