// Makes a button take presses only where its picture is opaque (alpha above 0.1), so a round or
// shaped button is not pressed through the transparent corners of its rectangle; a press there
// goes to whatever lies below.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class AlphaButtonClickMask : public Behaviour<AlphaButtonClickMask> {
  public:
    Ref<Image> _image;  // the picture of this object, taken at Start

    static constexpr float kAlphaThreshold = 0.1f;  // a press needs more alpha than this

    void Start() override;
};

}  // namespace dh
