// Fuzz target: a settings file's text, read against the keys the program knows. Whatever the
// bytes, reading must neither crash nor misbehave, and what it keeps must read back within what
// each key allows: a duration inside its range (or the key's default), a flag true or false.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/SettingKeys.h"
#include "platform/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto settings = dh::Settings::Parse(text, "fuzz.toml", dh::settings::Known(), error);
    if (!settings) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const dh::KnownSetting& setting : dh::settings::Known()) {
        switch (setting.kind) {
            case dh::KnownSetting::Kind::Seconds: {
                const double s = settings->GetSeconds(setting);
                if (s != setting.fallback && !(s >= setting.min && s <= setting.max)) __builtin_trap();
                break;
            }
            case dh::KnownSetting::Kind::Flag:
                if (settings->Has(setting.key) && settings->Get(setting.key) != "true" && settings->Get(setting.key) != "false")
                    __builtin_trap();
                break;
            case dh::KnownSetting::Kind::Text: (void)settings->Get(setting.key); break;
        }
    }
    return 0;
}
