// The runner's commands that set the game's own in-memory state.
#include "app/headless/ScenarioRunner.h"

namespace dh::headless {

void AddGameCommands(CommandTable& t) {
    // The choice for the next level. The game keeps it in the front-end's selection values; until
    // this build has them there is nothing to set, and the runner says so rather than pretend.
    t.Add("select", {"select LEVEL TRUCK PAINT", {ArgKind::Int, ArgKind::Int, ArgKind::Int},
                     [](const Args& a) -> std::string {
                         if (a.integer(0) < 1 || a.integer(0) > 10) return "LEVEL must be 1 … 10";
                         if (a.integer(1) < 0 || a.integer(1) > 9) return "TRUCK must be 0 … 9";
                         if (a.integer(2) < 0 || a.integer(2) > 4) return "PAINT must be 0 … 4";
                         return {};
                     },
                     [](Runner& r, const Args&) {
                         r.out() << "# select: this build has no level, truck or paint choice to set yet\n";
                         return Outcome::ok();
                     }});
}

}  // namespace dh::headless
