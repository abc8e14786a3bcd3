// The configuration reader: fetching the two documents, applying them value by value in the order
// they are written, and fetching the pictures they name.
#include "remoteconfig/XMLReader.h"

#include <functional>
#include <optional>
#include <utility>

#include "ads/AdManager.h"
#include "ads/AdPeers.h"
#include "ads/WelcomeGiftPage.h"
#include "remoteconfig/Fetch.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Singleton.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "remoteconfig/DocumentValues.h"
#include "remoteconfig/LCMoreGames.h"
#include "remoteconfig/MenuAdPage.h"
#include "remoteconfig/WebViewController.h"

namespace dh {

namespace {


// Thrown while a document is applied, and caught where applying began: the document stops there and
// what was assigned before it stays.
struct Stop {
    // Goes into both the error log and the outcome noted on the document's transfer.
    std::string why;
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Lookups of one document that stop it when something it needs is missing or malformed, and the
// assignments that note where a value came from.
class Reading {
  public:
    // Takes the document's address, against which relative links are resolved, and a callback told
    // the name of each field the document sets. The readers below use that callback to record the
    // field's origin.
    Reading(std::string address, std::function<void(const char*)> mark)
        : address_(std::move(address)), mark_(std::move(mark)) {}

    const std::string& address() const { return address_; }
    // For values written without Set, such as lists filled piece by piece and the push ids.
    void Mark(const char* field) const { mark_(field); }
    // The value is worked out before Set is entered, so one that is missing or malformed throws
    // first: the field keeps its old value and its old origin.
    template <typename T, typename V>
    void Set(T& field, V&& value, const char* name) const {
        field = std::forward<V>(value);
        mark_(name);
    }

    // For elements the document must have. Optional ones are looked up with Child directly, so
    // that their absence does not stop the reading.
    xml::Element Need(xml::Element parent, std::string_view name) const {
        xml::Element e = parent.Child(name);
        if (!e) throw Stop{"the element " + Quoted(name) + " is missing"};
        return e;
    }
    // An attribute that is present but empty passes; only an absent one stops the document. The
    // result is a view, so callers that keep the text make a std::string of it.
    std::string_view Text(xml::Element e, std::string_view name) const {
        std::optional<std::string_view> v = e.Attribute(name);
        if (!v) throw Stop{"the attribute " + Quoted(name) + " of " + Quoted(e.Name()) + " is missing"};
        return *v;
    }
    std::string Address(xml::Element e, std::string_view name) const {
        return docvalues::ResolveIn(address_, Text(e, name));
    }
    // Takes the text apart from the attribute so that single pieces of a list can be parsed too;
    // the element and name serve only the error message.
    int Integer(std::string_view text, xml::Element e, std::string_view name) const {
        if (std::optional<int> v = docvalues::ParseInteger(text)) return *v;
        throw Stop{Quoted(text) + " in " + Quoted(name) + " of " + Quoted(e.Name()) + " is not a whole number"};
    }
    int Integer(xml::Element e, std::string_view name) const { return Integer(Text(e, name), e, name); }
    float Decimal(xml::Element e, std::string_view name) const {
        const std::string_view text = Text(e, name);
        if (std::optional<float> v = docvalues::ParseDecimal(text)) return *v;
        throw Stop{Quoted(text) + " in " + Quoted(name) + " of " + Quoted(e.Name()) + " is not a number"};
    }
    // Empties `list`, then appends the pieces one by one: a piece that does not parse stops the
    // document with the earlier ones in the list.
    void List(xml::Element e, std::string_view name, std::vector<int>& list, const char* field) const {
        // The text is fetched before the list is cleared, so a missing attribute leaves the old
        // list whole. A bad piece comes later: pieces 3, x and 9 leave the list holding just 3.
        const std::string_view text = Text(e, name);
        list.clear();
        mark_(field);
        for (std::string_view piece : docvalues::SplitPieces(text)) list.push_back(Integer(piece, e, name));
    }

  private:
    std::string address_;
    std::function<void(const char*)> mark_;
};

// The two pieces of a "onesignal" value go to the push service: the app id first, and a value
// without a second piece stops the document after it.
void ReadPushIds(const Reading& r, xml::Element e) {
    // Without a push service the value is still checked and both origins are still marked, so a
    // malformed value stops the document either way.
    const std::vector<std::string_view> pieces = docvalues::SplitPieces(r.Text(e, "onesignal"));
    if (AdPeers::push) AdPeers::push->PushAppId() = std::string(pieces[0]);
    r.Mark("OneSignalAppID");
    if (pieces.size() < 2) throw Stop{"the \"onesignal\" of " + Quoted(e.Name()) + " has no project number"};
    if (AdPeers::push) AdPeers::push->PushProjectId() = std::string(pieces[1]);
    r.Mark("GoogleProjectID");
}

// An existing page is not enough: it has to be active together with its parents. LoadMenuAd uses
// this to keep the menu advertisement from opening over the gift.
bool WelcomeGiftShowing() {
    return WelcomeGiftPage::instance && WelcomeGiftPage::instance->gameObject().activeInHierarchy();
}

}  // namespace

XMLReader::XMLReader() {
    Operation("ReadAllCommonXmlData", &XMLReader::ReadAllCommonXmlData);
    Operation("ReadMenuAdXmlData", &XMLReader::ReadMenuAdXmlData);
}

void XMLReader::Awake() { ClaimSingleton(instance, *this); }

void XMLReader::Start() {
    if (!AdManager::instance) {
        LogError("XMLReader: no ad manager to apply the remote documents to");
        return;
    }
    // The two documents load side by side and neither waits for the other, so nothing may rely on
    // which is applied first.
    StartCoroutine(LoadAllCommonXML());
    StartCoroutine(LoadMenuAdXML());
}

// Hands out an index instead of a reference, since other coroutines can append transfers while
// this one waits and growth may move the entries. The index is passed to Finish after the
// download.
std::size_t XMLReader::Begin(std::string what, const std::string& address) {
    transfers_->push_back({std::move(what), address, TransferState::Waiting, {}, {}});
    return transfers_->size() - 1;
}

// An empty error means success. An index outside the list is ignored.
void XMLReader::Finish(std::size_t transfer, std::string error) {
    if (transfer >= transfers_->size()) return;
    Transfer& t = (*transfers_)[transfer];
    t.state = error.empty() ? TransferState::Done : TransferState::Failed;
    t.error = std::move(error);
}

// Searches from the newest entry back, so a document fetched twice gets its outcome on the latest
// transfer. If no transfer has that name, as when a body is applied without a download, nothing is
// noted.
void XMLReader::NoteOutcome(std::string_view what, std::string outcome) {
    for (auto it = transfers_->rbegin(); it != transfers_->rend(); ++it)
        if (it->what == what) {
            it->outcome = std::move(outcome);
            return;
        }
}

// An empty string means that no document has set the field so far.
std::string XMLReader::OriginOf(std::string_view field) const {
    auto it = origins_->find(field);
    return it == origins_->end() ? std::string() : it->second;
}

// ---- fetching the documents ------------------------------------------------------------------------

Routine XMLReader::LoadAllCommonXML() {
    AdManager* am = AdManager::instance;
    if (!am) co_return;
    // Checked before Begin, so an offline start leaves no transfer entry at all, not a failed one.
    if (!am->isWifi_OR_Data_Availble()) {
        Log("No Internet Connection to get XML data");
        co_return;
    }
    Log("------------------------XML Reader Start");
    // Copied before the wait: the same address is then used for the request, the log and the
    // resolving of links, whatever happens to the manager meanwhile.
    const std::string address = am->AllCommonUrl;
    const std::size_t t = Begin("common document", address);
    net::TextResponse r = co_await fetch::Text(address);
    Finish(t, r.error);
    if (!r.ok()) {
        Log("---------- error DoSomething");
        Log("XMLReader: ", address, ": ", r.error);
        co_return;
    }
    ApplyCommonDocument(r.body, address);
}

Routine XMLReader::LoadMenuAdXML() {
    AdManager* am = AdManager::instance;
    if (!am) co_return;
    if (!am->isWifi_OR_Data_Availble()) {
        Log("No Internet Connection to get XML data");
        co_return;
    }
    Log("------------------------MenuAdXML Reader Start");
    const std::string address = am->MenuAdUrl;
    const std::size_t t = Begin("menu-ad document", address);
    net::TextResponse r = co_await fetch::Text(address);
    Finish(t, r.error);
    if (!r.ok()) {
        Log("---------- error DoSomething");
        Log("XMLReader: ", address, ": ", r.error);
        co_return;
    }
    ApplyMenuAdDocument(r.body, address);
}

// The parsed document is stored along with its root because elements refer into it and
// ReadAllCommonXmlData can also be run later by name. A parse error is logged without returning. A
// root not named "GameData" becomes an empty element, and the reading then stops at the first Need
// with its outcome noted.
void XMLReader::ApplyCommonDocument(std::string_view body, const std::string& address) {
    auto doc = std::make_shared<xml::Document>(xml::Document::Parse(body));
    if (!*doc)
        Log("----------------Error loading :\n", doc->error().description, " at byte ", doc->error().offset);
    Log("------------------------ loaded");
    *commonDoc_ = doc;
    *commonAddress_ = address;
    xml::Element root = doc->Root();
    *MainNode = root && root.Name() == "GameData" ? root : xml::Element{};
    ReadAllCommonXmlData();
}

void XMLReader::ApplyMenuAdDocument(std::string_view body, const std::string& address) {
    auto doc = std::make_shared<xml::Document>(xml::Document::Parse(body));
    if (!*doc) {
        Log("----------------Error loading :\n", doc->error().description, " at byte ", doc->error().offset);
        // ReadMenuAdXmlData starts the push service only after applying the whole document, so a
        // body that does not parse gets its start here.
        if (AdPeers::push) AdPeers::push->initOneSignalLocally();
    }
    Log("------------------------ loaded");
    *menuAdDoc_ = doc;
    *menuAdAddress_ = address;
    xml::Element root = doc->Root();
    *MainMenuAdNode = root && root.Name() == "games" ? root : xml::Element{};
    ReadMenuAdXmlData();
}

// ---- applying the common configuration document ------------------------------------------------------

void XMLReader::ReadAllCommonXmlData() {
    Log("---------- ReadingXmlData ------------");
    AdManager* am = AdManager::instance;
    if (!am) return;
    const std::string from = *commonAddress_;
    // The callback holds a reference to the local address, so this Reading must not outlive the
    // call.
    const Reading r(from, [this, &from](const char* field) { SetOrigin(field, from); });
    try {
        const xml::Element root = *MainNode;
        const xml::Element levels = r.Need(root, "PopUpLvls");
        r.List(levels, "RateInLvls", am->RatingPopInLevels, "RatingPopInLevels");
        r.List(levels, "ShareInLvls", am->SharingPopInLevels, "SharingPopInLevels");

        const xml::Element coins = r.Need(root, "Coins");
        r.Set(am->RateCoins, r.Integer(coins, "RateCoins"), "RateCoins");
        r.Set(am->ShareCoins, r.Integer(coins, "ShareCoins"), "ShareCoins");

        const xml::Element adType = r.Need(root, "AdType");
        r.List(adType, "RotationType", am->RotationAdsList, "RotationAdsList");
        r.List(adType, "RotationRewardType", am->RotationVideoAdsList, "RotationVideoAdsList");
        // Comes after both rotation lists have been replaced, so that the starting index is chosen
        // with the new lists in place.
        am->SetInitialAdIndex();

        const xml::Element desc = r.Need(root, "Desc");
        r.Set(am->RateDesc, std::string(r.Text(desc, "RateDesc")), "RateDesc");
        r.Set(am->ShareDesc, std::string(r.Text(desc, "ShareDesc")), "ShareDesc");

        const xml::Element delays = r.Need(root, "Addelay");
        r.Set(am->LcAdDelay, r.Decimal(delays, "lcaddelay"), "LcAdDelay");
        r.Set(am->LfAdDelay, r.Decimal(delays, "lfaddelay"), "LfAdDelay");
        r.Set(am->PreLfAdDelay, r.Decimal(delays, "prelfdelay"), "PreLfAdDelay");
        r.Set(am->LsAdDelay, r.Decimal(delays, "upldelay"), "LsAdDelay");
        // The one attribute "upldelay" feeds two fields: a value of 1.5 gives 1.5 in both
        // LsAdDelay and UpgradeAdDelay.
        r.Set(am->UpgradeAdDelay, r.Decimal(delays, "upldelay"), "UpgradeAdDelay");
        // "Addelay" is both the element's name and one of its attributes. Unlike its neighbours it
        // must be a whole number. A value of 30 also sets LastAdShownTime to -30 below.
        r.Set(am->AdDelay, r.Integer(delays, "Addelay"), "AdDelay");
        // The cool-down starts afresh with the document's delay: an interstitial shown before it
        // arrived no longer counts.
        r.Set(am->LastAdShownTime, -static_cast<float>(am->AdDelay), "LastAdShownTime");

        r.Set(am->ShareUrl, r.Address(r.Need(root, "shareLink"), "urlFB"), "ShareUrl");

        const xml::Element adIn = r.Need(root, "AdIn");
        const std::vector<std::string_view> pages = docvalues::SplitPieces(r.Text(adIn, "pages"));
        // The slots are filled in order, and a list shorter than AdInPages leaves the rest
        // untouched: four values change slots 0 to 3 only. A value too many stops the document
        // after the slots before it have been written.
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const int value = r.Integer(pages[k], adIn, "pages");
            if (k >= am->AdInPages.size()) throw Stop{"\"pages\" of \"AdIn\" has more than six values"};
            r.Set(am->AdInPages[k], value, "AdInPages");
        }

        // The element is optional, but once present it needs a complete "onesignal" value.
        // Otherwise the document stops here and the more-games feed below is not updated.
        if (const xml::Element notification = root.Child("Notification")) ReadPushIds(r, notification);

        if (const xml::Element moreGames = root.Child("moregames")) {
            *MoreGamesNode = moreGames;
            am->MgImgLinkList.clear();
            r.Mark("MgImgLinkList");
            // The attributes count from 1 and the list from 0, so "mgImgLink1" becomes entry 0.
            // Numbers above 10 are not looked at.
            for (int i = 1; i <= 10; ++i)
                if (std::optional<std::string_view> link = moreGames.Attribute("mgImgLink" + std::to_string(i)))
                    am->MgImgLinkList.push_back(docvalues::ResolveIn(from, *link));
            am->MgLinkToList.clear();
            r.Mark("MgLinkToList");
            // Runs up to the number of pictures found: with four of them, "mgLinkto1" to
            // "mgLinkto4" are looked up.
            for (std::size_t i = 1; i <= am->MgImgLinkList.size(); ++i)
                if (std::optional<std::string_view> link = moreGames.Attribute("mgLinkto" + std::to_string(i)))
                    am->MgLinkToList.push_back(docvalues::ResolveIn(from, *link));
            // One empty slot per picture address, so DownloadImg can store by index. Pictures from
            // an earlier reading are dropped with it.
            am->MgImgList.assign(am->MgImgLinkList.size(), nullptr);
            NoteOutcome("common document", "applied in full");
            // Only the first download starts here; DownloadImg starts the next one itself, so the
            // pictures arrive one after another.
            if (!am->MgImgLinkList.empty()) StartCoroutine(DownloadImg(am->MgImgLinkList[0], 0));
            return;
        }
    } catch (const Stop& stop) {
        LogError("XMLReader: applying ", from.empty() ? std::string("the common document") : from,
                 " stopped: ", stop.why);
        NoteOutcome("common document", "stopped: " + stop.why);
        return;
    }
    // Without a more-games element the feed keeps what it had.
    NoteOutcome("common document", "applied in full");
}

// ---- applying the menu-ad document ---------------------------------------------------------------------

void XMLReader::ReadMenuAdXmlData() {
    AdManager* am = AdManager::instance;
    if (!am) return;
    const std::string from = *menuAdAddress_;
    const Reading r(from, [this, &from](const char* field) { SetOrigin(field, from); });
    try {
        const xml::Element root = *MainMenuAdNode;
        const std::string appId = Settings::Current().Get("app.identifier");
        // An empty identifier cannot name an element, so the lookup is skipped and the shared
        // entry is used.
        xml::Element game = appId.empty() ? xml::Element{} : root.Child(appId);
        if (game) {
            Log("---------- found");
            // The attribute is tested first because a game's entry may do without push ids;
            // calling ReadPushIds without it would stop the document.
            if (game.HasAttribute("onesignal")) ReadPushIds(r, game);
        } else {
            // The shared entry's push ids are not this game's.
            Log("not found");
            game = root.Child("common");
        }
        if (!game) throw Stop{"neither an element for " + Quoted(appId) + " nor \"common\" is there"};
        // The four addresses are assigned in this order. If "MgLink" is missing, the picture and
        // its link are already new, MgLink and ExitLink keep their old values, and the steps after
        // the catch are skipped.
        r.Set(am->MenuAdImgLink, r.Address(game, "mimg"), "MenuAdImgLink");
        r.Set(am->MenuAdLinkTo, r.Address(game, "linkto"), "MenuAdLinkTo");
        r.Set(am->MgLink, r.Address(game, "MgLink"), "MgLink");
        r.Set(am->ExitLink, r.Address(game, "exitLink"), "ExitLink");
    } catch (const Stop& stop) {
        LogError("XMLReader: applying ", from.empty() ? std::string("the menu-ad document") : from,
                 " stopped: ", stop.why);
        NoteOutcome("menu-ad document", "stopped: " + stop.why);
        return;
    }
    NoteOutcome("menu-ad document", "applied in full");
    // Has to follow the assignments above, since LoadDummyUrls reads ExitLink and MgLink from the
    // manager.
    if (WebViewController::instance) WebViewController::instance->LoadDummyUrls();
    if (!am->MenuAdImgLink.empty()) StartCoroutine(LoadMenuAd());
    if (AdPeers::push) AdPeers::push->initOneSignalLocally();
}

// ---- pictures --------------------------------------------------------------------------------------------

Routine XMLReader::LoadMenuAd() {
    AdManager* am = AdManager::instance;
    if (!am) co_return;
    const std::string address = am->MenuAdImgLink;
    const std::size_t t = Begin("menu-ad image", address);
    net::ImageResponse r = co_await fetch::Image(address);
    Finish(t, r.error);
    // The manager is looked up again because it may have gone or been replaced during the
    // download; the pointer from before the wait must not be used.
    am = AdManager::instance;
    if (!am) co_return;
    if (!r.ok()) {
        Log("menuAd not loaded=", r.error);
        co_return;
    }
    Log("---------- OpenMenuScene from XML Reader is Menuloaded=", am->IsMenuLoaded);
    // Stored before the page is told, because the page shows the manager's picture. If no page
    // exists yet, it takes the picture from there when it wakes.
    am->menuAdImg = r.texture;
    if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
    // With the preference unset the default is "false", so the menu advertisement stays closed
    // until the welcome gift is recorded as received. The coroutine is started on the manager, not
    // on this reader.
    if (!WelcomeGiftShowing() && Prefs::GetString("IsGotWelcomeGift", "false") == "true")
        am->StartCoroutine(am->OpenMenuScene(0, true));
}

// Finds another slot with the same address whose picture is already loaded, or gives -1. With
// addresses A, B, A and slot 0 filled, index 2 gives 0. If slot 0 is empty because its download
// failed, the result is -1 and the picture is fetched again.
int XMLReader::IsFoundMGLink(int Index) const {
    const AdManager* am = AdManager::instance;
    if (!am || Index < 0 || Index >= static_cast<int>(am->MgImgLinkList.size())) return -1;
    const std::string& url = am->MgImgLinkList[static_cast<std::size_t>(Index)];
    // Bounded by both lists, which are separate members of the manager and need not have equal
    // lengths.
    for (std::size_t i = 0; i < am->MgImgLinkList.size() && i < am->MgImgList.size(); ++i) {
        if (static_cast<int>(i) == Index) continue;
        if (am->MgImgLinkList[i] == url && am->MgImgList[i]) return static_cast<int>(i);
    }
    return -1;
}

// Fills one slot, then starts the coroutine for the next. The address is taken by value so that it
// survives the wait even if the manager's list is rebuilt meanwhile.
Routine XMLReader::DownloadImg(std::string url, int Index) {
    const int found = IsFoundMGLink(Index);
    NextMGIndex = Index + 1;
    AdManager* am = AdManager::instance;
    if (!am) co_return;
    const auto slot = static_cast<std::size_t>(Index);
    if (found != -1) {
        // An address used twice shares the loaded picture, without a second download or a transfer
        // entry.
        if (slot < am->MgImgList.size()) am->MgImgList[slot] = am->MgImgList[static_cast<std::size_t>(found)];
    } else {
        const std::size_t t = Begin("more-games image " + std::to_string(Index), url);
        net::ImageResponse r = co_await fetch::Image(url);
        Finish(t, r.error);
        am = AdManager::instance;
        if (!am) co_return;
        // A failed picture is not looked for: its slot stays empty and the chain goes on.
        if (slot < am->MgImgList.size()) am->MgImgList[slot] = r.texture;
    }
    const int next = NextMGIndex;
    // The next index must exist in both lists, since a picture goes with a link. With three of
    // each, index 2 sets NextMGIndex to 3 and the chain ends.
    if (next < static_cast<int>(am->MgLinkToList.size()) && next < static_cast<int>(am->MgImgLinkList.size()))
        StartCoroutine(DownloadImg(am->MgImgLinkList[static_cast<std::size_t>(next)], next));
    // The panel's list is built once the index has passed the last picture slot, and only if a
    // panel exists that has not built it yet. With three slots that happens after index 2, when
    // NextMGIndex is 3.
    if (LCMoreGames::instance && !LCMoreGames::instance->IsCreatedMGList &&
        NextMGIndex >= static_cast<int>(am->MgImgList.size()))
        LCMoreGames::instance->CreateMGList(static_cast<int>(am->MgImgList.size()));
}

}  // namespace dh
