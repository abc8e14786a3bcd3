// The second menu-ad loader.
#include "remoteconfig/XMLManager.h"

#include <optional>
#include <string_view>

#include "remoteconfig/Fetch.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Singleton.h"
#include "platform/settings/Settings.h"
#include "platform/xml/XmlDocument.h"
#include "remoteconfig/DocumentValues.h"

namespace dh {

namespace {

constexpr const char* kMarket = "market://details?id=";

std::string AppIdentifier() { return Settings::Current().Get("app.identifier"); }

// The element of this game below `root`, or else the shared one ("common").
xml::Element GameElement(xml::Element root, bool logCommon) {
    const std::string appId = AppIdentifier();
    // The game's own element wins over the shared one. An empty identifier skips the lookup by
    // name and goes straight to "common".
    if (xml::Element own = appId.empty() ? xml::Element{} : root.Child(appId)) return own;
    if (logCommon) Log("loading common ads");
    return root.Child("common");
}

void LogMissing(std::string_view document, std::string_view what) {
    LogError("XMLManager: ", document, ": ", what, " is missing");
}

}  // namespace

XMLManager::XMLManager() = default;

void XMLManager::Awake() {
    ClaimSingleton(instance, *this);
    LoadingFinished = false;
    // A path set before the object wakes is kept; the host's default fills in only an empty one.
    if (MenuAdsPath.empty()) MenuAdsPath = Settings::Current().Get("docs.host") + "myads2018/MenuAdsNew.xml";
}

// The two loaders end independently, so completion is polled here: LoadingFinished turns true on
// the first update that finds all three flags set.
void XMLManager::Update() {
    if (LoadingMenuAd1 && LoadingMenuAd2 && LoadingExit) LoadingFinished = true;
}

// The loaders take no arguments and read these members, so the members have to be filled before
// either coroutine starts.
void XMLManager::LoadXML(const std::string& URL, int width, int height) {
    Log("------------- LoadXML URL=", URL);
    width_ = width;
    height_ = height;
    MenuAdURL = URL;
    StartCoroutine(LoadNewStyleAd());
    StartCoroutine(LoadMenuAdDocument());
}

Routine XMLManager::LoadNewStyleAd() {
    // The local copy keeps one address for the request, the messages and the resolving of links,
    // even if MenuAdsPath changes during the download.
    const std::string address = MenuAdsPath;
    net::TextResponse r = co_await fetch::Text(address);
    if (!r.ok()) {
        LoadingMenuAd2 = true;
        co_return;
    }
    const xml::Document doc = xml::Document::Parse(r.body);
    if (!doc) LogError("XMLManager: ", address, ": ", doc.error().description, " at byte ", doc.error().offset);
    // A root with another name is treated as an absent one, so reading ends at the missing "IsOn"
    // below.
    const xml::Element root = doc.Root().Name() == "GameData" ? doc.Root() : xml::Element{};
    const xml::Element ads = root.Child("Ads");
    const std::optional<std::string_view> isOn = ads.Attribute("IsOn");
    if (!isOn) {
        LogMissing(address, "\"IsOn\" of \"Ads\"");
        co_return;
    }
    // Only a value that parses to 1 switches the new style on. Text such as 0, 2 or "yes" counts
    // as off, which finishes this loader without an advertisement.
    const xml::Element game = docvalues::ParseInteger(*isOn) == 1 ? GameElement(root, true) : xml::Element{};
    if (!game) {
        LoadingMenuAd2 = true;
        co_return;
    }
    const std::optional<std::string_view> landscape = game.Attribute("ImgLink");
    if (!landscape) {
        LogMissing(address, "\"ImgLink\"");
        co_return;
    }
    if (landscape->empty()) co_return;
    const std::optional<std::string_view> linkTo = game.Attribute("Linkto");
    // Set before the picture is fetched, because LoadMenuAdDocument tests this flag to decide
    // whether its own picture and link may be used.
    newStyle_ = true;
    const std::optional<std::string_view> portrait = game.Attribute("ImgLinkP");
    // A square screen counts as landscape, and a missing portrait picture falls back to the
    // landscape one. At 1920 × 1080 "ImgLink" is taken; at 1080 × 1920 it is "ImgLinkP" if the
    // attribute is there.
    MenuAdImgLink = docvalues::ResolveIn(address, width_ >= height_ || !portrait ? *landscape : *portrait);
    if (!linkTo) {
        LogMissing(address, "\"Linkto\"");
        co_return;
    }
    // "Linkto" holds a bare package name here, so the market prefix is added. The other document's
    // "linkto" is resolved as an address instead.
    MenuAdLinkTo = kMarket + std::string(*linkTo);
    if (MenuAdImgLink.empty()) co_return;
    net::ImageResponse image = co_await fetch::Image(MenuAdImgLink);
    if (!image.ok()) co_return;
    menuAdImg = image.texture;
    LoadingMenuAd2 = true;
}

Routine XMLManager::LoadMenuAdDocument() {
    // The one-second wait gives LoadNewStyleAd a head start, so newStyle_ may already be set when
    // it is tested below. It is no guarantee, hence the second test after the picture download.
    co_await Wait(1);
    const std::string address = MenuAdURL;
    net::TextResponse r = co_await fetch::Text(address);
    if (!r.ok()) co_return;
    const xml::Document doc = xml::Document::Parse(r.body);
    if (!doc) LogError("XMLManager: ", address, ": ", doc.error().description, " at byte ", doc.error().offset);
    const xml::Element root = doc.Root().Name() == "games" ? doc.Root() : xml::Element{};
    const std::string appId = AppIdentifier();
    const xml::Element own = appId.empty() ? xml::Element{} : root.Child(appId);
    const xml::Element game = own ? own : root.Child("common");
    // Push ids are taken only from this game's own element; those under "common" are not read.
    if (own) {
        if (const std::optional<std::string_view> ids = own.Attribute("onesignal")) {
            const auto pieces = docvalues::SplitPieces(*ids);
            OneSignalAppID = std::string(pieces[0]);
            if (pieces.size() < 2) {
                LogError("XMLManager: ", address, ": the \"onesignal\" has no project number");
                co_return;
            }
            GoogleProjectID = std::string(pieces[1]);
        }
    }
    // With a new-style advertisement in place, this document must not overwrite its picture
    // address and link. It still supplies the more-games and exit links below.
    if (newStyle_) {
        LoadingMenuAd1 = true;
    } else {
        const std::optional<std::string_view> image = game.Attribute("mimg");
        const std::optional<std::string_view> link = game.Attribute("linkto");
        if (!image || !link) {
            LogMissing(address, !image ? "\"mimg\"" : "\"linkto\"");
            co_return;
        }
        MenuAdImgLink = docvalues::ResolveIn(address, *image);
        MenuAdLinkTo = docvalues::ResolveIn(address, *link);
    }
    const std::optional<std::string_view> moreGames = game.Attribute("MgLink");
    const std::optional<std::string_view> exit = game.Attribute("exitLink");
    if (!moreGames || !exit) {
        LogMissing(address, !moreGames ? "\"MgLink\"" : "\"exitLink\"");
        co_return;
    }
    MgLink = docvalues::ResolveIn(address, *moreGames);
    ExitLink = docvalues::ResolveIn(address, *exit);
    // Marks the two links as ready before the picture download, which they do not depend on.
    LoadingExit = true;
    if (!MenuAdImgLink.empty() && !newStyle_) {
        net::ImageResponse picture = co_await fetch::Image(MenuAdImgLink);
        // The flag is tested again because the other loader may have set it while this picture was
        // downloading. In that case the late picture is dropped.
        if (picture.ok() && !newStyle_) menuAdImg = picture.texture;
    }
    // Reached with or without a picture: a failed download also counts as finished.
    LoadingMenuAd1 = true;
}

}  // namespace dh
