// The game's settings: ids, addresses and switches read from a TOML file (content/settings.toml,
// or the file given with --settings). Keys are "table.key"; values are kept as text.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

class Settings {
public:
    // Reads a settings file. On failure returns nothing and puts a one-line reason in `error`.
    static std::optional<Settings> Load(const std::filesystem::path& file, std::string& error);

    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    // A duration in seconds; a missing, malformed or negative one reads as `fallback`.
    double GetSeconds(std::string_view key, double fallback) const;
    bool Has(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

    // The settings of the running program (empty until the program sets them).
    static const Settings& Current();
    static void SetCurrent(Settings settings);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace dh
