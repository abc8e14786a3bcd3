// Writing what the window shows to a PNG file.
#pragma once

#include <filesystem>
#include <string>

namespace dh::desktop {

// Reads the back buffer (width × height) and writes it as an RGB PNG; false with a reason.
bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace dh::desktop
