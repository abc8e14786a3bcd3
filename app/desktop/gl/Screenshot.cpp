// Back-buffer read-back (rows bottom first, as GL gives them) flipped to the PNG's top-first rows.
#include "app/desktop/gl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace dh::desktop {

// Copies the back buffer into memory, turns its rows over and has stb_image_write encode the
// result. The GL context must be current with the window's framebuffer bound, and the call belongs
// before the buffer swap, which leaves the back buffer undefined.
bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> pixels(w * h * 3), flipped(w * h * 3);
    // Rows come without padding: at the default alignment of 4, a row 5 pixels wide would take 16
    // bytes, not the 15 allotted.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t y = 0; y < h; ++y) std::memcpy(&flipped[y * w * 3], &pixels[(h - 1 - y) * w * 3], w * 3);
    if (!file.parent_path().empty()) {
        std::error_code ec;
        // A failure here is not reported by itself; it shows up as the failed write below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 3, flipped.data(), width * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace dh::desktop
