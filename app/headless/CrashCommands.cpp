// The runner's commands for checking what a crash leaves: `watch store` prints every write of the
// store as it is asked for and once it has reached the file, flushed before the write goes on, so
// that the output of a run killed at any moment says what must have survived; and `expect
// acknowledged-writes FILE` checks the store against such an output.
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/headless/ScenarioRunner.h"
#include "platform/store/PrefsStore.h"

namespace dh::headless {
namespace {

using K = ArgKind;
using Value = PrefsStore::Value;
using State = std::map<std::string, Value, std::less<>>;

std::string Shown(const Value* value) {
    if (!value) return "deleted";
    if (const int* i = std::get_if<int>(value)) return "int " + std::to_string(*i);
    return "string " + QuoteWord(std::get<std::string>(*value));
}

// A value as `Shown` wrote it, from its words; false when they are not one.
bool ReadShown(const std::vector<std::string>& words, std::size_t at, std::optional<Value>& value) {
    if (at + 1 == words.size() && words[at] == "deleted") {
        value.reset();
        return true;
    }
    if (at + 2 != words.size()) return false;
    if (words[at] == "string") {
        value = words[at + 1];
        return true;
    }
    int i = 0;
    const std::string& w = words[at + 1];
    auto res = std::from_chars(w.data(), w.data() + w.size(), i);
    if (words[at] != "int" || w.empty() || res.ec != std::errc() || res.ptr != w.data() + w.size()) return false;
    value = i;
    return true;
}

void Apply(State& state, const std::string& key, const std::optional<Value>& value) {
    if (value)
        state[key] = *value;
    else
        state.erase(key);
}

std::string Describe(const State& state, const std::string& key) {
    auto it = state.find(key);
    return it == state.end() ? std::string("absent") : Shown(&it->second);
}

// What a killed run's output says: the store as the watch first saw it with every acknowledged
// write applied, and the writes asked for after the last acknowledgement, in order.
struct Transcript {
    State acknowledged;
    std::vector<std::pair<std::string, std::optional<Value>>> inFlight;
    long acknowledgedWrites = 0;
};

std::string ReadTranscript(const std::filesystem::path& file, Transcript& t) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    // A line the kill cut short says nothing.
    if (const auto last = text.rfind('\n'); last != std::string::npos)
        text.resize(last + 1);
    else
        text.clear();
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.starts_with("# saving ") && !line.starts_with("# stored ") && line != "# saved" &&
            line != "# not saved" && line != "# lost the last")
            continue;
        if (line == "# lost the last") {  // that one never reaches the file; those before it may
            if (!t.inFlight.empty()) t.inFlight.pop_back();
            continue;
        }
        if (line == "# saved") {
            for (auto& [key, value] : t.inFlight) Apply(t.acknowledged, key, value);
            t.acknowledgedWrites += static_cast<long>(t.inFlight.size());
            t.inFlight.clear();
            continue;
        }
        if (line == "# not saved") {  // they never reach the file
            t.inFlight.clear();
            continue;
        }
        std::vector<std::string> words;
        std::string reason;
        std::optional<Value> value;
        if (!SplitWords(std::string_view(line).substr(2), words, reason) || words.size() < 3 ||
            !ReadShown(words, 2, value))
            return file.string() + " line " + std::to_string(number) + " is not a store line: " + line;
        if (words[0] == "stored")
            Apply(t.acknowledged, words[1], value);
        else
            t.inFlight.emplace_back(words[1], value);
    }
    return {};
}

}  // namespace

void AddCrashCommands(CommandTable& table) {
    table.Add("watch store", {"watch store", {}, nullptr, [](Runner& r, const Args&) {
                              std::ostream& out = r.out();
                              for (auto& [key, value] : r.store().All())
                                  out << "# stored " << QuoteWord(key) << ' ' << Shown(&value) << '\n';
                              out.flush();
                              PrefsStore::WriteWatch watch;
                              // Out before the write goes on: a kill cannot separate a write from its line.
                              watch.asked = [&out](std::string_view key, const Value* value) {
                                  out << "# saving " << QuoteWord(key) << ' ' << Shown(value) << '\n';
                                  out.flush();
                              };
                              watch.settled = [&out](PrefsStore::Settled how) {
                                  out << (how == PrefsStore::Settled::Saved  ? "# saved\n"
                                          : how == PrefsStore::Settled::Lost ? "# not saved\n"
                                                                             : "# lost the last\n");
                                  out.flush();
                              };
                              r.program().SetStoreWatch(std::move(watch));
                              return Outcome::ok();
                          }});
    table.Add("expect acknowledged-writes",
          {"expect acknowledged-writes FILE", {K::Word}, nullptr, [](Runner& r, const Args& a) {
               std::filesystem::path file = a.text(0);
               if (file.is_relative()) file = r.options().scriptDir / file;
               Transcript t;
               if (std::string problem = ReadTranscript(file, t); !problem.empty())
                   return Outcome::failed("a store transcript; " + problem);
               PrefsStore& store = r.store();
               if (store.saving() != PrefsStore::Saving::ToFile)
                   return Outcome::failed("the store to open its file for writing; " + store.problem());
               if (r.CountInWindow("ERROR PrefsStore: ") > 0)
                   return Outcome::failed("the store to open its file as it was; it logged an error about it");
               State found;
               for (auto& [key, value] : store.All()) found.emplace(key, value);
               // Every acknowledged write, then some of those in flight, in the order they were asked.
               State expected = t.acknowledged;
               if (found == expected) return Outcome::ok();
               for (auto& [key, value] : t.inFlight) {
                   Apply(expected, key, value);
                   if (found == expected) return Outcome::ok();
               }
               std::string where;
               for (const auto& [key, value] : t.acknowledged)
                   if (Describe(found, key) != Shown(&value)) {
                       where = "\"" + key + "\" holds " + Describe(found, key) + ", acknowledged " + Shown(&value);
                       break;
                   }
               if (where.empty())
                   for (const auto& [key, value] : found)
                       if (!t.acknowledged.contains(key)) {
                           where = "\"" + key + "\" holds " + Shown(&value) + ", acknowledged absent";
                           break;
                       }
               return Outcome::failed("the store to hold the " + std::to_string(t.acknowledgedWrites) +
                                      " acknowledged writes and then some of the " +
                                      std::to_string(t.inFlight.size()) + " in flight, in order; " + where);
           }});
}

}  // namespace dh::headless
