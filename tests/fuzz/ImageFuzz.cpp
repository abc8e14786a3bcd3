// Fuzz target: downloaded image bytes, decoded with the client's limits (here 64 pixels a side, so
// that big pictures are refused from their header). Whatever the bytes, decoding must neither crash
// nor misbehave; a picture it keeps is within the limit, with a pixel for every place, and one it
// refuses says why.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/internal/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kSide = 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto decoded = dh::net::internal::DecodeImage(bytes, kSide, "fuzz.png");
    if (!decoded.texture) {
        if (decoded.error.empty()) __builtin_trap();
        return 0;
    }
    const dh::Texture& t = *decoded.texture;
    if (t.width < 1 || t.height < 1 || t.width > kSide || t.height > kSide) __builtin_trap();
    if (t.rgba().size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) __builtin_trap();
    // The corners are the pixels a wrong stride would miss.
    (void)t.GetPixel(0, 0);
    (void)t.GetPixel(t.width - 1, t.height - 1);
    return 0;
}
