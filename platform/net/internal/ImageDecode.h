// Downloaded image bytes to a runtime texture, with the size checked from the header first: a small
// file that claims huge dimensions is refused before any pixel memory is taken.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Texture.h"

namespace dh::net::internal {

struct DecodedImage {
    std::shared_ptr<const Texture> texture;
    std::string error;  // empty on success
};

DecodedImage DecodeImage(std::string_view bytes, int maxSide, std::string name);

}  // namespace dh::net::internal
