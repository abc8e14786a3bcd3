// The loading screen "LoadingScene": a backdrop, the game's title, a progress bar and its
// percentage line, run by LoadingPage.
#pragma once

namespace dh::content {

void BuildLoadingScene();

}  // namespace dh::content
