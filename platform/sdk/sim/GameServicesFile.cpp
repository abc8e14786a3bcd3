// The game service's file:
//   dinohaul-gameservices	1
//   consent	yes|no
//   best	SCORE            (none yet: no line)
//   achievement	ID       (one line each)
#include "platform/sdk/sim/GameServicesFile.h"

#include "platform/sdk/sim/internal/LineFile.h"

namespace dh::sdk::sim {

namespace {
// Turns the game service's saved state into lines of text and back. Writing puts a header line
// first and then one line per stored fact; parsing checks the header, then takes the remaining
// lines in whatever order they come. The first line it can't accept ends the parse, with nothing
// returned and the reason in `error`.
constexpr std::string_view kMagic = "dinohaul-gameservices";
}

std::string WriteGameServicesFile(const GameServicesFile& file) {
    using internal::JoinFields;
    std::string out = JoinFields({std::string(kMagic), "1"});
    out += JoinFields({"consent", file.consented ? "yes" : "no"});
    // A best score of 0 is still written; only an absent one leaves the line out.
    if (file.bestScore) out += JoinFields({"best", std::to_string(*file.bestScore)});
    for (const auto& id : file.achievements) out += JoinFields({"achievement", id});
    return out;
}

std::optional<GameServicesFile> ParseGameServicesFile(std::string_view bytes, std::string& error) {
    std::vector<std::vector<std::string>> lines;
    if (!internal::SplitLines(bytes, lines, error)) return std::nullopt;
    auto fail = [&](std::size_t line, const std::string& why) -> std::optional<GameServicesFile> {
        error = "line " + std::to_string(line + 1) + ": " + why;
        return std::nullopt;
    };
    if (lines.empty() || lines[0].size() != 2 || lines[0][0] != kMagic) return fail(0, "not a game-services file");
    if (lines[0][1] != "1") return fail(0, "version " + lines[0][1] + " is not known");
    GameServicesFile file;
    bool haveConsent = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& f = lines[i];
        if (f.size() != 2) return fail(i, "a line of " + std::to_string(f.size()) + " fields");
        // A second consent line, or a value other than yes or no, fails this test and falls
        // through to the refusal at the end.
        if (f[0] == "consent" && !haveConsent && (f[1] == "yes" || f[1] == "no")) {
            file.consented = f[1] == "yes";
            haveConsent = true;
        } else if (f[0] == "best" && !file.bestScore) {
            const auto best = internal::ParseInteger(f[1]);
            if (!best) return fail(i, "a best score that is not a number");
            file.bestScore = *best;
        } else if (f[0] == "achievement" && !f[1].empty()) {
            if (!file.achievements.insert(f[1]).second) return fail(i, "an achievement given twice");
        } else {
            return fail(i, "an unknown or repeated line \"" + f[0] + "\"");
        }
    }
    // Checked after the loop because the consent line may stand anywhere below the header; the
    // error names the last line.
    if (!haveConsent) return fail(lines.size() - 1, "no consent line");
    return file;
}

}  // namespace dh::sdk::sim
