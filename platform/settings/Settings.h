// The game's settings: ids, addresses, switches and durations read from a TOML file
// (content/settings.toml, or the file given with --settings). Keys are "table.key"; values are kept
// as text. The file is read against the list of keys the program knows, so that a slip in it is
// reported instead of silently dropped.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// One key the program reads: what it holds and what it reads as when missing or unfit.
struct KnownSetting {
    enum class Kind { Text, Flag, Seconds };
    std::string_view key;
    Kind kind = Kind::Text;
    double fallback = 0;      // Flag: 0 false, 1 true; Seconds: the seconds; Text: always ""
    double min = 0, max = 0;  // Seconds: the sensible range, both ends included
};

class Settings {
public:
    // Reads a settings file against the keys in `known`. A duration outside its range (infinite,
    // NaN, negative or absurdly long) is an error: nothing is returned and `error` says where. A
    // key not in `known`, or a value of the wrong type, is a warning (see warnings()) naming the
    // key and the default that is used instead; the value is left out. A file that is not TOML is
    // an error too.
    static std::optional<Settings> Load(const std::filesystem::path& file, std::span<const KnownSetting> known,
                                        std::string& error);
    // The same for the text of a file, which `file` only names in the messages.
    static std::optional<Settings> Parse(std::string_view text, const std::filesystem::path& file,
                                         std::span<const KnownSetting> known, std::string& error);

    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    // A duration in seconds; a missing, malformed or negative one reads as `fallback`.
    double GetSeconds(std::string_view key, double fallback) const;
    // The duration under the setting's key, or the setting's fallback.
    double GetSeconds(const KnownSetting& setting) const { return GetSeconds(setting.key, setting.fallback); }
    bool Has(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

    // What Load found wrong but could do without, one line each ("file:line: …").
    const std::vector<std::string>& warnings() const { return warnings_; }

    // The settings of the running program (empty until the program sets them).
    static const Settings& Current();
    static void SetCurrent(Settings settings);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> warnings_;
};

}  // namespace dh
