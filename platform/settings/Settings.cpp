// Settings from TOML, flattened to "table.key" = text.
#include "platform/settings/Settings.h"

#include <charconv>
#include <cstdlib>
#include <toml++/toml.h>

namespace dh {
namespace {
Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

void Flatten(const toml::table& table, const std::string& prefix, Settings& out) {
    for (auto&& [k, node] : table) {
        std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
        if (const auto* t = node.as_table()) {
            Flatten(*t, key, out);
        } else if (const auto* s = node.as_string()) {
            out.Set(key, s->get());
        } else if (const auto* i = node.as_integer()) {
            out.Set(key, std::to_string(i->get()));
        } else if (const auto* f = node.as_floating_point()) {
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, f->get());
            out.Set(key, std::string(buf, res.ptr));
        } else if (const auto* b = node.as_boolean()) {
            out.Set(key, b->get() ? "true" : "false");
        }
        // Arrays and dates are not used by the game's settings.
    }
}
}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& file, std::string& error) {
    try {
        toml::table table = toml::parse_file(file.string());
        Settings s;
        Flatten(table, "", s);
        return s;
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        error = file.string() + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
                std::string(e.description());
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
    }
    return std::nullopt;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = fallback;
    const std::string& s = it->second;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return (res.ec == std::errc() && res.ptr == s.data() + s.size()) ? v : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return fallback;
}

double Settings::GetSeconds(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    return *end != '\0' || !(v >= 0) ? fallback : v;
}

bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

const Settings& Settings::Current() { return CurrentSettings(); }
void Settings::SetCurrent(Settings settings) { CurrentSettings() = std::move(settings); }

}  // namespace dh
