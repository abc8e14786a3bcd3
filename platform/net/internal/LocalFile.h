// Reading a file:// address inside one folder: the bundled document host. The path is decoded and
// resolved (every symlink, "." and "..") before it is compared with the folder, and the file that
// was opened is checked again, so neither ".." nor a symlink leads out of it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dh::net::internal {

struct LocalRead {
    std::string body;
    std::string error;  // empty on success
};

// `folder` is the folder as configured (empty: every file address is refused); `tooLarge` is the
// error text for a file over `cap` bytes.
LocalRead ReadLocalFile(const std::filesystem::path& folder, std::string_view url, std::size_t cap,
                        const std::string& tooLarge);

}  // namespace dh::net::internal
