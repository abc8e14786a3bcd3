// The runner's document host: a loopback HTTP server on a free port that serves the files below one
// folder, with the text "{host}" in its .xml files replaced by its own base address, so that a
// document can name pictures on the same host. It can hold every answer back for a while, as a slow
// host does. A path that leaves the folder, or names no file, answers 404.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dh::headless {

class DocHostServer {
public:
    // Serves `folder`; null, with the reason, when it is no folder or no port could be had.
    static std::unique_ptr<DocHostServer> Start(const std::filesystem::path& folder, std::string& error);
    ~DocHostServer();
    DocHostServer(const DocHostServer&) = delete;
    DocHostServer& operator=(const DocHostServer&) = delete;

    // "http://127.0.0.1:PORT/".
    const std::string& BaseAddress() const;
    // Every answer from now on waits this long (seconds of real time) before it is sent.
    void SetDelay(double seconds);

private:
    struct Impl;
    explicit DocHostServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dh::headless
