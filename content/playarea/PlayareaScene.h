// The play scene "Playarea": the level controller with its templates and tables, the follow camera
// and the pages.
#pragma once

namespace dh::content {

void BuildPlayarea();

}  // namespace dh::content
