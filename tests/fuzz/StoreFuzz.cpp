// Fuzz target: any bytes as the preferences store's keys and values. Each input is a few writes
// (a string, an integer, a deletion) of keys and values cut from the bytes; after the store is
// closed and opened again from its file, every key holds what was written last, byte for byte, or
// the store said that the write did not reach the file. The file lives in memory (/dev/shm) when
// the machine has it, so a round costs no disk.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& File() {
    static const fs::path file = [] {
        dh::SetLogSink([](dh::LogLevel, std::string_view) {});
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path dir = base / ("dinohaul-store-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir / "prefs.db";
    }();
    return file;
}

// The next piece of the input: a length byte, then that many bytes (fewer at the end).
std::string_view Take(std::string_view& rest) {
    if (rest.empty()) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(rest[0]), rest.size() - 1);
    const std::string_view piece = rest.substr(1, n);
    rest.remove_prefix(1 + n);
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(File().string() + suffix, ec);

    std::map<std::string, dh::PrefsStore::Value> expected;
    long unsaved = 0;
    {
        auto store = dh::PrefsStore::Open(File());
        for (int write = 0; write < 4 && !rest.empty(); ++write) {
            const char op = rest[0];
            rest.remove_prefix(1);
            const std::string key(Take(rest));
            switch (op & 3) {
                case 0:
                    store->DeleteKey(key);
                    expected.erase(key);
                    break;
                case 1: {
                    int value = 0;
                    const std::string_view bytes = Take(rest);
                    if (!bytes.empty()) std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
                    store->SetInt(key, value);
                    expected[key] = value;
                    break;
                }
                default: {
                    const std::string value(Take(rest));
                    store->SetString(key, value);
                    expected[key] = value;
                    break;
                }
            }
            // What the game reads back at once is what it wrote.
            auto it = expected.find(key);
            if (it == expected.end() ? store->HasKey(key) : !store->HasKey(key)) __builtin_trap();
        }
        unsaved = store->unsavedWrites();
        if (unsaved > 0 && store->problem().empty()) __builtin_trap();  // a write it lost is said
    }
    if (unsaved > 0) return 0;
    auto again = dh::PrefsStore::Open(File());
    std::map<std::string, dh::PrefsStore::Value> found;
    for (auto& [key, value] : again->All()) found.emplace(key, value);
    if (found != expected) __builtin_trap();
    return 0;
}
