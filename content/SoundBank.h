// The game's sound clips by name with their lengths. The desktop host plays the files of the same
// names; registering them lets every host (the headless one too) run sources as the sounds would.
#pragma once

namespace dh::content {

void RegisterSounds();

}  // namespace dh::content
