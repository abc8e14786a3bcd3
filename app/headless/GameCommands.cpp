// The runner's commands that drive the game's own state: the choice of level, truck and paint, the
// truck's controls and the autopilot, and moving the truck or its goods in the level.
#include <cmath>
#include <cstdio>

#include "app/headless/ScenarioRunner.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "game/TruckController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"

namespace dh::headless {

namespace {

// Gives back an empty string when word `i` lies from `lo` to `hi`, both ends included, and the
// message for the user otherwise. The bounds are cut to whole numbers in the message, so pass
// whole ones: -1 and 1 read as "THROTTLE must be -1 … 1".
std::string CheckUnit(const Args& a, std::size_t i, float lo, float hi, const char* what) {
    double v = a.number(i);
    if (v < lo || v > hi) return std::string(what) + " must be " + std::to_string(static_cast<int>(lo)) + " … " +
                                 std::to_string(static_cast<int>(hi));
    return {};
}

// The one level object named `name` (active), or a failure that says what was found.
GameObject* LevelObject(Runner& r, const std::string& name, Outcome& why) {
    auto objs = r.FindObjects(name, true);
    // None and several are both refused, because a place to put something must be unambiguous.
    // `why` is written only on that path, so callers read it only after a null result.
    if (objs.size() == 1) return objs[0];
    why = Outcome::failed(objs.empty() ? "an active object named \"" + name + "\"; none"
                                       : "one object named \"" + name + "\"; found " + std::to_string(objs.size()));
    return nullptr;
}

}  // namespace

// Each entry pairs a name with its usage line, the kinds of its words, a check and an action. The
// check sees the words alone and answers "" when they are good, so whatever depends on the running
// game, such as a truck being there, is tested in the action. An entry with nullptr has no check
// of its own.
void AddGameCommands(CommandTable& t) {
    t.Add("select", {"select LEVEL TRUCK PAINT", {ArgKind::Int, ArgKind::Int, ArgKind::Int},
                     [](const Args& a) -> std::string {
                         if (a.integer(0) < 1 || a.integer(0) > 10) return "LEVEL must be 1 … 10";
                         if (a.integer(1) < 0 || a.integer(1) > 9) return "TRUCK must be 0 … 9";
                         if (a.integer(2) < 0 || a.integer(2) > 4) return "PAINT must be 0 … 4";
                         return {};
                     },
                     [](Runner&, const Args& a) {
                         // The choice goes into static fields of the two selection handlers, with
                         // no test for a running game.
                         LevelSelectionHandler::LevelToLoad = a.integer(0);
                         CarSelectionHandler::carIndex = a.integer(1);
                         // The paint is stored per truck, so the slot is looked up with the same
                         // index as the line above. A null slot leaves the paint unwritten.
                         if (auto* paint = CarSelectionHandler::TexIndexOf(a.integer(1))) *paint = a.integer(2);
                         return Outcome::ok();
                     }});
    t.Add("drive", {"drive THROTTLE BRAKE STEER", {ArgKind::Number, ArgKind::Number, ArgKind::Number},
                    [](const Args& a) -> std::string {
                        // All three words share the range -1 … 1, and the index picks the name for
                        // the message: a bad second word is reported as BRAKE. The first bad word
                        // ends the loop.
                        for (std::size_t i = 0; i < 3; ++i)
                            if (auto e = CheckUnit(a, i, -1, 1, i == 0 ? "THROTTLE" : i == 1 ? "BRAKE" : "STEER");
                                !e.empty())
                                return e;
                        return {};
                    },
                    [](Runner&, const Args& a) {
                        // The check lets a brake below 0 through and it is raised to 0 here:
                        // `drive 1 -0.5 0` sets throttle 1, brake 0, steer 0. Throttle and steer
                        // keep their sign.
                        DriveInput::Set(static_cast<float>(a.number(0)), static_cast<float>(std::max(0.0, a.number(1))),
                                        static_cast<float>(a.number(2)));
                        return Outcome::ok();
                    }});
    t.Add("autopilot", {"autopilot on|off", {ArgKind::Word},
                        [](const Args& a) -> std::string {
                            return a.text(0) == "on" || a.text(0) == "off" ? "" : "autopilot takes on or off";
                        },
                        [](Runner&, const Args& a) {
                            // The check has let only "on" and "off" through, so whatever is not
                            // "on" means off.
                            DriveInput::autopilot = a.text(0) == "on";
                            return Outcome::ok();
                        }});
    t.Add("expect truck-speed", {"expect truck-speed MIN MAX", {ArgKind::Number, ArgKind::Number},
                                 [](const Args& a) -> std::string {
                                     // Equal bounds are allowed and ask for exactly that speed.
                                     return a.number(0) <= a.number(1) ? "" : "MIN must not be above MAX";
                                 },
                                 [](Runner& r, const Args& a) {
                                     // The truck pointer is read only while the program runs.
                                     // Otherwise null stands in, so a stopped game and a level
                                     // without a truck end in the same failure below.
                                     TruckController* truck = r.program().running() ? TruckController::mee : nullptr;
                                     // Built from the words as typed, so the message shows the
                                     // bounds as the script wrote them. Both failures below start
                                     // with it.
                                     const std::string want = "a truck speed of " + a.text(0) + " … " + a.text(1) +
                                                              " km/h";
                                     if (!truck) return Outcome::failed(want + "; there is no truck in the level");
                                     const double kmh = truck->speedKmh();
                                     if (kmh >= a.number(0) && kmh <= a.number(1)) return Outcome::ok();
                                     char found[64];
                                     // The comparison uses the full value and only the message is
                                     // rounded, so 59.96 fails a minimum of 60 and yet prints as
                                     // "60.0 km/h".
                                     std::snprintf(found, sizeof found, "; it is %.1f km/h", kmh);
                                     return Outcome::failed(want + found);
                                 }});
    t.Add("place truck", {"place truck NAME", {ArgKind::Word}, nullptr, [](Runner& r, const Args& a) {
                              TruckController* truck = TruckController::mee;
                              // Tested before the name is looked up, so a missing truck is
                              // reported ahead of a wrong NAME.
                              if (!r.program().running() || !truck)
                                  return Outcome::failed("a truck in the level to place; there is none");
                              Outcome why;
                              GameObject* where = LevelObject(r, a.text(0), why);
                              if (!where) return why;
                              // At rest on the pose, a little above it, so it settles onto the road.
                              truck->Place(where->transform().position() + Vec3{0, 0.3f, 0},
                                           where->transform().rotation());
                              return Outcome::ok();
                          }});
    t.Add("place goods", {"place goods NAME", {ArgKind::Word}, nullptr, [](Runner& r, const Args& a) {
                              if (!r.program().running()) return Outcome::failed("the game is not running");
                              // The load is found by the fixed name "Goods"; NAME is where it
                              // goes.
                              GameObject* goods = GameObject::Find("Goods");
                              if (!goods) return Outcome::failed("goods in the level to place; there are none");
                              Outcome why;
                              GameObject* where = LevelObject(r, a.text(0), why);
                              if (!where) return why;
                              // Onto the surface under the object (a terrain's origin is a corner of
                              // its grid, so a point just inside it is tried too); every body of the
                              // load keeps its place relative to the load, 1 m above the surface.
                              Vec3 from = goods->transform().position();
                              Vec3 base = where->transform().position();
                              // The fallback when neither probe below hits anything: 1 m above the
                              // object's own origin.
                              Vec3 to = base + Vec3{0, 1.0f, 0};
                              // The object's origin is tried first, then a point 2 m further along
                              // x and z. The first hit wins.
                              for (Vec3 probe : {base, base + Vec3{2, 0, 2}}) {
                                  RaycastHit hit;
                                  // The ray starts 500 m above the probe and runs 1000 m down, so
                                  // it reaches 500 m below it as well. For a probe at height 12 it
                                  // covers 512 down to -488.
                                  if (Physics::Raycast(probe + Vec3{0, 500, 0}, {0, -1, 0}, 1000, hit)) {
                                      to = hit.point + Vec3{0, 1.0f, 0};
                                      break;
                                  }
                              }
                              struct Part {
                                  Rigidbody* body;
                                  Vec3 offset;
                                  Quat rotation;
                              };
                              std::vector<Part> parts;
                              // The poses are taken before anything moves, since offsets measured
                              // after the move would no longer describe the load as it stood. With
                              // the load at (10, 1, 5), a body at (11, 2, 5) gets the offset (1,
                              // 1, 0).
                              for (Rigidbody* body : goods->GetComponentsInChildren<Rigidbody>())
                                  parts.push_back({body, body->transform().position() - from, body->transform().rotation()});
                              goods->transform().SetPosition(to);
                              // Bodies are posed after their root, so these explicit poses have
                              // the last word. With `to` at (50, 4, 20), the offset (1, 1, 0)
                              // gives (51, 5, 20). Rotations are put back as they were, so the
                              // load does not turn to match the target object.
                              for (auto& p : parts) p.body->SetPose(to + p.offset, p.rotation);
                              return Outcome::ok();
                          }});
}

}  // namespace dh::headless
