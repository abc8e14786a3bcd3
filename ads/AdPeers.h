// AdPeers: what the ad manager asks of the subsystems above the advertising layer (the game
// services, the web-view bridge, the menu-advertisement page, the more-games panel of the
// level-complete page, the social panel) as interfaces this layer owns. The configuration and
// engagement layers include ads/; the ad manager includes none of them.
//
// A peer implements its interface and claims its seat when it wakes, next to its own `instance`:
//
//   class PlayServicesController : public Behaviour<PlayServicesController>, public AdPeers::GameServices {
//       void Awake() override { ClaimSingleton(instance, *this); ClaimSingleton(AdPeers::gameServices, *this); }
//
// and the seat is cleared when it goes. The ad manager calls a peer only while its seat is filled,
// so the manager runs before any of them exists, and a peer that is absent is skipped (or, for the
// toast, replaced by the system's own).
#pragma once

#include <string>

namespace dh {

struct AdPeers {
    // Sign-in, the leaderboard and the achievements.
    class GameServices {
      public:
        virtual ~GameServices() = default;
        virtual void CheckAutoSignIn() = 0;
        virtual void Check_UnlockAchievement(int LvlNo) = 0;
        virtual void SubmitScoreToLB(int score) = 0;
        virtual void ShowLeaderBoards() = 0;
        virtual void ShowAchievements() = 0;
    };
    // The bridge to the web-view plug-in: its toast and its more-games page.
    class WebView {
      public:
        virtual ~WebView() = default;
        virtual void ShowToastMsg(const std::string& msg) = 0;
        virtual void ShowMoreGames() = 0;
    };
    // A page or panel the manager opens (and closes).
    class Panel {
      public:
        virtual ~Panel() = default;
        virtual void Open() = 0;
        virtual void Close() = 0;
    };

    // The push service's ids and its start. The configuration reader, beside the manager, writes the
    // ids the remote documents give and starts the service once the menu-ad document is read; the
    // push service sits beside the reader, so the two meet here.
    class PushService {
      public:
        virtual ~PushService() = default;
        virtual std::string& PushAppId() = 0;      // OneSignalAppID
        virtual std::string& PushProjectId() = 0;  // GoogleProjectID
        virtual void initOneSignalLocally() = 0;
    };

    static inline GameServices* gameServices = nullptr;  // PlayServicesController
    static inline WebView* webView = nullptr;            // WebViewController
    static inline Panel* menuAdPage = nullptr;           // MenuAdPage, opened when the menu loads
    static inline Panel* moreGames = nullptr;            // LCMoreGames
    static inline Panel* socialButtons = nullptr;        // SocialBtnsController
    static inline PushService* push = nullptr;           // NotificationController
};

}  // namespace dh
