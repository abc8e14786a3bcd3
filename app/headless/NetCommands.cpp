// The runner's commands for the network and what comes over it: the device's reachability (and the
// game's transfers with it), the document host, the simulated web-view plug-in, and whether the game
// has quit. The world's settings among them outlive restarts.
#include <filesystem>

#include "app/headless/DocHostServer.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimWebView.h"

namespace dh::headless {

namespace {

using K = ArgKind;
using sdk::sim::SimWebView;

// Renders one call for a failure message: the method, then each argument in quotes. A method Show
// with arguments a and b reads Show "a" "b"; the quotes keep an empty argument, or one with spaces
// in it, visible.
std::string Described(const SimWebView::Call& call) {
    std::string s = call.method;
    for (const std::string& a : call.args) s += " \"" + a + "\"";
    return s;
}

// Replaces the running document host, if there is one. A relative folder is taken from the
// script's own folder, so a script does not depend on the directory it is started from. When the
// start fails, the runner is left with no host and the program with an empty address, and the run
// ends with an error.
Outcome StartDocHost(Runner& r, const std::string& dir) {
    std::filesystem::path folder = dir;
    if (folder.is_relative()) folder = r.options().scriptDir / folder;
    r.program().SetDocumentHost({});  // no stale address while the new host starts
    // The old server goes before the new one starts, so the two never run side by side.
    r.docHost.reset();
    std::string error;
    r.docHost = DocHostServer::Start(folder, error);
    if (!r.docHost) return Outcome::error("dochost: " + error);
    // The delay lives in the runner because `dochost delay` may come before any host exists. It is
    // set before the program learns the address, so the game's first request already meets it.
    r.docHost->SetDelay(r.docHostDelay);
    r.program().SetDocumentHost(r.docHost->BaseAddress());
    r.out() << "# dochost " << folder.string() << " at " << r.docHost->BaseAddress() << '\n';
    return Outcome::ok();
}

}  // namespace

// Each entry has a check, which returns an empty string when the words are acceptable, and a run
// step. The checks are made while a line is planned, before it touches the game, so the run steps
// rely on the words without testing them again.
void AddNetCommands(CommandTable& t) {
    t.Add("net", {"net wifi|carrier|offline", {K::Word},
                  [](const Args& a) -> std::string {
                      const auto& w = a.text(0);
                      return w == "wifi" || w == "carrier" || w == "offline" ? "" : "net takes wifi, carrier or offline";
                  },
                  [](Runner& r, const Args& a) {
                      const auto& w = a.text(0);
                      // The last branch stands for offline alone, since the check has refused
                      // other words.
                      r.program().services().device().SetReachability(
                          w == "wifi"      ? sdk::Reachability::ReachableViaLocalAreaNetwork
                          : w == "carrier" ? sdk::Reachability::ReachableViaCarrierDataNetwork
                                           : sdk::Reachability::NotReachable);
                      // Both wifi and carrier clear this flag, so either one ends an earlier `net
                      // offline`.
                      r.program().SetNetOffline(w == "offline");
                      return Outcome::ok();
                  }});
    // An empty DIR would count as a relative path and resolve to the script's own folder, so it is
    // refused here.
    t.Add("dochost", {"dochost DIR", {K::Word},
                      [](const Args& a) -> std::string { return a.text(0).empty() ? "DIR must not be empty" : ""; },
                      [](Runner& r, const Args& a) { return StartDocHost(r, a.text(0)); }});
    // The table tries two-word names first, so `dochost delay 2` comes here and the word delay is
    // never taken as a DIR.
    t.Add("dochost delay", {"dochost delay S", {K::Number}, [](const Args& a) { return CheckSeconds(a, 0, "S"); },
                            [](Runner& r, const Args& a) {
                                r.docHostDelay = a.number(0);
                                // A running host takes the new delay now; otherwise the stored
                                // value waits for StartDocHost.
                                if (r.docHost) r.docHost->SetDelay(r.docHostDelay);
                                return Outcome::ok();
                            }});
    // The Rest kind lifts the general limit on the number of words, so this check counts them
    // itself. The count includes OPERATION: OpenLink with its package is 2, and a bare ExitApp is
    // 1.
    t.Add("webview report", {"webview report OPERATION [ARG]", {K::Word, K::Rest},
                             [](const Args& a) -> std::string {
                                 const std::string& op = a.text(0);
                                 if (op == "OpenLink") return a.size() == 2 ? "" : "usage: webview report OpenLink PACKAGE";
                                 if (op == "ExitApp" || op == "enginehideWebView")
                                     return a.size() <= 2 ? "" : "usage: webview report " + op + " [ARG]";
                                 return "the plug-in reports OpenLink, ExitApp or enginehideWebView";
                             },
                             [](Runner& r, const Args& a) {
                                 // Before boot there is no runtime whose main-thread queue could
                                 // be drained below, so the command fails here first.
                                 if (!r.program().running())
                                     return Outcome::failed("the game is not running (no boot yet)");
                                 // A missing ARG is reported as an empty string.
                                 r.program().services().webView().Report(a.text(0), a.has(1) ? a.text(1) : "");
                                 // The plug-in's glue posts to the main thread; it is between frames
                                 // now, so the report is delivered at once.
                                 r.program().runtime()->mainThread().Drain();
                                 return Outcome::ok();
                             }});
    // The check limits the page to known words, so a misspelt one is refused in planning instead
    // of failing later as if the game had shown the wrong page.
    t.Add("expect webview", {"expect webview none|more-games|exit", {K::Word},
                             [](const Args& a) -> std::string {
                                 const auto& w = a.text(0);
                                 return w == "none" || w == "more-games" || w == "exit"
                                            ? ""
                                            : "expect webview takes none, more-games or exit";
                             },
                             [](Runner& r, const Args& a) {
                                 const SimWebView& web = r.program().services().webView();
                                 const std::string_view now = sdk::sim::PageName(web.Showing());
                                 if (now == a.text(0)) return Outcome::ok();
                                 std::string found = "the web view shows " + std::string(now);
                                 if (!web.ShowingAddress().empty()) found += " (" + web.ShowingAddress() + ")";
                                 return Outcome::failed("the web view to show " + a.text(0) + "; " + found);
                             }});
    t.Add("expect webview-call", {"expect webview-call METHOD [ARG]", {K::Word, K::Rest},
                                  [](const Args& a) -> std::string {
                                      return a.size() <= 2 ? "" : "usage: expect webview-call METHOD [ARG]";
                                  },
                                  [](Runner& r, const Args& a) {
                                      // Taking the calls starts a new window, whether this check
                                      // passes or not. After the calls Load and Show, a check for
                                      // Load also uses up Show, and a second check for Show would
                                      // find none.
                                      const auto calls = r.program().services().webView().TakeCalls();
                                      for (const auto& call : calls) {
                                          if (call.method != a.text(0)) continue;
                                          // Only the first argument is compared, and without ARG a
                                          // call of the method is enough. A call that had no
                                          // arguments cannot match a given ARG.
                                          if (!a.has(1) || (!call.args.empty() && call.args[0] == a.text(1)))
                                              return Outcome::ok();
                                      }
                                      std::string seen;
                                      for (const auto& call : calls) seen += (seen.empty() ? "" : ", ") + Described(call);
                                      return Outcome::failed("a call of " + a.text(0) +
                                                             (a.has(1) ? " with \"" + a.text(1) + "\"" : std::string()) +
                                                             " since the last check; there were " +
                                                             (seen.empty() ? std::string("none") : seen));
                                  }});
    // There are no words to check, hence the null check, which Plan skips. The command still works
    // after the game has ended because Execute lets the expect family through.
    t.Add("expect quit", {"expect quit", {}, nullptr, [](Runner& r, const Args&) {
                              if (r.quit()) return Outcome::ok();
                              return Outcome::failed("the game to have asked to quit; it has not");
                          }});
}

}  // namespace dh::headless
