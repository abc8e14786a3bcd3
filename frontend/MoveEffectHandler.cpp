// Sliding elements.
#include "frontend/MoveEffectHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"

namespace dh {

void MoveEffectHandler::OnEnable() {
    GameObject& element = gameObject();
    if (!captured_) {
        _InitialPosition = transform().localPosition;
        captured_ = true;
    }
    // A slide cut off by hiding may still be running, so it is stopped before the rest position is
    // restored; `world` is read only after that, or the start point would be measured from where
    // the element was cut off.
    Tween::Stop(element);
    transform().localPosition = _InitialPosition;
    const Vec3 world = transform().position();
    TweenArgs args;
    switch (_moveMode) {
        case eMOVE_MODE::Up:
            args.Y(world.y + defaultValue);
            break;
        case eMOVE_MODE::Down:
            args.Y(world.y - defaultValue);
            break;
        case eMOVE_MODE::Left:
            args.X(world.x - defaultValue);
            break;
        case eMOVE_MODE::Right:
            args.X(world.x + defaultValue);
            break;
        // An unknown mode leaves the element at rest, with no slide.
        default:
            return;
    }
    Tween::MoveFrom(element, args.Time(moveTime).Delay(moveDelay).IsLocal(true).Ease(Ease::EaseInOutBack));
}

}  // namespace dh
