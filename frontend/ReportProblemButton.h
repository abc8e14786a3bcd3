// The settings page's "Report a problem": hands the player's wish to the device, whose host gathers
// what shows the problem (the desktop: the session's recording and its log) and says where.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class ReportProblemButton : public Behaviour<ReportProblemButton> {
public:
    ReportProblemButton();
    void ReportProblemClick();
};

}  // namespace dh
