// The push service's file:
//   dinohaul-push	1
//   user	USER-ID
//   next	NEXT-ID
//   n	ID	waiting|tray|done	POSTED	DUE	TEXT	none
//   n	ID	waiting|tray|done	POSTED	DUE	TEXT	data	KEY=VALUE	…
#include "platform/sdk/sim/PushFile.h"

#include <utility>

#include "platform/sdk/sim/internal/LineFile.h"

namespace dh::sdk::sim {

namespace {
using internal::JoinFields;
using internal::ParseInteger;
using State = StoredNotification::State;

// Writes the push service's state as lines of text and reads it back. Each notification becomes
// one line whose seventh field tells whether a data map follows. Parsing accepts the lines below
// the header in any order, gives up at the first one it can't accept, and compares the ids with
// the next id only when all lines are in.
constexpr std::string_view kMagic = "dinohaul-push";

std::string_view StateName(State s) {
    switch (s) {
        case State::Waiting: return "waiting";
        case State::InTray: return "tray";
        case State::Done: return "done";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new state lacks a name.
    return "done";
}

std::optional<State> StateNamed(std::string_view s) {
    if (s == "waiting") return State::Waiting;
    if (s == "tray") return State::InTray;
    if (s == "done") return State::Done;
    return std::nullopt;
}
}  // namespace

std::string WritePushFile(const PushFile& file) {
    std::string out = JoinFields({std::string(kMagic), "1"});
    out += JoinFields({"user", file.userId});
    out += JoinFields({"next", std::to_string(file.nextId)});
    for (const StoredNotification& n : file.notifications) {
        std::vector<std::string> f = {"n",  std::to_string(n.id),      std::string(StateName(n.state)),
                                      std::to_string(n.postedUtc), std::to_string(n.dueUtc), n.text};
        // An absent map and an empty one stay distinct: the first writes "none", the second "data"
        // with nothing after it.
        if (!n.data) {
            f.push_back("none");
        } else {
            f.push_back("data");
            for (const auto& [k, v] : *n.data) f.push_back(k + "=" + v);
        }
        out += JoinFields(f);
    }
    return out;
}

std::optional<PushFile> ParsePushFile(std::string_view bytes, std::string& error) {
    std::vector<std::vector<std::string>> lines;
    if (!internal::SplitLines(bytes, lines, error)) return std::nullopt;
    auto fail = [&](std::size_t line, std::string why) -> std::optional<PushFile> {
        error = "line " + std::to_string(line + 1) + ": " + std::move(why);
        return std::nullopt;
    };
    if (lines.empty() || lines[0].size() != 2 || lines[0][0] != kMagic) return fail(0, "not a push file");
    if (lines[0][1] != "1") return fail(0, "version " + lines[0][1] + " is not known");
    PushFile file;
    bool haveUser = false, haveNext = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& f = lines[i];
        if (f[0] == "user" && f.size() == 2 && !haveUser) {
            file.userId = f[1];
            haveUser = true;
        } else if (f[0] == "next" && f.size() == 2 && !haveNext) {
            const auto next = ParseInteger(f[1]);
            if (!next || *next < 1) return fail(i, "a bad next id");
            file.nextId = *next;
            haveNext = true;
        } else if (f[0] == "n" && f.size() >= 7) {
            StoredNotification n;
            const auto id = ParseInteger(f[1]);
            const auto state = StateNamed(f[2]);
            const auto posted = ParseInteger(f[3]);
            const auto due = ParseInteger(f[4]);
            // The numbers and the state are all tested here, before any is dereferenced below. Ids
            // start at 1, so 0 is refused.
            if (!id || *id < 1 || !state || !posted || !due) return fail(i, "a bad notification");
            n.id = *id;
            n.state = *state;
            n.postedUtc = *posted;
            n.dueUtc = *due;
            n.text = f[5];
            if (f[6] == "none") {
                if (f.size() != 7) return fail(i, "data after \"none\"");
            } else if (f[6] == "data") {
                PushMap data;
                for (std::size_t k = 7; k < f.size(); ++k) {
                    // Splits at the first '=', so a value may hold one itself: "a=b=c" gives key
                    // "a" and value "b=c". A key can't, and an entry starting with '=' has no key.
                    const std::size_t eq = f[k].find('=');
                    if (eq == std::string::npos || eq == 0) return fail(i, "a data entry without a key");
                    if (!data.emplace(f[k].substr(0, eq), f[k].substr(eq + 1)).second)
                        return fail(i, "a data key given twice");
                }
                n.data = std::move(data);
            } else {
                return fail(i, "neither \"none\" nor \"data\"");
            }
            file.notifications.push_back(std::move(n));
        } else {
            // Also reached by a second user or next line and by a notification of fewer than seven
            // fields.
            return fail(i, "an unknown line \"" + f[0] + "\"");
        }
    }
    if (!haveUser || !haveNext) return fail(lines.size() - 1, "no user or next line");
    // Waits for the end because the next line may come after the notifications. The next id must
    // be larger than each stored one: with a next id of 5, id 4 passes and id 5 fails.
    for (const auto& n : file.notifications)
        if (n.id >= file.nextId) {
            error = "a notification id at or after the next id";
            return std::nullopt;
        }
    return file;
}

}  // namespace dh::sdk::sim
