// The sign-out button.
#include "services/SignOutHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Widget.h"
#include "services/PlayServicesController.h"

namespace dh {

// Links its own object's button to the controller's SignOut. The controller is looked up at each
// press, not in Start, so it may wake later than this handler; with no button, an error is logged
// and nothing is attached.
SignOutHandler::SignOutHandler() {
    Operation("SignOutClicked", &SignOutHandler::SignOutClicked);
}

void SignOutHandler::Start() {
    if (Button* button = gameObject().GetComponent<Button>()) {
        button->AddListener([this] { SignOutClicked(); });
    } else {
        LogError("------ SignOutHandler on ", gameObject().name, ": no button to attach to");
    }
}

void SignOutHandler::SignOutClicked() {
    if (PlayServicesController::instance) PlayServicesController::instance->SignOut();
}

}  // namespace dh
