// The main menu: the saved state of a first run, progress left alone afterwards, the page switches,
// the sound buttons and the volume at the next start, the coin grant, and the framework's buttons.
#include "FrontFixture.h"
#include "frontend/MenuPageHandler.h"
#include "state/GameEnums.h"

namespace dh::test {
namespace {

// Opens the menu scene on a prepared preferences store, presses buttons by name and checks what
// was saved, what is shown and how loud the sound is. The store starts empty for each test but
// survives a second `Open`, so opening the menu again plays a later start of the game. Keys a test
// needs beforehand must be written before `Open`, since the menu fills in missing ones as it
// starts. Reads with a default of -1 tell a key that was never written from one that holds 0.
TEST_F(FrontTest, FirstMenuStartWritesTheStartingStateAndNothingElse) {
    Open("MenuScene");
    EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins, -1), 0);
    EXPECT_EQ(Prefs::GetInt(GameEnums::LevelsUnlocked, -1), 1);
    EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), "1000000000");
    for (int truck = 0; truck < 10; ++truck)
        EXPECT_EQ(Prefs::GetString(GameEnums::UnlockTexturesKey(truck)), "10000") << truck;
    for (const std::string* key : {&GameEnums::Sound, &GameEnums::Tutorial, &GameEnums::ShareToUnlock})
        EXPECT_FALSE(Prefs::HasKey(*key)) << *key;
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1);
    EXPECT_EQ(TextOf("TotalCoinsText"), "0");
}

TEST_F(FrontTest, LaterMenuStartsLeaveProgressAsItIs) {
    Prefs::SetInt(GameEnums::TotalCoins, 2500);
    Prefs::SetInt(GameEnums::LevelsUnlocked, 4);
    Prefs::SetString(GameEnums::vehicleBought, "1001000000");
    Prefs::SetString(GameEnums::unlockTextures3, "10110");
    // The second pass repeats the start without clearing process memory, so neither the first
    // start nor a restart may overwrite saved progress.
    for (int start = 0; start < 2; ++start) {
        Open("MenuScene");
        EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), 2500);
        EXPECT_EQ(Prefs::GetInt(GameEnums::LevelsUnlocked), 4);
        EXPECT_EQ(Prefs::GetString(GameEnums::vehicleBought), "1001000000");
        EXPECT_EQ(Prefs::GetString(GameEnums::unlockTextures3), "10110");
        EXPECT_EQ(Prefs::GetString(GameEnums::unlockTextures4), "10000");  // a missing key is still made
        EXPECT_EQ(TextOf("TotalCoinsText"), "2500");
    }
}

TEST_F(FrontTest, SoundButtonsMuteAndUnmuteAndTheNextStartKeepsTheSetting) {
    Open("MenuScene");
    ASSERT_TRUE(Press("SettingBtn"));
    EXPECT_FALSE(Shown("MenuPage"));
    EXPECT_TRUE(Shown("SettingsPage"));
    ASSERT_TRUE(Press("SoundOnBtn"));
    // The stored value is a mute flag: 1 is silent, 0 is sound on. Each button carries the name of
    // the current state, so pressing `SoundOnBtn` mutes and brings up `SoundOFFBtn` in its place.
    EXPECT_EQ(Prefs::GetInt(GameEnums::Sound), 1);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0);
    EXPECT_FALSE(Shown("SoundOnBtn"));
    EXPECT_TRUE(Shown("SoundOFFBtn"));

    // A new run plays sound until the menu starts, and the menu mutes it again.
    Open("MenuScene", true);
    // Process memory was reset, so the silence can only come from the saved 1.
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0);
    ASSERT_TRUE(Press("SettingBtn"));
    EXPECT_TRUE(Shown("SoundOFFBtn")) << "the settings page opens on the button of the saved setting";
    ASSERT_TRUE(Press("SoundOFFBtn"));
    EXPECT_EQ(Prefs::GetInt(GameEnums::Sound), 0);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1);
    EXPECT_TRUE(Shown("SoundOnBtn"));
    ASSERT_TRUE(Press("HomeBtn"));
    EXPECT_TRUE(Shown("MenuPage"));
    EXPECT_FALSE(Shown("SettingsPage"));

    // The key now holds 0 instead of being absent as on a first run; both must give full volume.
    Open("MenuScene", true);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1);
}

TEST_F(FrontTest, AddCoinsCreditsTheBalanceAndTheOpenMenuShowsIt) {
    Prefs::SetInt(GameEnums::TotalCoins, 250);
    Open("MenuScene");
    MenuPageHandler::AddCoins(100);
    EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), 350);
    // No frame runs after the credit, so the text has to be updated within `AddCoins` itself.
    EXPECT_EQ(TextOf("TotalCoinsText"), "350");
    // Without a menu the credit still lands.
    Open("LoadingScene");
    // The loading scene has no coin text to refresh; the store alone goes from 350 to 400.
    MenuPageHandler::AddCoins(50);
    EXPECT_EQ(Prefs::GetInt(GameEnums::TotalCoins), 400);
}

TEST_F(FrontTest, FrameworkButtonsAreThereAndLeaveTheMenuAsItIs) {
    Open("MenuScene");
    const char* menuPage[] = {"MoreGameBtn",    "GiftCoinsBtn", "AchievementBtn",
                              "LeaderboardBtn", "RateUsBtn",    "FShareBtn"};
    const char* settingsPage[] = {"MoreGamesBtn",      "FreeGiftBtn", "GShareBtn",
                                  "Settings_ShareBtn", "GsignOutBtn", "SubscribeBtn"};
    for (const char* name : menuPage) {
        // `Press` returns true only if a button of that name can be pressed and its click is
        // accepted, so this also covers its presence.
        EXPECT_TRUE(Press(name)) << name;
        // A requested scene change takes effect in a later frame, so without this step the scene
        // check below would pass too early.
        Frames(1);
        EXPECT_TRUE(Shown("MenuPage")) << name;
        EXPECT_EQ(rt_->ActiveSceneName(), "MenuScene") << name;
    }
    // These buttons sit on the settings page, which must be open before `Press` can find them
    // pressable.
    ASSERT_TRUE(Press("SettingBtn"));
    for (const char* name : settingsPage) {
        EXPECT_TRUE(Press(name)) << name;
        Frames(1);
        EXPECT_TRUE(Shown("SettingsPage")) << name;
    }
    // Opening the settings page must not write a sound setting either; only the sound buttons do.
    EXPECT_FALSE(Prefs::HasKey(GameEnums::Sound));
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace dh::test
