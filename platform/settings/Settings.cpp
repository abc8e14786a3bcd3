// Settings from TOML, flattened to "table.key" = text and checked against the keys the program knows.
#include "platform/settings/Settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <toml++/toml.h>

namespace dh {
namespace {
// Reads TOML text into a flat map of checked text values and hands them out by type. Load reads
// the file and gives its text to Parse, which parses it, blanks the line or table the parser
// stopped at, and tries again until the text parses or the damage cannot be narrowed down. A
// Reader then walks the parsed tables and stores the values that fit the known keys. The getters
// read that text back and return the caller's fallback when it is absent or does not fit. One
// shared object holds the program's current settings.
Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

// Shortest text that reads back as the same double.
std::string NumberText(double v) {
    // NaN is the one value that differs from itself.
    if (v != v) return "nan";
    if (v == std::numeric_limits<double>::infinity()) return "inf";
    if (v == -std::numeric_limits<double>::infinity()) return "-inf";
    // The shortest form of a double fits easily in 64 characters, so the result's error code needs
    // no check. 2.5 becomes "2.5" and 30.0 becomes "30".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string_view KindName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string: return "text";
        case toml::node_type::integer: return "a whole number";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::array: return "a list";
        case toml::node_type::table: return "a table";
        default: return "a date or time";
    }
}

std::string FallbackText(const KnownSetting& setting) {
    switch (setting.kind) {
        case KnownSetting::Kind::Flag: return setting.fallback != 0 ? "true" : "false";
        case KnownSetting::Kind::Seconds: return NumberText(setting.fallback);
        default: return "\"\"";
    }
}

// Walks one successfully parsed table and fills the settings and warnings it refers to. It owns
// neither, so it must not outlive them.
struct Reader {
    const std::filesystem::path& file;
    std::span<const KnownSetting> known;
    Settings& out;
    std::vector<std::string>& warnings;
    std::string error;

    std::string Where(const toml::node& node) const {
        return file.string() + ":" + std::to_string(node.source().begin.line);
    }

    const KnownSetting* Find(std::string_view key) const {
        for (const KnownSetting& s : known)
            if (s.key == key) return &s;
        return nullptr;
    }

    // An unknown key or a wrong type adds a warning and leaves the key unset, so the rest still
    // loads. A number out of range sets the error instead, and Parse then returns no settings at
    // all.
    void Leaf(const std::string& key, const toml::node& node) {
        const KnownSetting* setting = Find(key);
        if (!setting) {
            warnings.push_back(Where(node) + ": unknown key \"" + key + "\"; it is ignored");
            return;
        }
        auto wrongType = [&](std::string_view wanted) {
            warnings.push_back(Where(node) + ": \"" + key + "\" should be " + std::string(wanted) + ", not " +
                               std::string(KindName(node)) + "; using the default " + FallbackText(*setting));
        };
        switch (setting->kind) {
            case KnownSetting::Kind::Text:
                if (const auto* s = node.as_string())
                    out.Set(key, s->get());
                else
                    wrongType("text in quotes");
                break;
            case KnownSetting::Kind::Flag:
                if (const auto* b = node.as_boolean())
                    out.Set(key, b->get() ? "true" : "false");
                else
                    wrongType("true or false");
                break;
            case KnownSetting::Kind::Seconds: {
                double v;
                // Whole numbers are taken as well, so 3 and 3.0 are both stored as "3".
                if (const auto* i = node.as_integer())
                    v = static_cast<double>(i->get());
                else if (const auto* f = node.as_floating_point())
                    v = f->get();
                else {
                    wrongType("a number of seconds");
                    break;
                }
                // Written as a negated "inside" test so that NaN, for which both comparisons are
                // false, is refused too.
                if (!(v >= setting->min && v <= setting->max)) {
                    // The first range error met in the walk is kept; later ones do not replace it.
                    if (error.empty())
                        error = Where(node) + ": \"" + key + "\" = " + NumberText(v) + " is outside " +
                                NumberText(setting->min) + " … " + NumberText(setting->max) + " seconds";
                    break;
                }
                out.Set(key, NumberText(v));
                break;
            }
        }
    }

    // Goes down into nested tables and joins the names with dots: key "id" in table "ads" reaches
    // Leaf as "ads.id". Lists are not entered; they go to Leaf whole and fail its type check if
    // the key is known.
    void Table(const toml::table& table, const std::string& prefix) {
        for (auto&& [k, node] : table) {
            std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
            if (const auto* t = node.as_table())
                Table(*t, key);
            else
                Leaf(key, node);
        }
    }
};
}  // namespace

namespace {

// A settings file holds a few dozen lines; more damaged lines than this is not a settings file.
constexpr int kMostDamagedLines = 100;

// The carriage return is stripped as well, so lines with Windows endings compare like others. A
// blank line gives an empty string.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

bool IsHeader(const std::string& line) { return Trim(line).starts_with('['); }

// The table a header line opens ("[ads]" → "ads", "[[x]]" → "x"), or "" when it reads as none.
std::string HeaderName(const std::string& line) {
    std::string t = Trim(line);
    while (!t.empty() && (t.front() == '[' || t.front() == ' ')) t.erase(t.begin());
    // A header that lost its bracket still gives a name: for "[ads" nothing is found, and substr
    // takes the rest, "ads".
    const auto end = t.find(']');
    return Trim(std::string_view(t).substr(0, end));
}

// The key a line sets, with its table ("ads.admob_app_id"), or "" when the line sets none.
std::string KeyOn(const std::vector<std::string>& lines, std::size_t at) {
    const std::string line = Trim(lines[at]);
    const auto eq = line.find('=');
    if (line.empty() || line.front() == '#' || IsHeader(line) || eq == std::string::npos || eq == 0) return {};
    std::string key = Trim(std::string_view(line).substr(0, eq));
    // Quotes are dropped so that a quoted key matches the plain name in the known list.
    std::erase(key, '"');
    std::erase(key, '\'');
    if (key.empty()) return {};
    // Looks upward for the nearest header; the test before the decrement lets the unsigned index
    // reach 0 without wrapping. With "[ads]" at 0 and "id = 5" at 1, the result is "ads.id".
    for (std::size_t i = at; i-- > 0;)
        if (IsHeader(lines[i])) {
            const std::string table = HeaderName(lines[i]);
            return table.empty() ? key : table + "." + key;
        }
    return key;
}

}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& file, std::span<const KnownSetting> known,
                                       std::string& error) {
    // An empty file is no error: it parses as a table without keys.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    return Parse(whole.str(), file, known, error);
}

std::optional<Settings> Settings::Parse(std::string_view text, const std::filesystem::path& file,
                                        std::span<const KnownSetting> known, std::string& error) {
    std::vector<std::string> lines;
    // The test allows start to equal the size, so text ending in a newline gets a last empty line,
    // and joining the lines gives back the same text.
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // What becomes of a key left out: "\"ads.id\" uses its default \"\"".
    auto fallsBack = [&](const std::string& key) -> std::string {
        for (const KnownSetting& setting : known)
            if (setting.key == key)
                return std::string("\"").append(key).append("\" uses its default ").append(FallbackText(setting));
        return std::string("\"").append(key).append("\" is not a key the program reads");
    };

    // Kept across the passes: warnings about damaged lines pile up here, while values arrive in
    // the one pass that parses.
    Settings s;
    // A damaged line is left out, and only it: the keys it (or, for a table's header, its table)
    // held fall back to their defaults, each said in a warning with the line; the rest is read.
    for (int damaged = 0;; ++damaged) {
        // Blanked lines are joined as empty ones rather than removed, so the line numbers in later
        // messages still match the file on disk.
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i) joined += '\n';
            joined += lines[i];
        }
        try {
            toml::table table = toml::parse(joined, file.string());
            Reader reader{file, known, s, s.warnings_, {}};
            reader.Table(table, "");
            if (!reader.error.empty()) {
                error = reader.error;
                return std::nullopt;
            }
            return s;
        } catch (const toml::parse_error& e) {
            const auto& where = e.source().begin;
            const std::string at = file.string() + ":" + std::to_string(where.line) + ":" +
                                   std::to_string(where.column) + ": " + std::string(e.description());
            // The parser counts lines from 1. A position without a line becomes lines.size(),
            // which the next check refuses.
            const std::size_t line = where.line >= 1 ? static_cast<std::size_t>(where.line - 1) : lines.size();
            // A damage the parser only notices where nothing is left to leave out (a string or list
            // that never closes) cannot be narrowed down to a line.
            if (damaged >= kMostDamagedLines || line >= lines.size() || Trim(lines[line]).empty()) {
                error = at;
                return std::nullopt;
            }
            std::vector<std::string> keys;
            std::string what = "; the line is left out";
            if (IsHeader(lines[line])) {
                // The header is damaged: its table's lines would land in the table above, so they go too.
                what = "; the table is left out";
                // Stops at the next header or the end of the text: with the damaged header at
                // index 4 and the next at 9, indexes 4 to 8 are cleared.
                std::size_t i = line + 1;
                for (; i < lines.size() && !IsHeader(lines[i]); ++i)
                    if (std::string key = KeyOn(lines, i); !key.empty()) keys.push_back(key);
                // Cleared after the keys are collected, since KeyOn needs the damaged header's
                // text to name their table.
                for (std::size_t j = line; j < i; ++j) lines[j].clear();
            } else {
                if (std::string key = KeyOn(lines, line); !key.empty()) keys.push_back(key);
                lines[line].clear();
            }
            // A colon leads the first key and commas the others; with no keys the message ends
            // after "left out".
            for (std::size_t k = 0; k < keys.size(); ++k) what += (k ? ", " : ": ") + fallsBack(keys[k]);
            s.warnings_.push_back(at + what);
        } catch (const std::exception& e) {
            // Other exceptions carry no position to blank, so the load ends here.
            error = file.string() + ": " + e.what();
            return std::nullopt;
        }
    }
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    // A key set to empty text returns that empty text, not the fallback.
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = fallback;
    const std::string& s = it->second;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The text must be a whole int to its last character: "30" is read, while "2.5" or a value too
    // large for int gives the fallback.
    return (res.ec == std::errc() && res.ptr == s.data() + s.size()) ? v : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // These are the exact spellings Leaf stores for a flag; other text, such as "True" or "1",
    // gives the fallback.
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return fallback;
}

double Settings::GetSeconds(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    // Unlike in Get, empty text counts as a missing value here.
    if (it == values_.end() || it->second.empty()) return fallback;
    double v = 0;
    const std::string& s = it->second;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool whole = res.ec == std::errc() && res.ptr == s.data() + s.size();
    // The upper bound shuts out infinity, which from_chars accepts as "inf"; NaN fails both
    // comparisons.
    return whole && v >= 0 && v <= std::numeric_limits<double>::max() ? v : fallback;
}

bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

const Settings& Settings::Current() { return CurrentSettings(); }
// Assigns into the same static object, so references from Current() stay valid and see the new
// values.
void Settings::SetCurrent(Settings settings) { CurrentSettings() = std::move(settings); }

}  // namespace dh
