// The runner's commands for a session a host recorded: its frame times, the input state exactly as
// the host fed it, the world as a desktop has it (ads and sign-ins that the player ends), what the
// player did at the host's overlays, and the saved game the session began with.
#include <charconv>
#include <cmath>

#include "app/headless/ScenarioRunner.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "platform/sdk/sim/SimPush.h"

namespace dh::headless {
namespace {

using K = ArgKind;
using sdk::sim::VideoOutcome;

// Floats as a recorder writes them (the shortest text that reads back as the same float) are read
// as floats, not through a double, so that they come back bit for bit.
bool ReadFloat(const std::string& word, float& out) {
    // Parsing must use up the whole word: "1.5x" stops at the x, `ptr` falls short of the end, and
    // the word is refused. Values too large for a float fail through `ec`, and "inf" and "nan"
    // through the finite test. `out` may have been written even when the answer is false.
    auto res = std::from_chars(word.data(), word.data() + word.size(), out);
    return !word.empty() && res.ec == std::errc() && res.ptr == word.data() + word.size() && std::isfinite(out);
}

// "" when words i … j are floats within `limit` either way.
std::string CheckFloats(const Args& a, std::size_t from, std::size_t to, float limit) {
    // Both ends are included, so `from` equal to `to` checks a single word. The first bad word
    // decides the message.
    for (std::size_t i = from; i <= to; ++i) {
        float v = 0;
        if (!ReadFloat(a.text(i), v)) return "\"" + a.text(i) + "\" is not a number";
        // The limit itself still passes: with 1000, both "1000" and "-1000" are accepted.
        if (std::fabs(v) > limit) return "\"" + a.text(i) + "\" is out of range";
    }
    return {};
}

// Meant for words the command's check has already passed through CheckFloats, which is why the
// result of ReadFloat is not looked at. Parsing the text a second time gives the same float, as
// both go through ReadFloat.
float FloatAt(const Args& a, std::size_t i) {
    float v = 0;
    ReadFloat(a.text(i), v);
    return v;
}

// Gives "" when word `i` is one of `words`, and otherwise a message listing them. For the key
// state, "left" gives: the key is down|up, not "left". The match is exact, capitals included.
std::string OneOf(const Args& a, std::size_t i, std::initializer_list<const char*> words, const char* what) {
    for (const char* w : words)
        if (a.text(i) == w) return {};
    std::string list;
    for (const char* w : words) {
        if (!list.empty()) list += '|';
        list += w;
    }
    return std::string(what) + " is " + list + ", not \"" + a.text(i) + "\"";
}

// Any name but the first two gives Pointer. The commands that call this first limit the word to
// the three device names with OneOf, so a misspelt device never gets this far.
InputDevice DeviceNamed(const std::string& name) {
    if (name == "keyboard") return InputDevice::Keyboard;
    if (name == "controller") return InputDevice::Controller;
    return InputDevice::Pointer;
}

// Runs `feed` on the running game's input state.
template <typename Feed>
Outcome OnInput(Runner& r, Feed&& feed) {
    // Must come first, since the input state is reached through the runtime of a running program.
    // `feed` is called before this returns, so the commands' lambdas may capture their arguments
    // by reference. Its own result is not looked at: once it has been called, the outcome is ok.
    if (!r.program().running()) return Outcome::failed("the game is not running (no boot yet)");
    feed(r.program().runtime()->input());
    return Outcome::ok();
}

constexpr float kPixels = 100000;  // as the player's commands: far off the screen is a slip

}  // namespace

// The `feed` commands declare their decimal values as plain words, not numbers, so that the text
// reaches ReadFloat untouched. Their checks call CheckFloats on those words and their actions read
// them again with FloatAt. The word positions given to both must agree with the usage line.
void AddHostCommands(CommandTable& t) {
    t.Add("frame-time", {"frame-time S", {K::Number},
                         [](const Args& a) {
                             const double s = a.number(0);
                             // Written as what is allowed, not what is refused, so that a NaN also
                             // fails, because every comparison with it is false. Both ends are
                             // accepted, and 0 is refused.
                             return s >= 1e-6 && s <= 1 ? std::string() : "S must be 0.000001 … 1 seconds; it is " + a.text(0);
                         },
                         [](Runner& r, const Args& a) {
                             // Goes to the runner, not to the running game, so there is no test
                             // for a boot here, unlike the `feed` commands.
                             r.SetFrameSeconds(a.number(0));
                             return Outcome::ok();
                         }});

    // ---- the input state, as a host feeds it ----------------------------------------------------
    t.Add("feed back", {"feed back", {}, nullptr, [](Runner& r, const Args&) {
                            return OnInput(r, [](Input& in) { in.PressBack(); });
                        }});
    // STEPS may be a fraction and may be negative, up to 1000 either way.
    t.Add("feed scroll", {"feed scroll STEPS", {K::Word}, [](const Args& a) { return CheckFloats(a, 0, 0, 1000); },
                          [](Runner& r, const Args& a) {
                              return OnInput(r, [&](Input& in) { in.AddScroll(FloatAt(a, 0)); });
                          }});
    // Only words 1 and 2 are coordinates; word 0 is the integer ID. `feed touch-move` and `feed
    // touch-end` name their touch by such an ID too, so a script has to repeat the one it began
    // with.
    t.Add("feed touch-begin", {"feed touch-begin ID X Y", {K::Int, K::Word, K::Word},
                               [](const Args& a) { return CheckFloats(a, 1, 2, kPixels); },
                               [](Runner& r, const Args& a) {
                                   return OnInput(r, [&](Input& in) {
                                       in.TouchBegin(a.integer(0), {FloatAt(a, 1), FloatAt(a, 2)});
                                   });
                               }});
    t.Add("feed touch-move", {"feed touch-move ID X Y", {K::Int, K::Word, K::Word},
                              [](const Args& a) { return CheckFloats(a, 1, 2, kPixels); },
                              [](Runner& r, const Args& a) {
                                  return OnInput(r, [&](Input& in) {
                                      in.TouchMove(a.integer(0), {FloatAt(a, 1), FloatAt(a, 2)});
                                  });
                              }});
    // Takes no position, just the ID, so nothing is left for a check to judge beyond the declared
    // Int.
    t.Add("feed touch-end", {"feed touch-end ID", {K::Int}, nullptr, [](Runner& r, const Args& a) {
                                 return OnInput(r, [&](Input& in) { in.TouchEnd(a.integer(0)); });
                             }});
    t.Add("feed pointer", {"feed pointer held|free X Y", {K::Word, K::Word, K::Word},
                           [](const Args& a) {
                               // The state word is judged before the coordinates, so a line wrong
                               // in both is reported for "held|free".
                               if (auto e = OneOf(a, 0, {"held", "free"}, "the pointer"); !e.empty()) return e;
                               return CheckFloats(a, 1, 2, kPixels);
                           },
                           [](Runner& r, const Args& a) {
                               return OnInput(r, [&](Input& in) {
                                   // "free" still passes a position on, so the pointer can move
                                   // without being held.
                                   in.SetPrimaryPointer(a.text(0) == "held", {FloatAt(a, 1), FloatAt(a, 2)});
                               });
                           }});
    t.Add("feed axes", {"feed axes DX DY", {K::Word, K::Word}, [](const Args& a) { return CheckFloats(a, 0, 1, kPixels); },
                        [](Runner& r, const Args& a) {
                            return OnInput(r, [&](Input& in) { in.SetPointerAxes(FloatAt(a, 0), FloatAt(a, 1)); });
                        }});
    t.Add("feed key", {"feed key NAME down|up keyboard|controller|pointer", {K::Word, K::Word, K::Word},
                       [](const Args& a) {
                           // The state and the device are limited to known words. NAME is passed
                           // on as written.
                           if (auto e = OneOf(a, 1, {"down", "up"}, "the key"); !e.empty()) return e;
                           return OneOf(a, 2, {"keyboard", "controller", "pointer"}, "the device");
                       },
                       [](Runner& r, const Args& a) {
                           return OnInput(r, [&](Input& in) {
                               in.SetKey(a.text(0), a.text(1) == "down", DeviceNamed(a.text(2)));
                           });
                       }});
    t.Add("feed axis", {"feed axis NAME VALUE keyboard|controller|pointer", {K::Word, K::Word, K::Word},
                        [](const Args& a) {
                            // Word 1 is the value and word 2 the device; the value is checked
                            // first, and its limit is 1000 either way.
                            if (auto e = CheckFloats(a, 1, 1, 1000); !e.empty()) return e;
                            return OneOf(a, 2, {"keyboard", "controller", "pointer"}, "the device");
                        },
                        [](Runner& r, const Args& a) {
                            return OnInput(r, [&](Input& in) { in.SetAxis(a.text(0), FloatAt(a, 1), DeviceNamed(a.text(2))); });
                        }});

    // ---- the world of a desktop, and what its player did at the overlays -------------------------
    t.Add("hosted", {"hosted VIDEO_SECONDS", {K::Number}, [](const Args& a) { return CheckSeconds(a, 0, "VIDEO_SECONDS"); },
                     [](Runner& r, const Args& a) {
                         auto& services = r.program().services();
                         // Works on a copy of the current timing, so changing the video length
                         // leaves the other timings as they were.
                         sdk::sim::SimTiming timing = services.timing();
                         timing.videoSeconds = a.number(0);
                         services.SetTiming(timing);
                         // Hands the end of an ad to the host, which the script plays with `host
                         // end-ad`.
                         services.SetEnding(sdk::sim::AdEnding::ByHost);
                         return Outcome::ok();
                     }});
    t.Add("host end-ad", {"host end-ad finish|skip|close-early", {K::Word},
                          [](const Args& a) { return OneOf(a, 0, {"finish", "skip", "close-early"}, "the end"); },
                          [](Runner& r, const Args& a) {
                              // The check has limited the word to three, so the last branch can
                              // only be "close-early".
                              const VideoOutcome how = a.text(0) == "finish" ? VideoOutcome::Finish
                                                       : a.text(0) == "skip" ? VideoOutcome::Skip
                                                                             : VideoOutcome::CloseEarly;
                              // A false answer becomes a failure, so a script that ends an ad at
                              // the wrong moment stops matching the session visibly. The message
                              // names what was expected first, then what was found, as the other
                              // commands do.
                              if (r.program().services().EndFullScreen(how)) return Outcome::ok();
                              return Outcome::failed("a full-screen ad for the player to end; none is up");
                          }});
    t.Add("host signin", {"host signin accept|cancel", {K::Word},
                          [](const Args& a) { return OneOf(a, 0, {"accept", "cancel"}, "the answer"); },
                          [](Runner& r, const Args& a) {
                              // "cancel" is an answer as well and succeeds like "accept". The
                              // command fails only when AnswerSignIn returns false.
                              if (r.program().services().gameServices().AnswerSignIn(a.text(0) == "accept"))
                                  return Outcome::ok();
                              return Outcome::failed("a sign-in waiting for the player's answer; none is");
                          }});
    t.Add("host open-notification", {"host open-notification ID", {K::Int}, nullptr, [](Runner& r, const Args& a) {
                                         // The ID is handed over as an integer, while the failure
                                         // message quotes the word as typed.
                                         if (r.program().services().push().Open(a.integer(0))) return Outcome::ok();
                                         return Outcome::failed("notification " + a.text(0) +
                                                                " in the tray to open; it is not there");
                                     }});
    t.Add("host fullscreen", {"host fullscreen on|off", {K::Word},
                              [](const Args& a) { return OneOf(a, 0, {"on", "off"}, "full screen"); },
                              [](Runner& r, const Args& a) {
                                  // Full screen is a field of the runtime, not of its input, so
                                  // OnInput does not fit and the same test is repeated here before
                                  // the runtime is touched.
                                  if (!r.program().running()) return Outcome::failed("the game is not running (no boot yet)");
                                  r.program().runtime()->fullScreen = a.text(0) == "on";
                                  return Outcome::ok();
                              }});
    t.Add("start-from", {"start-from DIR", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                             std::filesystem::path dir = a.text(0);
                             // A relative DIR counts from the script's folder, not the working
                             // directory, so a script and its saved game can be moved together.
                             // With the script in runs/a, "save" becomes runs/a/save. An absolute
                             // DIR is used as it is.
                             if (dir.is_relative()) dir = r.options().scriptDir / dir;
                             std::string error;
                             // `error` is passed in to carry the reason for a failure, which is
                             // joined to the full path tried.
                             if (r.program().TakeDataFrom(dir, error)) return Outcome::ok();
                             return Outcome::failed("the saved game of " + dir.string() + "; " + error);
                         }});
}

}  // namespace dh::headless
