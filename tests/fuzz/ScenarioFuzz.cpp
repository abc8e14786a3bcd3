// Fuzz target: a scenario script, read and checked line by line against the runner's commands as
// the runner does before it runs anything (nothing runs). Whatever the bytes, the check must
// neither crash nor misbehave; and every word of a line that reads, written back as a script
// would write it, must read back as the same word (recorded sessions and the monkey rely on it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/headless/ScenarioRunner.h"
#include "app/headless/ScriptParser.h"
#include "platform/runtime/Log.h"

namespace {

class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

dh::headless::Runner& Checker() {
    static Discard discard;
    static std::ostream out(&discard);
    static std::unique_ptr<dh::headless::Runner> runner = [] {
        dh::headless::RunnerOptions options;
        options.program.dataDir = std::filesystem::temp_directory_path() / "dinohaul-scenario-fuzz";
        auto r = std::make_unique<dh::headless::Runner>(std::move(options), out);
        dh::SetLogSink([](dh::LogLevel, std::string_view) {});
        return r;
    }();
    return *runner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Checker().Check(text);

    std::optional<dh::headless::ParseError> error;
    for (const dh::headless::ScriptLine& line : dh::headless::ParseScript(text, error)) {
        std::string written;
        for (const std::string& word : line.words) {
            if (!written.empty()) written += ' ';
            written += dh::headless::QuoteWord(word);
        }
        std::vector<std::string> again;
        std::string reason;
        if (!dh::headless::SplitWords(written, again, reason) || again != line.words) __builtin_trap();
    }
    return 0;
}
