// file:// inside one folder, read with plain POSIX calls: libcurl never sees a file address.
#include "platform/net/internal/LocalFile.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace dh::net::internal {

namespace fs = std::filesystem;

namespace {

// Turns a file address into the contents of one regular file below one folder. ReadLocalFile
// resolves the folder, has PathOf take the address apart with libcurl's URL parser, resolves that
// path too and lets Inside compare the two. Only then is the file opened, checked again through
// its descriptor and read. Each failed step returns at once with an empty body and an error text,
// while UrlFree and Fd release what was acquired on every way out.
struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The decoded absolute path of a file:// address on this machine; empty when it is not one.
std::string PathOf(std::string_view url) {
    std::unique_ptr<CURLU, UrlFree> u(curl_url());
    if (!u) return {};
    const std::string s(url);
    if (curl_url_set(u.get(), CURLUPART_URL, s.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        const bool local = *host == '\0' || strcasecmp(host, "localhost") == 0;
        curl_free(host);
        if (!local) return {};
    }
    char* path = nullptr;
    if (curl_url_get(u.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK || !path) return {};
    std::string p(path);
    curl_free(path);
    if (p.empty() || p.front() != '/' || p.find('\0') != std::string::npos) return {};
    return p;
}

// Compares whole path components, not characters. With the folder /srv/docs, the file
// /srv/docs/a.html uses up the folder's components and has a.html left, so it is inside;
// /srv/docs-old/a.html already differs at the second name. Both paths must be canonical, since a
// ".." would count as an ordinary component here.
bool Inside(const fs::path& file, const fs::path& folder) {
    auto [f, d] = std::mismatch(file.begin(), file.end(), folder.begin(), folder.end());
    return d == folder.end() && f != file.end();  // below the folder, not the folder itself
}

}  // namespace

LocalRead ReadLocalFile(const fs::path& folderGiven, std::string_view url, std::size_t cap,
                        const std::string& tooLarge) {
    if (folderGiven.empty()) return {{}, "File addresses are not allowed"};
    std::error_code ec;
    const fs::path folder = fs::canonical(folderGiven, ec);
    if (ec) return {{}, "The local folder " + folderGiven.string() + " is missing"};
    const std::string path = PathOf(url);
    if (path.empty()) return {{}, "Not a file address on this machine"};
    const fs::path file = fs::canonical(path, ec);
    if (ec) return {{}, "No such file"};
    if (!Inside(file, folder)) return {{}, "The file is outside the local folder"};

    Fd f;
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the S_ISREG test below
    // then turns such a file down. O_NOFOLLOW fails the open if the last component has become a
    // symlink since it was resolved.
    f.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (f.fd < 0) return {{}, std::string("The file cannot be opened: ") + std::strerror(errno)};
    // What was opened is what was checked, even if a part of the path was swapped meanwhile.
    std::error_code linkEc;
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(f.fd), linkEc);
    if (!linkEc && opened != file) return {{}, "The file is outside the local folder"};
    struct stat st{};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return {{}, "Not a regular file"};
    // The cap is inclusive: a file of exactly `cap` bytes is read. The test comes before the
    // resize, so an oversized file costs no memory.
    if (static_cast<std::size_t>(st.st_size) > cap) return {{}, tooLarge};

    LocalRead out;
    out.body.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    // read may return fewer bytes than asked for, so `have` counts what has arrived and the next
    // call continues there. Bytes appended after fstat are not read, which keeps the body within
    // the cap.
    while (have < out.body.size()) {
        const ssize_t n = ::read(f.fd, out.body.data() + have, out.body.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {{}, std::string("The file cannot be read: ") + std::strerror(errno)};
        if (n == 0) break;  // it shrank meanwhile
        have += static_cast<std::size_t>(n);
    }
    out.body.resize(have);
    return out;
}

}  // namespace dh::net::internal
