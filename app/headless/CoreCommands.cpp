// The runner's commands for the program and time, the player, the store, and the checks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/headless/ScenarioRunner.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/internal/World.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"
#include "state/GameEnums.h"

namespace dh::headless {
namespace {

using K = ArgKind;

// Puts quotes round a text for a failure message and escapes nothing inside it. Output that has to
// stay one readable word, as in "dump", goes through QuoteWord instead.
std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

std::string Seconds(double s) { return ThreeDecimals(s); }

// Screen positions and pointer motions, in pixels: far beyond the 1920×1080 screen is a slip.
constexpr double kMaxPixels = 100000;
// Checks the arguments from `from` to `to`, both included, and returns an empty string when they
// are in range. "touch begin" passes 1 and 2, as argument 0 is the finger's ID, while "pointer"
// passes 0 and 1. Exactly 100000 is still accepted.
std::string CheckPixels(const Args& a, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i)
        if (std::fabs(a.number(i)) > kMaxPixels)
            return "\"" + a.text(i) + "\" is too far off the screen (at most 100000 pixels either way)";
    return {};
}

// Handlers that go through the runtime or the scene's objects call this first and return its
// failure as their own, because before boot there is no runtime to use.
Outcome NeedsGame(Runner& r) {
    if (!r.program().running()) return Outcome::failed("the game is not running (no boot yet)");
    return Outcome::ok();
}

// The store's value under `key` as text, or nothing when absent.
std::optional<std::string> StoredText(PrefsStore& store, std::string_view key) {
    // Numbers become decimal text, so a check compares one way for both types: the int 5 and the
    // string "5" both read as 5. A stored empty string is a value and differs from an absent key.
    for (auto& [k, v] : store.All()) {
        if (k != key) continue;
        if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
        return std::get<std::string>(v);
    }
    return std::nullopt;
}

// Names at most four objects by path, so that a failure stays readable when many share a name: six
// objects give four paths and then an ellipsis.
std::string Describe(const std::vector<GameObject*>& objs) {
    std::string s;
    for (std::size_t i = 0; i < objs.size() && i < 4; ++i) {
        if (i) s += ", ";
        s += Runner::PathOf(*objs[i]);
    }
    if (objs.size() > 4) s += ", …";
    return s;
}

// The one active object named `name` that has a component T; a failure says what was found.
template <typename T>
GameObject* OneWith(Runner& r, std::string_view name, std::string& why) {
    // False asks for inactive objects too, which lets the messages below tell a missing object
    // from one without the component and from inactive namesakes. `why` is written only when null
    // is returned.
    auto all = r.FindObjects(name, false);
    std::vector<GameObject*> with, activeWith;
    for (GameObject* o : all)
        if (o->GetComponent<T>()) {
            with.push_back(o);
            if (o->activeInHierarchy()) activeWith.push_back(o);
        }
    // A single active object wins however many inactive ones share its name: one active and two
    // inactive is no ambiguity, while two active ones are.
    if (activeWith.size() == 1) return activeWith[0];
    if (activeWith.size() > 1) {
        why = std::to_string(activeWith.size()) + " active objects are named " + Quoted(name) + " (" +
              Describe(activeWith) + "); name one by its path";
        return nullptr;
    }
    if (with.size() == 1) return with[0];  // an inactive one: checks may still read it
    if (all.empty()) {
        why = "no object named " + Quoted(name);
    } else if (with.empty()) {
        why = "the object " + Quoted(name) + " has no such element";
    } else {
        why = std::to_string(with.size()) + " inactive objects are named " + Quoted(name) + "; name one by its path";
    }
    return nullptr;
}

// Commands that start the game, move it through time, or prepare what is watched and logged. Waits
// run frames until a condition holds or a limit of real time is reached, so a scenario that cannot
// go on fails instead of hanging.
void AddProgramCommands(CommandTable& t) {
    t.Add("boot", {"boot", {}, nullptr, [](Runner& r, const Args&) {
                       r.program().Boot();
                       return Outcome::ok();
                   }});
    t.Add("restart", {"restart", {}, nullptr, [](Runner& r, const Args&) {
                          r.program().Restart();
                          // A quit noted in the earlier run and the fingers still down in it must
                          // not carry over into the restarted game.
                          r.ClearQuit();
                          r.ForgetFingers();
                          return Outcome::ok();
                      }});
    t.Add("load-scene", {"load-scene NAME", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                             const std::string& name = a.text(0);
                             Program& p = r.program();
                             // Without a running game the scene is booted into directly. With one,
                             // the switch is asked of the runtime, and the name is looked up first
                             // so that a bad one fails before anything is requested.
                             if (!p.running()) {
                                 if (!p.BootInto(name))
                                     return Outcome::failed("scene " + Quoted(name) + " is not in the scene list");
                                 return Outcome::ok();
                             }
                             Runtime& rt = *p.runtime();
                             if (rt.SceneIndex(name) < 0)
                                 return Outcome::failed("scene " + Quoted(name) + " is not in the scene list");
                             rt.RequestLoad(rt.SceneIndex(name));
                             r.Step();  // the switch happens at the end of this frame
                             return Outcome::ok();
                         }});
    t.Add("frames", {"frames N", {K::Int},
                     [](const Args& a) {
                         // Bounded here so that a mistyped number is refused with its limit named,
                         // before any frame is run.
                         return a.integer(0) >= 0 && a.integer(0) <= kMaxScriptFrames
                                    ? std::string()
                                    : "N must be 0 … " + std::to_string(kMaxScriptFrames) + " frames; it is " +
                                          a.text(0);
                     },
                     [](Runner& r, const Args& a) {
                         for (int i = 0; i < a.integer(0); ++i) r.Step();
                         return Outcome::ok();
                     }});
    t.Add("wait", {"wait S", {K::Number}, [](const Args& a) { return CheckSeconds(a, 0, "S"); },
                   [](Runner& r, const Args& a) {
                       // The target is on the game clock, the limit in real time: S plus 600 s.
                       // With a time scale of 0.5, "wait 2" needs about 4 s of real time; with a
                       // time scale of 0 the game clock stands still and the limit ends the wait.
                       double target = r.GameClock() + a.number(0);
                       double start = r.GameClock();
                       // The clock is a sum of many frame lengths and may end a hair below the
                       // target; the small tolerance keeps that from costing one more frame.
                       if (r.RunUntil([&] { return r.GameClock() >= target - 1e-9; }, 600.0 + a.number(0)))
                           return Outcome::ok();
                       return Outcome::failed("the game clock to advance by " + Seconds(a.number(0)) +
                                              " s; it advanced by " + Seconds(r.GameClock() - start) +
                                              " s in 600 s of real time (time scale " +
                                              (r.program().running() ? ToText(r.program().runtime()->clock().timeScale)
                                                                     : std::string("n/a, not booted")) +
                                              ")");
                   }});
    t.Add("wait-real", {"wait-real S", {K::Number}, [](const Args& a) { return CheckSeconds(a, 0, "S"); },
                        [](Runner& r, const Args& a) {
                            // Rounds to the nearest whole frame, since a division that lands just
                            // under a whole number would otherwise lose one. At 1/60 s a frame, 1
                            // s is 60 frames, 0.01 s is 0.6 and runs one, 0.005 s is 0.3 and runs
                            // none.
                            const auto frames = static_cast<long>(std::llround(a.number(0) / r.options().frameSeconds));
                            for (long i = 0; i < frames; ++i) r.Step();
                            return Outcome::ok();
                        }});
    t.Add("until-log", {"until-log TEXT [S]", {K::Word, K::OptionalNumber},
                        [](const Args& a) { return CheckSeconds(a, 1, "S"); },
                        [](Runner& r, const Args& a) {
                            const std::string& text = a.text(0);
                            // The limit is optional, 60 s of real time when left out. The
                            // condition counts lines in the current window, so one printed before
                            // this command but after the last mark satisfies it too.
                            double limit = a.has(1) ? a.number(1) : 60.0;
                            if (r.RunUntil([&] { return r.CountInWindow(text) > 0; }, limit)) return Outcome::ok();
                            return Outcome::failed("a log line containing " + Quoted(text) + " within " +
                                                   Seconds(limit) + " s of real time; none was printed");
                        }});
    t.Add("until-scene", {"until-scene NAME [S]", {K::Word, K::OptionalNumber},
                          [](const Args& a) { return CheckSeconds(a, 1, "S"); },
                          [](Runner& r, const Args& a) {
                              const std::string& name = a.text(0);
                              double limit = a.has(1) ? a.number(1) : 60.0;
                              // Active and started, as a player first sees it: a scene loaded before
                              // any frame starts at the top of the next one.
                              auto active = [&] {
                                  // The runtime is fetched anew at each test and not held across
                                  // frames, and a game that is not running simply counts as not
                                  // there yet.
                                  if (!r.program().running()) return false;
                                  Runtime& rt = *r.program().runtime();
                                  return rt.ActiveSceneName() == name && rt.ActiveSceneStarted();
                              };
                              if (r.RunUntil(active, limit)) return Outcome::ok();
                              std::string now = r.program().running()
                                                    ? std::string(r.program().runtime()->ActiveSceneName())
                                                    : std::string("none (not booted)");
                              return Outcome::failed("scene " + Quoted(name) + " within " + Seconds(limit) +
                                                     " s of real time; the active scene is " + Quoted(now));
                          }});
    t.Add("seed", {"seed N", {K::Word},
                   [](const Args& a) {
                       // The seed is taken as a word, because its range of 64 unsigned bits is
                       // wider than an int argument. from_chars refuses signs, empty text and
                       // values too large; the comparison of res.ptr with the end refuses trailing
                       // characters, so "12x" fails although 12 was read.
                       std::uint64_t v = 0;
                       const std::string& w = a.text(0);
                       auto res = std::from_chars(w.data(), w.data() + w.size(), v);
                       return res.ec == std::errc() && res.ptr == w.data() + w.size()
                                  ? std::string()
                                  : "N must be a whole number 0 … 18446744073709551615; it is " + w;
                   },
                   [](Runner& r, const Args& a) {
                       std::uint64_t v = 0;
                       const std::string& w = a.text(0);
                       // The result is not looked at, since the check has already parsed this same
                       // text to its end.
                       std::from_chars(w.data(), w.data() + w.size(), v);
                       r.program().SetSeed(v);
                       return Outcome::ok();
                   }});
    // Once a watch is on, the store commands below have to tell it to forget, or their writes
    // would be taken for the game's.
    t.Add("watch invariants", {"watch invariants", {}, nullptr, [](Runner& r, const Args&) {
                                   r.WatchInvariants();
                                   return Outcome::ok();
                               }});
    // Begins a new window of log lines. "until-log" and the log checks count from here, so a mark
    // before an action keeps earlier lines from answering for it.
    t.Add("mark", {"mark", {}, nullptr, [](Runner& r, const Args&) {
                       r.Mark();
                       return Outcome::ok();
                   }});
}

// What a player can do: press, hold, touch, point and go back. Each command first makes sure that
// the game is running, then goes through the game's interface or input instead of calling game
// code itself.
void AddPlayerCommands(CommandTable& t) {
    t.Add("press", {"press NAME", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                        if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                        const std::string& name = a.text(0);
                        // `seen` holds all buttons of that name, `ready` those that can be pressed
                        // now, `covered` those that could be but for a page in front. Only `ready`
                        // decides the press; the other two serve to explain a failure.
                        std::vector<GameObject*> ready, seen, covered;
                        for (GameObject* o : r.FindObjects(name, false)) {
                            auto* b = o->GetComponent<Button>();
                            if (!b) continue;
                            seen.push_back(o);
                            // As a player's click: nothing behind the page in front can be pressed.
                            if (b->CanPress()) (ui::Covered(*o) ? covered : ready).push_back(o);
                        }
                        // Covered buttons do not make a name ambiguous: with a Close button on a
                        // page and another on the page in front, the front one is pressed. Two
                        // that are both ready must be told apart by path.
                        if (ready.size() > 1)
                            return Outcome::failed("one active, interactable button named " + Quoted(name) +
                                                   "; found " + std::to_string(ready.size()) + " (" +
                                                   Describe(ready) + "): name one by its path");
                        if (ready.empty()) {
                            std::string found = "no button of that name";
                            // Reasons go from the nearest miss to the farthest: covered, then the
                            // state of the first button found, then an object without a button,
                            // then no such object.
                            if (!covered.empty()) {
                                GameObject* front = ui::FrontPage();
                                found = "it is covered by the page in front (" +
                                        Quoted(front ? front->name : std::string("?")) + ")";
                            } else if (!seen.empty()) {
                                auto* b = seen[0]->GetComponent<Button>();
                                // Order matters: this button failed CanPress, so once being
                                // inactive and not being interactable are ruled out, what is left
                                // is that it is disabled.
                                found = !seen[0]->activeInHierarchy() ? "it is inactive"
                                        : !b->interactable           ? "it is not interactable"
                                                                     : "it is disabled";
                            } else if (!r.FindObjects(name, false).empty()) {
                                found = "the object has no button";
                            }
                            return Outcome::failed("an active, interactable button named " + Quoted(name) + "; " +
                                                   found);
                        }
                        // A full-screen ad covers the game, as on a phone: the press lands on the ad.
                        if (r.program().services().FullScreenUp()) {
                            r.out() << "# press " << name << ": a full-screen ad is on screen and takes the press\n";
                            return Outcome::ok();
                        }
                        ui::Press(*ready[0]);
                        return Outcome::ok();
                    }});
    // A hold is a finger put down on the centre of the object, through the same event step as the
    // player's fingers: what is drawn in front of it there is what the finger lands on.
    t.Add("hold", {"hold NAME", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                       if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                       const std::string& name = a.text(0);
                       // True asks for active objects only, as a finger cannot be put on something
                       // that is not on the page.
                       auto objs = r.FindObjects(name, true);
                       if (objs.empty()) return Outcome::failed("an active object named " + Quoted(name) + "; none");
                       if (objs.size() > 1)
                           return Outcome::failed("one active object named " + Quoted(name) + "; found " +
                                                  std::to_string(objs.size()) + " (" + Describe(objs) + ")");
                       GameObject& target = *objs[0];
                       // The finger goes to the object's centre, which takes a Widget to work out.
                       if (!target.GetComponent<Widget>())
                           return Outcome::failed("a page element named " + Quoted(name) +
                                                  " for a finger to land on; the object has none");
                       // The name is what "release" finds the finger by, so it can be held by one
                       // finger at a time.
                       for (const Runner::Finger& f : r.fingers)
                           if (f.held == name) return Outcome::failed("a free " + Quoted(name) + " to hold; it is held already");
                       const Vec2 at = ui::CentreOf(target);
                       GameObject* lands = ui::EventSystem::PointerTarget(at);
                       // Walks up the parents from `inner`, starting with `inner` itself, so an
                       // object counts as within itself.
                       auto within = [](const GameObject* inner, const GameObject* outer) {
                           for (; inner; inner = inner->parent())
                               if (inner == outer) return true;
                           return false;
                       };
                       // Either direction will do: the finger may land on a child, such as the
                       // label on a button, or on a parent that takes the touch for the object.
                       // Landing on a sibling or on another page means that something is in front,
                       // and the hold fails with the path of what was hit.
                       if (!lands || !(within(lands, &target) || within(&target, lands)))
                           return Outcome::failed("a finger on the centre of " + Quoted(name) + " to land on it; it lands on " +
                                                  (lands ? Quoted(Runner::PathOf(*lands)) : std::string("nothing")));
                       // Takes the lowest free ID from kFirstHoldFinger up: with the first two in
                       // use, the third is taken, and a released ID is used again.
                       int id = Runner::kFirstHoldFinger;
                       while (std::any_of(r.fingers.begin(), r.fingers.end(),
                                          [&](const Runner::Finger& f) { return f.id == id; }))
                           ++id;
                       r.FingerDown(id, at, name);
                       return Outcome::ok();
                   }});
    t.Add("release", {"release NAME", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                          if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                          // Found by the name as written in the "hold" command, so both have to
                          // spell it alike: a hold made by path is released by that same path.
                          for (const Runner::Finger& f : r.fingers)
                              if (f.held == a.text(0)) {
                                  // The loop is left straight after this call, so it does not
                                  // matter to it if lifting the finger changes r.fingers.
                                  r.FingerUp(f.id);
                                  return Outcome::ok();
                              }
                          return Outcome::failed("a hold of " + Quoted(a.text(0)) + " to release; there is none");
                      }});
    t.Add("key back", {"key back", {}, nullptr, [](Runner& r, const Args&) {
                           if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                           // No frame is run by this handler; the script needs a command such as
                           // "frames" or "wait" for the game to go on from here.
                           r.program().runtime()->input().PressBack();
                           return Outcome::ok();
                       }});
    // The script chooses the ID and uses it again to move and lift the finger. No name is passed,
    // unlike in a hold, so "touch end" lifts it by ID.
    t.Add("touch begin", {"touch begin ID X Y", {K::Int, K::Number, K::Number},
                          [](const Args& a) { return CheckPixels(a, 1, 2); },
                          [](Runner& r, const Args& a) {
                              if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                              r.FingerDown(a.integer(0),
                                           {static_cast<float>(a.number(1)), static_cast<float>(a.number(2))});
                              return Outcome::ok();
                          }});
    t.Add("touch move", {"touch move ID X Y", {K::Int, K::Number, K::Number},
                         [](const Args& a) { return CheckPixels(a, 1, 2); },
                         [](Runner& r, const Args& a) {
                             if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                             r.FingerMoved(a.integer(0),
                                           {static_cast<float>(a.number(1)), static_cast<float>(a.number(2))});
                             return Outcome::ok();
                         }});
    t.Add("touch end", {"touch end ID", {K::Int}, nullptr, [](Runner& r, const Args& a) {
                            if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                            r.FingerUp(a.integer(0));
                            return Outcome::ok();
                        }});
    t.Add("pointer", {"pointer DX DY", {K::Number, K::Number}, [](const Args& a) { return CheckPixels(a, 0, 1); },
                      [](Runner& r, const Args& a) {
                          if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                          auto dx = static_cast<float>(a.number(0)), dy = static_cast<float>(a.number(1));
                          Input& in = r.program().runtime()->input();
                          in.SetPointerAxes(dx, dy);
                          // "pointer 0 0" lets go of the pointer; any other motion keeps it held
                          // by the axes. The flag is set before UpdatePrimaryPointer so that the
                          // update runs with the new state.
                          r.pointerHeldByAxes = dx != 0 || dy != 0;
                          r.UpdatePrimaryPointer();
                          return Outcome::ok();
                      }});
}

// Writes to the store directly and does not ask for a running game, so a scenario can lay out
// saved values before boot. After each write the invariant watch, if there is one, is told to
// forget what it knew.
void AddStoreCommands(CommandTable& t) {
    // The type is kept in the store: this writes an int and the next command a string, even where
    // "expect prefs" would read both as the same text.
    t.Add("prefs set-int", {"prefs set-int KEY N", {K::Word, K::Int}, nullptr, [](Runner& r, const Args& a) {
                                r.store().SetInt(a.text(0), a.integer(1));
                                if (Invariants* w = r.invariants()) w->Forget();  // not the game's own write
                                return Outcome::ok();
                            }});
    t.Add("prefs set-string", {"prefs set-string KEY TEXT", {K::Word, K::Word}, nullptr,
                               [](Runner& r, const Args& a) {
                                   r.store().SetString(a.text(0), a.text(1));
                                if (Invariants* w = r.invariants()) w->Forget();  // not the game's own write
                                   return Outcome::ok();
                               }});
    t.Add("prefs delete", {"prefs delete KEY", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                               r.store().DeleteKey(a.text(0));
                                if (Invariants* w = r.invariants()) w->Forget();  // not the game's own write
                               return Outcome::ok();
                           }});
}

// Checks look at the state as it stands and run no frames; a scenario that has to wait for
// something uses the "until" commands first. A failure says what was expected and, after a
// semicolon, what was found.
void AddChecks(CommandTable& t) {
    t.Add("expect scene", {"expect scene NAME", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                               // Compares the name only. Unlike "until-scene" it does not ask
                               // whether the scene has started.
                               std::string now = r.program().running()
                                                     ? std::string(r.program().runtime()->ActiveSceneName())
                                                     : std::string("none (not booted)");
                               if (now == a.text(0)) return Outcome::ok();
                               return Outcome::failed("scene " + Quoted(a.text(0)) + "; the active scene is " +
                                                      Quoted(now));
                           }});
    t.Add("expect prefs", {"expect prefs KEY VALUE", {K::Word, K::Word}, nullptr, [](Runner& r, const Args& a) {
                               auto stored = StoredText(r.store(), a.text(0));
                               std::string found = stored ? Quoted(*stored) : std::string("absent");
                               // The word absent is reserved: it asks that the key not exist, so
                               // it does not match a stored string with that text. Any other value
                               // needs the key to be there and its text to be equal, so 5 does not
                               // match 05.
                               bool pass = a.text(1) == "absent" ? !stored : (stored && *stored == a.text(1));
                               if (pass) return Outcome::ok();
                               return Outcome::failed("prefs " + a.text(0) + " = " +
                                                      (a.text(1) == "absent" ? "absent" : Quoted(a.text(1))) +
                                                      "; found " + found);
                           }});
    t.Add("expect log", {"expect log TEXT", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                             if (r.CountInWindow(a.text(0)) > 0) return Outcome::ok();
                             return Outcome::failed("a log line containing " + Quoted(a.text(0)) +
                                                    " since the last mark; none");
                         }});
    // A negative number is refused here, because the comparison below casts it to an unsigned
    // type, where -1 would become a huge count.
    t.Add("expect log-count", {"expect log-count N TEXT", {K::Int, K::Word},
                               [](const Args& a) { return a.integer(0) < 0 ? std::string("N must not be negative") : ""; },
                               [](Runner& r, const Args& a) {
                                   std::size_t n = r.CountInWindow(a.text(1));
                                   // The count must match exactly; a line too many fails as well
                                   // as one too few.
                                   if (n == static_cast<std::size_t>(a.integer(0))) return Outcome::ok();
                                   return Outcome::failed(std::to_string(a.integer(0)) + " log lines containing " +
                                                          Quoted(a.text(1)) + " since the last mark; found " +
                                                          std::to_string(n));
                               }});
    t.Add("expect no-log", {"expect no-log TEXT", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                                std::size_t n = r.CountInWindow(a.text(0));
                                if (n == 0) return Outcome::ok();
                                std::string first;
                                // The count alone does not say what was printed, so the first
                                // offending line is looked up for the message.
                                for (auto& l : r.WindowLines())
                                    if (l.find(a.text(0)) != std::string::npos) {
                                        first = l;
                                        break;
                                    }
                                return Outcome::failed("no log line containing " + Quoted(a.text(0)) +
                                                       " since the last mark; found " + std::to_string(n) +
                                                       ", the first: " + Quoted(first));
                            }});
    // Builds the handler for both "expect active" and "expect inactive". The wanted state is
    // captured by value, as the handler outlives this call.
    auto activity = [](bool wantActive) {
        return [wantActive](Runner& r, const Args& a) {
            auto objs = r.FindObjects(a.text(0), false);
            if (objs.empty()) return Outcome::failed("an object named " + Quoted(a.text(0)) + "; none exists");
            bool anyActive = false;
            // One active object makes the name active. With three of a name and one of them
            // active, "expect active" passes and "expect inactive" fails. A name that matches
            // nothing fails both, so a typing slip cannot pass as inactive.
            for (GameObject* o : objs) anyActive = anyActive || o->activeInHierarchy();
            if (anyActive == wantActive) return Outcome::ok();
            return Outcome::failed(Quoted(a.text(0)) + (wantActive ? " active" : " inactive") + "; it is " +
                                   (anyActive ? "active" : "inactive"));
        };
    };
    t.Add("expect active", {"expect active NAME", {K::Word}, nullptr, activity(true)});
    t.Add("expect inactive", {"expect inactive NAME", {K::Word}, nullptr, activity(false)});
    t.Add("expect text", {"expect text NAME TEXT", {K::Word, K::Word}, nullptr, [](Runner& r, const Args& a) {
                              std::string why;
                              // May return an inactive object when it is the only one with a Text,
                              // so a text can be checked while its page is hidden.
                              GameObject* o = OneWith<Text>(r, a.text(0), why);
                              if (!o) return Outcome::failed("text of " + Quoted(a.text(0)) + " = " +
                                                             Quoted(a.text(1)) + "; " + why);
                              // No null check is needed: OneWith returns only objects that have
                              // the component.
                              const std::string& now = o->GetComponent<Text>()->text;
                              if (now == a.text(1)) return Outcome::ok();
                              return Outcome::failed("text of " + Quoted(a.text(0)) + " = " + Quoted(a.text(1)) +
                                                     "; it reads " + Quoted(now));
                          }});
    // Builds both interactable checks. A button that is missing or ambiguous fails either one, so
    // "expect not-interactable" needs a button that exists.
    auto interactable = [](bool want) {
        return [want](Runner& r, const Args& a) {
            std::string why;
            GameObject* o = OneWith<Button>(r, a.text(0), why);
            std::string expected = Quoted(a.text(0)) + (want ? " interactable" : " not interactable");
            if (!o) return Outcome::failed(expected + "; " + why);
            // Tells whether the button itself can be pressed, not whether a page lies over it. A
            // covered button can pass "expect interactable" and still be refused by "press";
            // "expect covered" asks about the page.
            bool can = o->GetComponent<Button>()->CanPress();
            if (can == want) return Outcome::ok();
            return Outcome::failed(expected + "; it " + (can ? "can" : "cannot") + " be pressed");
        };
    };
    t.Add("expect covered", {"expect covered NAME", {K::Word}, nullptr, [](Runner& r, const Args& a) {
                                 std::string why;
                                 GameObject* o = OneWith<Button>(r, a.text(0), why);
                                 const std::string expected = Quoted(a.text(0)) + " covered by a page in front";
                                 if (!o) return Outcome::failed(expected + "; " + why);
                                 // Tested before covering, since OneWith may hand back an inactive
                                 // button and that is a different answer from a covered one.
                                 if (!o->activeInHierarchy())
                                     return Outcome::failed(expected + "; it is inactive");
                                 if (ui::Covered(*o)) return Outcome::ok();
                                 // The button may belong to no page, in which case the message
                                 // leaves the page out.
                                 GameObject* page = ui::PageOf(*o);
                                 return Outcome::failed(expected + "; it is in front" +
                                                        (page ? " on " + Quoted(page->name) : std::string()));
                             }});
    t.Add("expect interactable", {"expect interactable NAME", {K::Word}, nullptr, interactable(true)});
    t.Add("expect not-interactable", {"expect not-interactable NAME", {K::Word}, nullptr, interactable(false)});
    t.Add("expect timescale", {"expect timescale X", {K::Number}, nullptr, [](Runner& r, const Args& a) {
                                   if (auto o = NeedsGame(r); o.kind != Outcome::Ok) return o;
                                   float now = r.program().runtime()->clock().timeScale;
                                   // The scale is a float and the argument a double, so equality
                                   // would fail for values such as 0.1, which the two types round
                                   // differently; the difference is near 0.0000000015, well within
                                   // the tolerance.
                                   if (std::fabs(now - a.number(0)) < 1e-6) return Outcome::ok();
                                   return Outcome::failed("time scale " + a.text(0) + "; it is " + ToText(now));
                               }});
    t.Add("expect coins", {"expect coins N", {K::Int}, nullptr, [](Runner& r, const Args& a) {
                               // Compared as text through StoredText. An absent key is not zero:
                               // "expect coins 0" fails until a value has been stored.
                               auto stored = StoredText(r.store(), GameEnums::TotalCoins);
                               if (stored && *stored == std::to_string(a.integer(0))) return Outcome::ok();
                               return Outcome::failed("TotalCoins = " + a.text(0) + "; found " +
                                                      (stored ? *stored : std::string("absent")));
                           }});
}

// Writes the state as lines starting with "# ": the scene, the stored values, then the objects.
// Before boot the scene line and the values are still written, and the dump ends there without
// failing.
void AddDump(CommandTable& t) {
    t.Add("dump", {"dump", {}, nullptr, [](Runner& r, const Args&) {
                       std::ostream& out = r.out();
                       Program& p = r.program();
                       out << "# scene "
                           << (p.running() ? QuoteWord(p.runtime()->ActiveSceneName()) : std::string("(not booted)"))
                           << '\n';
                       for (auto& [k, v] : p.store().All()) {
                           // The type is written out, so an int 5 and a string "5", which "expect
                           // prefs" treats alike, can be told apart here.
                           if (auto* i = std::get_if<int>(&v)) {
                               out << "# prefs " << QuoteWord(k) << " int " << *i << '\n';
                           } else {
                               out << "# prefs " << QuoteWord(k) << " string " << QuoteWord(std::get<std::string>(v))
                                   << '\n';
                           }
                       }
                       if (!p.running()) return Outcome::ok();
                       for (internal::ObjectSet* set : p.runtime()->world().LoadedSets())
                           for (auto& o : set->objects) {
                               // Only what is active is listed, and objects already asked to be
                               // destroyed are left out although they are still in the set.
                               if (!o->activeInHierarchy() || o->destroyRequested()) continue;
                               out << "# object " << QuoteWord(Runner::PathOf(*o)) << " tag " << QuoteWord(o->tag);
                               if (auto* text = o->GetComponent<Text>()) out << " text " << QuoteWord(text->text);
                               out << '\n';
                           }
                       return Outcome::ok();
                   }});
}

}  // namespace

// Fills the table with all groups above. The handlers keep no runner or game state of their own,
// at most the wanted answer of a check, and get the Runner on each call, so one filled table does
// not depend on a particular run.
void AddCoreCommands(CommandTable& table) {
    AddProgramCommands(table);
    AddPlayerCommands(table);
    AddStoreCommands(table);
    AddChecks(table);
    AddDump(table);
}

}  // namespace dh::headless
