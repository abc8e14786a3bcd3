// "LevelsSelection": the vehicle page with its display stand, and the level page.
#pragma once

namespace dh::content {

void BuildLevelsSelection();

}  // namespace dh::content
