// The headless runner against a small test game: the command set, the checks and their failures,
// the exit statuses, restart, and a determinism check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless/ScenarioRunner.h"
#include "app/headless/ScriptParser.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

// A per-run value, to show that `restart` starts memory afresh.
ProcessStatic<int> g_presses{0};

// The test menu's page handler: one operation taking the pressed button's name.
class TestMenu : public Behaviour<TestMenu> {
public:
    // The TestBoot scene builder sets both references after adding this component, so they can be
    // used from Start on but not in the constructor.
    Ref<Text> coinsText;
    Ref<GameObject> popup;
    TestMenu() {
        // Buttons and InvokeRepeating reach these methods by the strings given here, so renaming
        // one means changing AddButton or the call in Start as well.
        Operation("OnButtonClicked", &TestMenu::OnButtonClicked);
        Operation("Tick", &TestMenu::Tick);
    }
    void Start() override {
        // A store without TotalCoins reads as 0 here, so a fresh game shows the text 0 although
        // `expect coins` reports the key as absent.
        coinsText->text = std::to_string(Prefs::GetInt(GameEnums::TotalCoins));
        // Scripts use this line in two ways: the number after `::` shows whether memory was kept,
        // and its absence shows that a refused script never started the game.
        Log("----Menu started presses::", g_presses.get());
        // Start runs in the first frame, at 0.017 s, so the ticks fall near 1.017 s and 2.017 s,
        // and a following `wait 2.5` sees two of them.
        InvokeRepeating("Tick", 1.0f, 1.0f);
    }
    // The random draw carries the seed's effect into the log, where the seed tests compare the
    // numbers of two runs.
    void Tick() { Log("tick ", Random::Range(0, 1000)); }
    void Update() override {
        if (CurrentInput().backKeyDown()) Log("back key");
        // An axis of 0 logs nothing even while the pointer is held, so after `pointer 0 0` a
        // script can expect no pointer line.
        if (CurrentInput().primaryPointerHeld() && CurrentInput().GetAxis("Mouse X") != 0)
            Log("pointer x=", CurrentInput().GetAxis("Mouse X"));
        // Only the Began phase is logged, so a finger that stays down for several frames leaves
        // one line.
        for (auto& t : CurrentInput().touches())
            if (t.phase == TouchPhase::Began) Log("touch began ", t.fingerId);
    }
    void OnButtonClicked(std::string_view name) {
        // The count goes up before the name is looked at, so a press whose handler then throws is
        // counted too.
        g_presses = g_presses + 1;
        Log("clicked ", name);
        if (name == "PlayBtn") {
            // The new total is written before the scene changes. With 250 stored, one press leaves
            // 350, which the script can check at once.
            Prefs::SetInt(GameEnums::TotalCoins, Prefs::GetInt(GameEnums::TotalCoins) + 100);
            // The active scene does not change within this call: right after the press a script
            // still finds TestBoot and has to use `until-scene` to reach TestLevel.
            Scenes::Load("TestLevel");
        } else if (name == "OpenBtn") {
            popup->SetActive(true);
        } else if (name == "PauseBtn") {
            // This stops the game clock but not the frames: `wait` can no longer finish, while
            // `frames 30` still runs.
            Time::SetTimeScale(0);
        } else if (name == "ThrowBtn") {
            // The exception leaves the handler on purpose; the runtime has to catch it, log it
            // with the component and operation, and let later presses work.
            throw std::runtime_error("handler broke");
        } else if (name == "NoteBtn") {
            // The text mixes both kinds of line ending and closes with one, so the log has to
            // split it into three lines without a stray carriage return or an empty fourth line.
            LogError("note:\nline two\r\nline three\n");
        }
    }
};

// Writes its text when it starts: a script that reads it right after `until-scene` sees the scene
// as a player first does.
class StartedText : public Behaviour<StartedText> {
public:
    // TestLevel adds the Text to the same object before this component. Until the first frame runs
    // Start the text is still empty, which tells a scene that was built from one that has started.
    void Start() override { gameObject().Required<Text>().text = "started"; }
};

// Turns `hold` and `release` into log lines. It shares its object with an Image, since a hold
// needs something drawn for the finger to land on.
class HoldProbe : public Behaviour<HoldProbe> {
public:
    void OnPointerDown(const PointerEvent&) override { Log("held ", gameObject().name); }
    void OnPointerUp(const PointerEvent&) override { Log("released ", gameObject().name); }
};

// The name does double duty: scripts find the button by it, and the handler receives it as its
// argument. Both buttons called CloseBtn therefore log the same `clicked CloseBtn`, whichever
// popup they belong to.
GameObject* AddButton(GameObject* parent, const char* name, TestMenu& handler, bool interactable = true) {
    GameObject* o = GameObject::Create(name, parent);
    auto& b = o->AddComponent<Button>();
    b.interactable = interactable;
    b.Bind(handler, "OnButtonClicked", name);
    return o;
}

// `boot` lands in TestBoot, while `load-scene` may start in either scene. The builders create
// their objects anew and keep no state between calls, so a restarted game gets a fresh scene.
std::vector<SceneDef> TestScenes() {
    return {
        {"TestBoot",
         [] {
             auto* canvas = GameObject::Create("Canvas");
             auto& menu = canvas->AddComponent<TestMenu>();
             auto* coins = GameObject::Create("TotalCoinsText", canvas);
             menu.coinsText = &coins->AddComponent<Text>();
             AddButton(canvas, "PlayBtn", menu);
             AddButton(canvas, "OpenBtn", menu);
             AddButton(canvas, "PauseBtn", menu);
             AddButton(canvas, "ThrowBtn", menu);
             AddButton(canvas, "NoteBtn", menu);
             // Bound like the others but not interactable, so a press has to be refused by the
             // runner before the handler hears of it.
             AddButton(canvas, "LockedBtn", menu, false);
             // Two popups hold a button of the same name. A bare `press CloseBtn` is refused as
             // ambiguous, even though PopupB starts inactive, and `PopupB/CloseBtn` picks one by
             // its path.
             auto* popupA = GameObject::Create("PopupA", canvas);
             AddButton(popupA, "CloseBtn", menu);
             auto* popupB = GameObject::Create("PopupB", canvas);
             AddButton(popupB, "CloseBtn", menu);
             popupB->SetActive(false);
             menu.popup = popupB;
             GameObject* pad = GameObject::Create("Pad", canvas);
             // The buttons have no position of their own and so lie on top of each other, which is
             // why holding PlayBtn lands on another object. The pad is moved away from that pile
             // so that a hold on its centre reaches it.
             pad->transform().localPosition = {0, -400, 0};
             pad->AddComponent<Image>();
             pad->AddComponent<HoldProbe>();
         }},
        {"TestLevel",
         [] {
             GameObject::Create("Road")->tag = "Ground";
             GameObject* text = GameObject::Create("LevelText");
             text->AddComponent<Text>();
             text->AddComponent<StartedText>();
             // A button under a page that covers it, and the page's own button.
             GameObject::Create("LevelBtn")->AddComponent<Button>();
             // The layer covers LevelBtn, which stands outside it, but not its own child SheetBtn:
             // pressing the first fails and names the sheet, pressing the second works.
             GameObject* sheet = GameObject::Create("Sheet");
             sheet->AddComponent<PageLayer>();
             GameObject::Create("SheetBtn", sheet)->AddComponent<Button>();
         }},
    };
}

// The status is the runner's exit status: 0 for a pass, 1 for a failed check, 2 for a script that
// cannot be run, 3 when the checks passed but writes did not reach the store's file.
struct Result {
    int status;
    std::string out;
};

// Gives each test a data folder named after the process and the test, so test processes running
// side by side do not share a store.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-runner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run may have left. The folder is not created here, because
        // the test of unsaved progress needs the path free for a plain file.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays a whole script in a new runner. The data folder is not cleared, so a second call in
    // the same test finds the store the first one left; tests that need an empty store remove the
    // folder themselves. The fixed default seed keeps the draws the same from run to run.
    Result Run(const std::string& script, std::uint64_t seed = 7) {
        headless::RunnerOptions options;
        options.program.dataDir = dir_;
        options.program.scenes = TestScenes;
        options.program.seed = seed;
        options.program.backgroundLoadSeconds = 0;
        std::ostringstream out;
        int status;
        {
            // The inner block ends the runner before the text is read, so the result also holds
            // whatever is written while the runner and its game shut down.
            headless::Runner runner(options, out);
            status = runner.Run(script);
        }
        return {status, out.str()};
    }
    std::filesystem::path dir_;
};

TEST_F(RunnerTest, PlaysAScriptThroughTheGame) {
    Result r = Run(R"(
prefs set-int TotalCoins 250
boot
expect scene TestBoot
frames 1
expect text TotalCoinsText 250
expect log "----Menu started presses::0"
expect inactive PopupB
press OpenBtn
expect active PopupB
press PopupB/CloseBtn
expect log-count 1 "clicked CloseBtn"
expect not-interactable LockedBtn
expect interactable PlayBtn
wait 2.5
expect log-count 2 "tick "
mark
expect no-log tick
press PlayBtn
expect coins 350
expect prefs TotalCoins 350
expect prefs Missing absent
expect scene TestBoot
until-scene TestLevel 1
expect active Road
expect text LevelText started
)");
    EXPECT_EQ(r.status, 0) << r.out;
    // The stamp is one frame of a sixtieth of a second, rounded to 0.017: the clock has already
    // moved when the first frame runs Start.
    EXPECT_NE(r.out.find("[0.017] ----Menu started presses::0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("# PASSED"), std::string::npos);
}

// TestLevel is the active scene as soon as `load-scene` returns, yet its text is empty because no
// frame has run. `until-scene` must therefore wait for the scene's Start hooks and not just
// compare names.
TEST_F(RunnerTest, UntilSceneWaitsForASceneLoadedBeforeAnyFrameToStart) {
    Result r = Run(R"(
load-scene TestLevel
expect scene TestLevel
expect text LevelText ""
until-scene TestLevel 1
expect text LevelText started
expect covered LevelBtn
press SheetBtn
)");
    EXPECT_EQ(r.status, 0) << r.out;
}

// A failed check ends the script with status 1 and a line that gives both what was expected and
// what was found.
TEST_F(RunnerTest, ChecksFailWithWhatWasExpectedAndFound) {
    struct Case {
        std::string script;
        std::string message;
    };
    // The messages are sought as parts of the output. Two cases guard against endless waiting:
    // `until-log` gives up after its limit of real time, and `wait 1` under a time scale of 0
    // reports that the clock advanced by 0.000 s.
    const Case cases[] = {
        {"boot\nexpect scene Other", "# FAILED line 2: scene \"Other\"; the active scene is \"TestBoot\""},
        {"boot\nframes 1\nexpect text TotalCoinsText 5", "it reads \"0\""},
        {"boot\npress OpenBtn\npress CloseBtn", "found 2 (Canvas/PopupA/CloseBtn, Canvas/PopupB/CloseBtn)"},
        {"boot\npress PopupB/CloseBtn", "it is inactive"},
        {"boot\npress LockedBtn", "it is not interactable"},
        {"boot\npress Nothing", "no button of that name"},
        {"boot\nexpect coins 5", "TotalCoins = 5; found absent"},
        {"boot\nexpect log nothing-like-this", "none"},
        {"boot\nuntil-log never 0.5", "within 0.500 s of real time"},
        {"boot\npress PauseBtn\nwait 1", "it advanced by 0.000 s"},
        {"boot\nexpect timescale 0.5", "time scale 0.5; it is 1"},
        {"press PlayBtn", "the game is not running"},
        {"load-scene TestLevel\nframes 1\npress LevelBtn", "it is covered by the page in front (\"Sheet\")"},
        {"load-scene TestLevel\nframes 1\nexpect covered SheetBtn", "it is in front on \"Sheet\""},
        // A hold is a finger on the object's centre: it needs something to land on, and lands on
        // what is drawn in front there.
        {"boot\nhold Canvas", "for a finger to land on; the object has none"},
        {"boot\nhold PlayBtn", "to land on it; it lands on \"Canvas/"},
        {"boot\nhold Pad\nhold Pad", "it is held already"},
        {"boot\nrelease Pad", "a hold of \"Pad\" to release; there is none"},
    };
    // These cases share one store, with no clearing in between. A new case that writes TotalCoins
    // would upset those that expect it to read 0 or be absent, depending on their order.
    for (const Case& c : cases) {
        Result r = Run(c.script);
        EXPECT_EQ(r.status, 1) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST_F(RunnerTest, BadScriptsRunNothing) {
    struct Case {
        std::string script;
        std::string message;
    };
    // The frame limit matches the limit in seconds: 3600 s at 60 frames a second is 216000, so
    // 216001 is the first count refused. 99999999999 does not get as far as that check, being
    // refused as a number. 1e39 is an ordinary double but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {"boot\nfly away", "# ERROR line 2: unknown command \"fly\""},
        {"boot\nexpect weather sunny", "# ERROR line 2: unknown command \"expect weather\""},
        {"boot\nframes", "# ERROR line 2: missing argument (usage: frames N)"},
        {"boot\nframes ten", "# ERROR line 2: \"ten\" is not a whole number"},
        {"boot\nwait 1.5s", "\"1.5s\" is not a number"},
        {"boot\nselect 11 0 0", "LEVEL must be 1 … 10"},
        {"boot\nexpect text \"Total Coins 5", "# ERROR line 2: a quoted word is not closed"},
        {"boot\nmark now", "too many arguments"},
        {"boot\nfly to the moon", "unknown command \"fly\""},
        // Durations: seconds 0 … 3600, frames an hour's worth, positions on or near the screen.
        {"boot\nframes 1\nwait 1e300", "# ERROR line 3: S must be 0 … 3600 seconds; it is 1e300"},
        {"boot\nwait 1e17", "# ERROR line 2: S must be 0 … 3600 seconds; it is 1e17"},
        {"boot\nwait -0.5", "S must be 0 … 3600 seconds; it is -0.5"},
        {"boot\nwait-real 1e18", "S must be 0 … 3600 seconds; it is 1e18"},
        {"boot\nwait-real 2147483647", "S must be 0 … 3600 seconds"},
        {"boot\nwait-real 3600.001", "S must be 0 … 3600 seconds"},
        {"boot\nuntil-log x 9e15", "# ERROR line 2: S must be 0 … 3600 seconds; it is 9e15"},
        {"boot\nuntil-scene TestLevel -1", "S must be 0 … 3600 seconds; it is -1"},
        {"boot\nwait inf", "\"inf\" is not a number"},
        {"boot\nframes 216001", "N must be 0 … 216000 frames; it is 216001"},
        {"boot\nframes 99999999999", "\"99999999999\" is not a whole number"},
        {"boot\ntouch begin 0 1e300 5", "\"1e300\" is too far off the screen"},
        {"boot\npointer 0 -1e39", "\"-1e39\" is too far off the screen"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.script);
        EXPECT_EQ(r.status, 2) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
        // Nothing ran: the game never started, so it logged nothing.
        EXPECT_EQ(r.out.find("Menu started"), std::string::npos) << r.out;
    }
}

// The game reads its input during a frame, so each input command is followed by `frames 1` before
// its effect is checked. A hold lasts over frames: the pad logs `held` at once but `released` only
// after the script lets go.
TEST_F(RunnerTest, PlayerInputReachesTheGame) {
    Result r = Run(R"(
boot
frames 1
key back
frames 1
expect log "back key"
touch begin 3 100 200
frames 1
expect log "touch began 3"
touch end 3
pointer 2.5 0
frames 1
expect log "pointer x=2.5"
pointer 0 0
mark
frames 2
expect no-log pointer
hold Pad
frames 1
expect log "held Pad"
expect no-log "released Pad"
release Pad
frames 1
expect log "released Pad"
)");
    EXPECT_EQ(r.status, 0) << r.out;
}

// No frame runs before `restart`, so the first game never reaches Start and the `presses::0` line
// can only come from the second. The two presses before it would make it read 2 if memory had been
// kept.
TEST_F(RunnerTest, RestartKeepsTheStoreAndForgetsMemory) {
    Result r = Run(R"(
boot
press OpenBtn
press OpenBtn
prefs set-string Name "Dino Driver"
restart
frames 1
expect log "----Menu started presses::0"
expect prefs Name "Dino Driver"
prefs delete Name
expect prefs Name absent
)");
    EXPECT_EQ(r.status, 0) << r.out;
}

// The count of 0 before the press shows that the later error line comes from the handler. The
// popup opening afterwards shows that the menu still takes presses.
TEST_F(RunnerTest, AFailingHandlerIsLoggedAndTheGameGoesOn) {
    Result r = Run("boot\nexpect log-count 0 ERROR\npress ThrowBtn\nframes 2\npress OpenBtn\nexpect active PopupB\n"
                   "expect log-count 1 ERROR\nexpect log \"ERROR TestMenu\"\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ERROR TestMenu on 'Canvas' failed in OnButtonClicked: handler broke"), std::string::npos)
        << r.out;
    // An error line is found by its mark, as it is printed.
    r = Run("boot\npress ThrowBtn\nframes 1\nexpect log-count 0 ERROR\n");
    // The failing status is the point here: it shows that `expect log-count 0 ERROR` did see the
    // line.
    EXPECT_EQ(r.status, 1) << r.out;
}

// With a limit of 0 the `until` commands still look once, and pass if the condition already holds.
// The clock reads 0.017 s after eight commands, so just `frames 1` stepped a frame.
TEST_F(RunnerTest, DurationsAtTheirLowerBoundRunAtOnce) {
    Result r = Run("boot\nwait 0\nwait-real 0\nframes 0\nexpect scene TestBoot\nframes 1\n"
                   "until-scene TestBoot 0\nuntil-log \"Menu started\" 0\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("# PASSED 8 commands, game clock 0.017 s"), std::string::npos) << r.out;
}

// An entry of several lines keeps the output's rule: every line starts with the stamp.
TEST_F(RunnerTest, EachLineOfALogEntryCarriesTheStamp) {
    Result r = Run("boot\npress NoteBtn\nexpect log \"line two\"\n");
    EXPECT_EQ(r.status, 0) << r.out;
    // The stamps read 0.000 because a press is handled at once, without stepping a frame. `#
    // PASSED` directly after the third line rules out an empty fourth one.
    EXPECT_NE(r.out.find("[0.000] ERROR note:\n[0.000] ERROR line two\n[0.000] ERROR line three\n# PASSED"),
              std::string::npos)
        << r.out;
}

// Progress that did not reach the store's file (here: no folder can be made for it) is not a pass,
// even though every check passed; a failed check still says so first.
TEST_F(RunnerTest, ProgressThatWasNotSavedIsNotAPass) {
    {
        // The inner block closes the file before the runner tries to use the same path as its data
        // folder.
        std::ofstream blocker(dir_);  // a file where the data folder should be
        blocker << "not a folder";
    }
    // The last check fails, and that decides the result: status 1 and no UNSAVED line, although
    // writes were lost here too.
    Result r = Run("boot\npress PlayBtn\nexpect coins 100\nrestart\nexpect coins 0\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("# UNSAVED"), std::string::npos) << r.out;

    r = Run("boot\npress PlayBtn\nexpect coins 100\nrestart\nprefs set-int TotalCoins 5\n");
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("ERROR PrefsStore: could not open " + (dir_ / "prefs.db").string()), std::string::npos)
        << r.out;
    // The two writes stand on either side of the restart, the 100 coins from PlayBtn and the
    // script's own `set-int`, so the count has to carry over from one game to the next.
    EXPECT_NE(r.out.find("# UNSAVED 5 commands, game clock 0.000 s; 2 writes of the game's progress did not reach " +
                         (dir_ / "prefs.db").string() + ": could not open"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("# PASSED"), std::string::npos) << r.out;
    std::filesystem::remove(dir_);
}

// An unknown scene is a failure with status 1 and not a script error with status 2: the line
// parses, and only running it shows that the scene list lacks the name.
TEST_F(RunnerTest, LoadSceneWithoutBootStartsThere) {
    Result r = Run("load-scene TestLevel\nexpect scene TestLevel\nexpect active Road\nload-scene TestBoot\n"
                   "expect scene TestBoot\nload-scene Nowhere\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("FAILED line 6: scene \"Nowhere\" is not in the scene list"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, TheSameSeedGivesTheSameLog) {
    const std::string script = "boot\nwait 5\ndump\n";
    Result a = Run(script, 42);
    // The first run's store must go, or the second would start from a different state and the
    // dumps could differ for reasons other than the seed.
    std::filesystem::remove_all(dir_);
    Result b = Run(script, 42);
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    // Makes sure random draws were in the compared logs; two outputs without a tick would also be
    // equal.
    EXPECT_NE(a.out.find("tick "), std::string::npos);
}

TEST_F(RunnerTest, DumpShowsSceneStoreAndActiveObjects) {
    Result r = Run("prefs set-int TotalCoins 9\nprefs set-string Title \"Big Rig\"\nboot\nframes 1\ndump\n");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : {"# scene TestBoot", "# prefs Title string \"Big Rig\"", "# prefs TotalCoins int 9",
                             "# object Canvas/TotalCoinsText tag Untagged text 9", "# object Canvas/PopupA/CloseBtn"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The search text is also the start of the paths of PopupB's children, so it covers its
    // CloseBtn as well.
    EXPECT_EQ(r.out.find("# object Canvas/PopupB"), std::string::npos) << "inactive objects are not listed";
}

TEST_F(RunnerTest, ASeedLineFixesTheDrawsOfTheNextBoot) {
    // Without --seed (0) the draws differ run to run; a `seed` line makes the script carry its own.
    auto ticks = [&](std::uint64_t lineSeed) {
        std::filesystem::remove_all(dir_);
        // The runner gets seed 0, so the `seed` line alone decides the draws. Waiting 3.5 s yields
        // three ticks, near 1.017, 2.017 and 3.017 s.
        Result r = Run("seed " + std::to_string(lineSeed) + "\nboot\nwait 3.5\n", 0);
        EXPECT_EQ(r.status, 0) << r.out;
        std::string lines;
        // Collects each tick from its word to the end of the line, leaving out the stamp, so that
        // just the drawn numbers are compared.
        for (std::size_t at = r.out.find("tick "); at != std::string::npos; at = r.out.find("tick ", at + 1))
            lines += r.out.substr(at, r.out.find('\n', at) - at) + ";";
        return lines;
    };
    const std::string first = ticks(99);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(ticks(99), first);
    EXPECT_NE(ticks(98), first);
    EXPECT_EQ(Run("seed -1").status, 2);
}

TEST_F(RunnerTest, WatchedInvariantsFailTheLineWhoseFrameBrokeThem) {
    struct Case {
        std::string script;
        int status;
        std::string message;
    };
    const Case cases[] = {
        // The test menu's pause stops the clock with no page to stop it: the next frame breaks it.
        {"watch invariants\nboot\nframes 2\npress PauseBtn\nframes 30\nexpect scene TestBoot", 1,
         "# FAILED line 5: invariant: a time scale of 0 only under the pause, resume or fail page or a "
         "full-screen ad; it is 0 in scene \"TestBoot\""},
        {"watch invariants\nboot\npress NoteBtn\nwait 1", 1,
         "# FAILED line 4: invariant: no unexpected error line; the game logged \"note:"},
        // Not watched, the same runs pass.
        {"boot\nframes 2\npress PauseBtn\nframes 30\npress NoteBtn", 0, "# PASSED"},
        // The script's own writes to the store are not the game's.
        {"watch invariants\nboot\nprefs set-int UnlockedLevels 5\nframes 2\nprefs set-int UnlockedLevels 2\n"
         "prefs set-string CarsUnlocked 1\nframes 2",
         0, "# PASSED"},
    };
    for (const Case& c : cases) {
        // One case writes to the store, so it is cleared to let each case start from the same
        // state.
        std::filesystem::remove_all(dir_);
        Result r = Run(c.script);
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
    }
}

// RunLine returns -1 when the session may go on, or else the exit status a script would have ended
// with. The caller supplies the line number, which appears in the messages.
TEST_F(RunnerTest, LinesRunOneByOneAsAScriptWould) {
    headless::RunnerOptions options;
    options.program.dataDir = dir_;
    options.program.scenes = TestScenes;
    options.program.backgroundLoadSeconds = 0;
    std::ostringstream out;
    headless::Runner runner(options, out);
    EXPECT_EQ(runner.RunLine("boot", 1), -1);
    EXPECT_EQ(runner.RunLine("# a comment", 2), -1);
    EXPECT_EQ(runner.RunLine("frames 3", 3), -1);
    // Three and not four: `boot` steps no frame of its own.
    EXPECT_EQ(runner.framesStepped(), 3);
    EXPECT_EQ(runner.RunLine("press OpenBtn", 4), -1);
    EXPECT_EQ(runner.RunLine("expect active PopupB", 5), -1);
    EXPECT_EQ(runner.RunLine("frames x", 6), 2);
    EXPECT_NE(out.str().find("# ERROR line 6: \"x\" is not a whole number"), std::string::npos) << out.str();
    EXPECT_EQ(runner.RunLine("expect inactive PopupB", 7), 1);
    EXPECT_EQ(runner.Finish(), 0);
    EXPECT_NE(out.str().find("# PASSED 5 commands"), std::string::npos) << out.str();
}

// Turning the watch on first lists what the store already holds as `stored`. After that a write
// prints `saving` beforehand and `saved` once done, the same lines that `expect
// acknowledged-writes` reads back.
TEST_F(RunnerTest, AWatchedStoreSaysEachWriteBeforeAndAfterItReachesTheFile) {
    Result r = Run("prefs set-int A 1\nwatch store\nprefs set-string B \"two words\"\nprefs delete A\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("# stored A int 1\n# saving B string \"two words\"\n# saved\n# saving A deleted\n# saved\n"),
              std::string::npos)
        << r.out;
}

TEST_F(RunnerTest, TheStoreMustHoldTheAcknowledgedWritesAndThenSomeInFlightInOrder) {
    // The transcript lies outside the test's folder, which is cleared for each case. The stream is
    // a temporary, so the file is closed before a runner reads it.
    const auto transcript = std::filesystem::temp_directory_path() / ("dh-transcript-" + std::to_string(::getpid()));
    // B and the deletion of A were in flight at the kill; C's line was cut short by it.
    std::ofstream(transcript) << "[0.000] game line\n# stored A int 1\n# saving A int 2\n# saved\n"
                                 "# saving B string x\n# saving A deleted\n# saving C int 9";
    struct Case {
        std::string store;  // prefs lines that leave the store as the kill did
        int status;
        std::string message;
    };
    // The in-flight writes may have arrived in part, but only from the front. After the
    // acknowledged A = 2 the store may hold just that, or B = x as well, or B = x with A deleted.
    // An empty store fails because A's deletion cannot arrive without B, and C does not count
    // because its line has no end.
    const Case cases[] = {
        {"prefs set-int A 2\n", 0, "# PASSED"},
        {"prefs set-int A 2\nprefs set-string B x\n", 0, "# PASSED"},
        {"prefs set-string B x\n", 0, "# PASSED"},
        {"prefs set-int A 1\n", 1, "\"A\" holds int 1, acknowledged int 2"},
        {"prefs set-int A 2\nprefs set-string B y\n", 1, "\"B\" holds string y, acknowledged absent"},
        {"", 1, "the store to hold the 1 acknowledged writes and then some of the 2 in flight, in order"},
        {"prefs set-string B x\nprefs set-int C 9\n", 1, "\"A\" holds absent"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_);
        Result r = Run(c.store + "expect acknowledged-writes " + transcript.string() + "\n");
        EXPECT_EQ(r.status, c.status) << c.store << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.store << r.out;
    }
    std::filesystem::remove(transcript);
}

TEST(ScriptWordsTest, AWordWrittenAsAScriptWritesItReadsBackAsItselfWhereverItStands) {
    // Recorded sessions and the monkey write names they did not choose (keys, buttons, values).
    for (const std::string word : {"plain", "a#b", "two words", "", "tab\there", "cr\r", "\r", "#hash", "quo\"te",
                                   "back\\slash", "\"", "end\\"}) {
        SCOPED_TRACE(word);
        // QuoteWord and the parser must agree on how spaces, quotes, backslashes, control
        // characters and `#` are written.
        const std::string quoted = headless::QuoteWord(word);
        std::vector<std::string> words;
        std::string reason;
        // The word stands both in the middle and at the end, where a trailing carriage return or
        // backslash is most easily lost.
        ASSERT_TRUE(headless::SplitWords("press " + quoted + " " + quoted, words, reason)) << reason;
        EXPECT_EQ(words, (std::vector<std::string>{"press", word, word}));
        std::optional<headless::ParseError> error;
        // As the first word `#hash` would turn the line into a comment and an empty word would
        // vanish, unless the quoting keeps them.
        const auto lines = headless::ParseScript(quoted + " x\n", error);
        ASSERT_FALSE(error);
        ASSERT_EQ(lines.size(), 1u) << quoted << " as a first word";
        EXPECT_EQ(lines[0].words, (std::vector<std::string>{word, "x"}));
    }
}

}  // namespace
}  // namespace dh
