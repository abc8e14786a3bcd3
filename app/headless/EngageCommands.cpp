// The runner's commands for the engagement services' outside world: the device's clock, the push
// service (token, posts, opening a notification) and the game service (how sign-ins end, closing its
// screen), and the checks of what they hold. Like the ad networks' commands, they set the world up
// before or after boot alike and keep their values across `restart`.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/headless/ScenarioRunner.h"
#include "platform/sdk/DateText.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "platform/sdk/sim/SimPush.h"
#include "platform/settings/Settings.h"

namespace dh::headless {

namespace {

using K = ArgKind;
using sdk::sim::SimGameServices;

// An empty result means the word is one of the choices. Otherwise the message lists them: for the
// token, "the token is none or ok".
std::string OneOf(const Args& a, std::size_t i, std::initializer_list<const char*> choices, const char* what) {
    for (const char* c : choices)
        if (a.text(i) == c) return {};
    std::string list;
    for (const char* c : choices) list += (list.empty() ? "" : " or ") + std::string(c);
    return std::string(what) + " is " + list;
}

// "+H" or "-H": hours to move the clock by.
std::optional<double> Shift(const std::string& word) {
    // The sign is required, and it is what tells a move from a time: "50" is no shift, "+50" is. A
    // lone sign or an empty word is refused too.
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return std::nullopt;
    char* end = nullptr;
    const double h = std::strtod(word.c_str(), &end);
    // The number must take up the whole word, so "+5x" is refused. "+inf", "+nan" and a value too
    // large for a double, such as "+1e999", are read by strtod but are not finite.
    if (end != word.c_str() + word.size() || !std::isfinite(h)) return std::nullopt;
    return h;
}

std::string Hours(double h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", h);
    return buf;
}

// Tells no data at all from a map without entries, since the two also compare as different in
// `expect push-last`. A map holding coins 5 gives "coins=5".
std::string DataText(const std::optional<sdk::PushMap>& data) {
    if (!data) return "no data";
    std::string s;
    for (const auto& [k, v] : *data) s += (s.empty() ? "" : " ") + k + "=" + v;
    return s.empty() ? "empty data" : s;
}

// These words must stay the same as the choices of `expect gs-screen`, which compares its argument
// with them as text.
const char* ScreenName(SimGameServices::Screen s) {
    switch (s) {
        case SimGameServices::Screen::None: return "none";
        case SimGameServices::Screen::Leaderboard: return "leaderboard";
        case SimGameServices::Screen::Achievements: return "achievements";
    }
    // Reached only by a value outside the enumerators; a new screen needs its own case or it would
    // be reported as "none".
    return "none";
}

}  // namespace

// Each entry gives the usage line, the argument kinds, a check that returns an empty string for
// good arguments (or null for no such check) and the step itself. The steps rely on what their
// checks let through, so the two must be changed together. Services are looked up through the
// Runner on each run, and no reference to one is kept between runs.
void AddEngageCommands(CommandTable& t) {
    // ---- the world --------------------------------------------------------------------------------
    t.Add("device-clock", {"device-clock TIME|+H", {K::Word},
                           [](const Args& a) -> std::string {
                               // Tries the same two readings as the step below, which dereferences
                               // the parsed time without testing it. A form accepted here must
                               // therefore be handled there.
                               if (Shift(a.text(0)) || sdk::ParseIsoLocal(a.text(0))) return {};
                               return "the clock is a time (2026-12-23T10:00:00) or a move in hours (+50, -2)";
                           },
                           [](Runner& r, const Args& a) {
                               auto& device = r.program().services().device();
                               // Tests whether a shift was read, not its size, so "+0" counts as a
                               // move of zero hours and does not fall through to the time.
                               if (auto h = Shift(a.text(0)))
                                   device.ShiftClock(*h);
                               else
                                   device.SetClock(*sdk::ParseIsoLocal(a.text(0)));
                               return Outcome::ok();
                           }});
    t.Add("push token", {"push token none|ok", {K::Word},
                         [](const Args& a) { return OneOf(a, 0, {"none", "ok"}, "the token"); },
                         [](Runner& r, const Args& a) {
                             // The check lets only "none" and "ok" through, so one comparison
                             // settles both: "none" gives false.
                             r.program().services().push().SetHasToken(a.text(0) == "ok");
                             return Outcome::ok();
                         }});
    t.Add("push post", {"push post ok|fail", {K::Word},
                        [](const Args& a) { return OneOf(a, 0, {"ok", "fail"}, "a post"); },
                        [](Runner& r, const Args& a) {
                            r.program().services().push().SetAcceptsPosts(a.text(0) == "ok");
                            return Outcome::ok();
                        }});
    t.Add("push open", {"push open [KEY=VALUE ...]", {K::Rest},
                        [](const Args& a) -> std::string {
                            for (std::size_t i = 0; i < a.size(); ++i) {
                                // The key may not be empty but the value may: "=5" is refused,
                                // "coins=" is accepted. With no words the loop does not run, and a
                                // bare `push open` is valid.
                                const auto eq = a.text(i).find('=');
                                if (eq == std::string::npos || eq == 0) return "data is given as KEY=VALUE";
                            }
                            return {};
                        },
                        [](Runner& r, const Args& a) {
                            // Stays unset when no words are given, so opening a notification
                            // without data is passed on as no data and not as an empty map.
                            std::optional<sdk::PushMap> data;
                            if (a.size() > 0) {
                                data.emplace();
                                for (std::size_t i = 0; i < a.size(); ++i) {
                                    const std::string& w = a.text(i);
                                    // Splits at the first '=', so the value may contain more of
                                    // them: "a=b=c" sets a to "b=c". If a key is repeated, the
                                    // later value replaces the earlier one.
                                    const auto eq = w.find('=');
                                    (*data)[w.substr(0, eq)] = w.substr(eq + 1);
                                }
                            }
                            r.program().services().push().OpenWith(std::move(data));
                            return Outcome::ok();
                        }});
    t.Add("signin", {"signin accept|cancel", {K::Word},
                     [](const Args& a) { return OneOf(a, 0, {"accept", "cancel"}, "a sign-in"); },
                     [](Runner& r, const Args& a) {
                         // "accept" gives true and "cancel" false; the check has ruled out other
                         // words.
                         r.program().services().gameServices().SetSignInOutcome(a.text(0) == "accept");
                         return Outcome::ok();
                     }});
    t.Add("gs close", {"gs close", {}, nullptr, [](Runner& r, const Args&) {
                           // Closing doubles as a check: the command fails when `CloseScreen`
                           // returns false, so a scenario cannot close a screen that never came up
                           // unnoticed.
                           if (r.program().services().gameServices().CloseScreen()) return Outcome::ok();
                           return Outcome::failed("a game-services screen to close; none is showing");
                       }});

    // ---- checks -----------------------------------------------------------------------------------
    t.Add("expect push-scheduled", {"expect push-scheduled N", {K::Int}, nullptr, [](Runner& r, const Args& a) {
                                        const int n = r.program().services().push().Waiting();
                                        // The count must match exactly; more waiting than asked
                                        // for fails as well.
                                        if (n == a.integer(0)) return Outcome::ok();
                                        // Failure texts in these checks name the expected state
                                        // first and then what was found, so that a scenario's
                                        // output shows both.
                                        return Outcome::failed(a.text(0) + " notifications waiting; there are " +
                                                               std::to_string(n));
                                    }});
    t.Add("expect push-last", {"expect push-last H [coins=N]", {K::Number, K::Rest},
                               [](const Args& a) -> std::string {
                                   // K::Rest sets no limit of its own, so the check allows at most
                                   // one word after H. The rfind from position 0 is a starts-with
                                   // test: the word must begin with "coins=".
                                   if (a.size() > 2) return "too many arguments (usage: expect push-last H [coins=N])";
                                   if (a.size() == 2 && a.text(1).rfind("coins=", 0) != 0)
                                       return "the data is given as coins=N";
                                   return {};
                               },
                               [](Runner& r, const Args& a) {
                                   const auto last = r.program().services().push().LastAccepted();
                                   if (!last) return Outcome::failed("a notification accepted; none was");
                                   // The times are in seconds: due 7200 after the post gives 2
                                   // hours. Measuring from the post makes the result independent
                                   // of what the device's clock was set to.
                                   const double h = (last->dueUtc - last->postedUtc) / 3600.0;
                                   std::optional<sdk::PushMap> wanted;
                                   // Drops the six characters of "coins=" and keeps the rest as
                                   // text, so the amount is compared by spelling and not as a
                                   // number. Without the argument `wanted` stays unset, and then
                                   // the notification must carry no data at all.
                                   if (a.size() == 2) wanted = sdk::PushMap{{"coins", a.text(1).substr(6)}};
                                   // Allows 0.05 h, which is three minutes, either way: H of 24
                                   // accepts 23.95 to 24.05. The 1e-9 keeps a difference right at
                                   // the limit from failing through rounding.
                                   const bool hoursOk = std::abs(h - a.number(0)) <= 0.05 + 1e-9;
                                   // The whole data is compared, so a notification with the right
                                   // coins and one more key fails.
                                   if (hoursOk && last->data == wanted) return Outcome::ok();
                                   return Outcome::failed("the last notification due " + a.text(0) + " h after its post with " +
                                                          DataText(wanted) + "; it is due " + Hours(h) + " h after with " +
                                                          DataText(last->data) + " (\"" + last->text + "\")");
                               }});
    t.Add("expect signed-in", {"expect signed-in yes|no", {K::Word},
                               [](const Args& a) { return OneOf(a, 0, {"yes", "no"}, "the answer"); },
                               [](Runner& r, const Args& a) {
                                   const bool in = r.program().services().gameServices().IsAuthenticated();
                                   if (in == (a.text(0) == "yes")) return Outcome::ok();
                                   // Reached only when the answer was wrong, so the expected state
                                   // is the opposite of `in` and the argument need not be read
                                   // again.
                                   return Outcome::failed(std::string("the player signed ") + (in ? "out" : "in") +
                                                          "; they are signed " + (in ? "in" : "out"));
                               }});
    t.Add("expect signins", {"expect signins INTERACTIVE SILENT", {K::Int, K::Int}, nullptr,
                             [](Runner& r, const Args& a) {
                                 const auto& gs = r.program().services().gameServices();
                                 // Both counts have to match, interactive first; a silent sign-in
                                 // where an interactive one was expected fails on both numbers.
                                 if (gs.interactiveSignIns() == a.integer(0) && gs.silentSignIns() == a.integer(1))
                                     return Outcome::ok();
                                 return Outcome::failed(a.text(0) + " interactive and " + a.text(1) +
                                                        " silent sign-ins; there were " +
                                                        std::to_string(gs.interactiveSignIns()) + " and " +
                                                        std::to_string(gs.silentSignIns()));
                             }});
    t.Add("expect gs-screen", {"expect gs-screen none|leaderboard|achievements", {K::Word},
                               [](const Args& a) { return OneOf(a, 0, {"none", "leaderboard", "achievements"}, "the screen"); },
                               [](Runner& r, const Args& a) {
                                   const char* shown = ScreenName(r.program().services().gameServices().screen());
                                   // The left side is a std::string, so this compares the
                                   // characters and not the pointers.
                                   if (a.text(0) == shown) return Outcome::ok();
                                   return Outcome::failed("the game-services screen " + a.text(0) + "; it is " + shown);
                               }});
    t.Add("expect achievement", {"expect achievement K", {K::Int},
                                 [](const Args& a) {
                                     // K becomes the end of the settings key read below: 3 looks
                                     // up "gameservices.achievement_3".
                                     return a.integer(0) >= 1 && a.integer(0) <= 10 ? std::string()
                                                                                    : std::string("K is 1 … 10");
                                 },
                                 [](Runner& r, const Args& a) {
                                     const std::string id =
                                         Settings::Current().Get("gameservices.achievement_" + a.text(0));
                                     // An empty id is reported by itself, so that a gap in the
                                     // settings is not mistaken for an achievement the player has
                                     // not unlocked.
                                     if (id.empty()) return Outcome::failed("achievement " + a.text(0) + " has no id in the settings");
                                     if (r.program().services().gameServices().Unlocked(id)) return Outcome::ok();
                                     return Outcome::failed("achievement " + a.text(0) + " (" + id + ") unlocked; it is not");
                                 }});
    t.Add("expect score-submitted", {"expect score-submitted N|none", {K::Word},
                                     [](const Args& a) -> std::string {
                                         if (a.text(0) == "none") return {};
                                         char* end = nullptr;
                                         // Called only to find where the digits end; the value is
                                         // dropped. "12a" leaves `end` at the "a" and is refused.
                                         // An empty word leaves `end` at the terminator, as a good
                                         // number does, so it needs its own test.
                                         std::strtoll(a.text(0).c_str(), &end, 10);
                                         if (a.text(0).empty() || *end) return "the score is a whole number or none";
                                         return {};
                                     },
                                     [](Runner& r, const Args& a) {
                                         const auto last = r.program().services().gameServices().lastScore();
                                         // Turning the score into text lets one comparison cover
                                         // both a number and "none". The argument must then be
                                         // spelled as std::to_string writes it, without a plus
                                         // sign or leading zeros.
                                         const std::string seen = last ? std::to_string(*last) : "none";
                                         if (seen == a.text(0)) return Outcome::ok();
                                         return Outcome::failed("the last score accepted " + a.text(0) + "; it is " + seen);
                                     }});
    t.Add("expect fullscreen", {"expect fullscreen on|off", {K::Word},
                                [](const Args& a) { return OneOf(a, 0, {"on", "off"}, "full screen"); },
                                [](Runner& r, const Args& a) {
                                    Runtime* rt = r.program().runtime();
                                    // There is no Runtime to read before a boot, so the check then
                                    // fails for "off" as well as for "on".
                                    if (!rt) return Outcome::failed("the game is not running (no boot yet)");
                                    const char* mode = rt->fullScreen ? "on" : "off";
                                    if (a.text(0) == mode) return Outcome::ok();
                                    return Outcome::failed("full screen " + a.text(0) + "; it is " + mode);
                                }});
}

}  // namespace dh::headless
