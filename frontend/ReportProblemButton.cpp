// A device with no host that gathers reports still hears the wish; the log says it was made.
#include "frontend/ReportProblemButton.h"

#include "platform/runtime/Log.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"

namespace dh {

ReportProblemButton::ReportProblemButton() { Operation("ReportProblemClick", &ReportProblemButton::ReportProblemClick); }

void ReportProblemButton::ReportProblemClick() {
    Log("------ Report a problem");
    if (sdk::DeviceSystem* device = sdk::Services::Device()) device->ReportProblem();
}

}  // namespace dh
