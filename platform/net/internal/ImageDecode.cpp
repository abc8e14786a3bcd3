// PNG, JPEG and the other formats stb_image reads, to RGBA8 with row 0 at the bottom.
#include "platform/net/internal/ImageDecode.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace dh::net::internal {

namespace {
std::string Reason() {
    const char* r = stbi_failure_reason();  // per thread
    return r ? r : "unknown format";
}
}  // namespace

DecodedImage DecodeImage(std::string_view bytes, int maxSide, std::string name) {
    if (bytes.empty()) return {nullptr, "The image is empty"};
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {nullptr, "The image file is too large"};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels))
        return {nullptr, "The image cannot be decoded: " + Reason()};
    auto tooBig = [&](int iw, int ih) {
        return "The image is " + std::to_string(iw) + "x" + std::to_string(ih) + ", larger than " +
               std::to_string(maxSide) + "x" + std::to_string(maxSide);
    };
    if (w <= 0 || h <= 0) return {nullptr, "The image has no pixels"};
    if (w > maxSide || h > maxSide) return {nullptr, tooBig(w, h)};

    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!px) return {nullptr, "The image cannot be decoded: " + Reason()};
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        stbi_image_free(px);
        return {nullptr, tooBig(w, h)};
    }
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    t->rgba().resize(row * static_cast<std::size_t>(h));
    // stb_image gives the top row first; the runtime's textures start at the bottom.
    for (int y = 0; y < h; ++y)
        std::memcpy(t->rgba().data() + static_cast<std::size_t>(h - 1 - y) * row, px + static_cast<std::size_t>(y) * row,
                    row);
    stbi_image_free(px);
    return {std::move(t), {}};
}

}  // namespace dh::net::internal
