// Vehicle page.
#include "frontend/CarSelectionHandler.h"

#include <string>

#include "ads/AdReports.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Visibility.h"
#include "state/Coins.h"
#include "state/GameEnums.h"
#include "frontend/ShakeEffect.h"

namespace dh {

namespace {

// Drives the page from flag strings kept in the preferences: Start loads them into members, hides
// the locks they open and shows the truck at carIndex. Browse moves carIndex, and the buttons,
// price and name follow it. Buying and the share reward both set a character of the ownership
// string, store it and refresh the same views. A paint passes through a request that notes the
// slot, a rewarded video, and a success step that sets the flag for the family whose panel is
// shown. FamilyOf maps a number onto one family's members, so one set of helpers serves all ten.
constexpr int kTruckSlots = 10;  // characters of the ownership string
constexpr int kPaintSlots = 5;   // characters of a paint string

// An object that is not set is skipped, so callers can pass the result of ObjectAt without a test
// of their own.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The page's lists are separate vectors and may differ in length, so each lookup is checked
// against its own list. The pointer leads into the vector and holds only until that vector changes
// size.
template <typename T>
T* At(std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// Null stands both for an index outside the list and for an entry that holds no object.
GameObject* ObjectAt(std::vector<Ref<GameObject>>& v, int i) {
    Ref<GameObject>* r = At(v, i);
    return r ? r->get() : nullptr;
}

// Whether character i of a flag string is '1'. A string cut short (written from outside, or read
// before the main menu made it) has no flag there.
bool FlagSet(const std::string& flags, int i) {
    return i >= 0 && i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] == '1';
}

// The flag string with character i set to '1'; a string cut short is first filled out with '0',
// so the other characters keep their meaning.
std::string WithFlag(std::string flags, int i) {
    // With flags "1" and i = 3 the string grows to "1000" and then becomes "1001". The caller must
    // pass i >= 0, since a negative value would turn into a huge size here.
    if (flags.size() <= static_cast<std::size_t>(i)) flags.resize(static_cast<std::size_t>(i) + 1, '0');
    flags[static_cast<std::size_t>(i)] = '1';
    return flags;
}

// Without a stored value the level number is 1.
int ShownLevelNumber() {
    return Prefs::GetInt(GameEnums::LevelsUnlocked, 1);
}

using UnlockFn = void (CarSelectionHandler::*)(int);
using SuccessFn = void (CarSelectionHandler::*)();

// The tables from here on are parallel: element k belongs to family k + 1, and the constructor
// registers each member under the name at the same index. A new or moved entry must take the same
// place in the matching table of names.
constexpr UnlockFn kUnlock[] = {&CarSelectionHandler::UnlockTexture1, &CarSelectionHandler::UnlockTexture2,
                                &CarSelectionHandler::UnlockTexture3, &CarSelectionHandler::UnlockTexture4,
                                &CarSelectionHandler::UnlockTexture5, &CarSelectionHandler::UnlockTexture6,
                                &CarSelectionHandler::UnlockTexture7, &CarSelectionHandler::UnlockTexture8,
                                &CarSelectionHandler::UnlockTexture9, &CarSelectionHandler::UnlockTexture10};
constexpr SuccessFn kSuccess[] = {
    &CarSelectionHandler::UnlockTexture1SuccessEvent, &CarSelectionHandler::UnlockTexture2SuccessEvent,
    &CarSelectionHandler::UnlockTexture3SuccessEvent, &CarSelectionHandler::UnlockTexture4SuccessEvent,
    &CarSelectionHandler::UnlockTexture5SeccessEvent, &CarSelectionHandler::UnlockTexture6SeccessEvent,
    &CarSelectionHandler::UnlockTexture7SeccessEvent, &CarSelectionHandler::UnlockTexture8SeccessEvent,
    &CarSelectionHandler::UnlockTexture9SeccessEvent, &CarSelectionHandler::UnlockTexture10SeccessEvent};
// The first apply member carries no number, so element 0 is ApplyCarTexture and the numbered ones
// start at element 1.
constexpr UnlockFn kApply[] = {
    &CarSelectionHandler::ApplyCarTexture,  &CarSelectionHandler::ApplyCarTexture2,
    &CarSelectionHandler::ApplyCarTexture3, &CarSelectionHandler::ApplyCarTexture4,
    &CarSelectionHandler::ApplyCarTexture5, &CarSelectionHandler::ApplyCarTexture6,
    &CarSelectionHandler::ApplyCarTexture7, &CarSelectionHandler::ApplyCarTexture8,
    &CarSelectionHandler::ApplyCarTexture9, &CarSelectionHandler::ApplyCarTexture10};
constexpr const char* kUnlockNames[] = {
    "UnlockTexture1", "UnlockTexture2", "UnlockTexture3", "UnlockTexture4", "UnlockTexture5",
    "UnlockTexture6", "UnlockTexture7", "UnlockTexture8", "UnlockTexture9", "UnlockTexture10"};
constexpr const char* kSuccessNames[] = {"UnlockTexture1SuccessEvent", "UnlockTexture2SuccessEvent",
                                         "UnlockTexture3SuccessEvent", "UnlockTexture4SuccessEvent",
                                         "UnlockTexture5SeccessEvent", "UnlockTexture6SeccessEvent",
                                         "UnlockTexture7SeccessEvent", "UnlockTexture8SeccessEvent",
                                         "UnlockTexture9SeccessEvent", "UnlockTexture10SeccessEvent"};
constexpr const char* kApplyNames[] = {
    "ApplyCarTexture",  "ApplyCarTexture2", "ApplyCarTexture3", "ApplyCarTexture4", "ApplyCarTexture5",
    "ApplyCarTexture6", "ApplyCarTexture7", "ApplyCarTexture8", "ApplyCarTexture9", "ApplyCarTexture10"};

}  // namespace

// Makes the members callable by name. OnButtonClick relies on this when it passes
// "ShareToUnlockSuccessEvent" to Invoke, so that string and the one registered here must stay the
// same.
CarSelectionHandler::CarSelectionHandler() {
    Operation("OnButtonClick", &CarSelectionHandler::OnButtonClick);
    Operation("NextBtnClicked", &CarSelectionHandler::NextBtnClicked);
    Operation("PrevBtnClicked", &CarSelectionHandler::PrevBtnClicked);
    Operation("BuyVehicle", &CarSelectionHandler::BuyVehicle);
    Operation("CheckCarPurchase", &CarSelectionHandler::CheckCarPurchase);
    Operation("UpdateCoinsText", &CarSelectionHandler::UpdateCoinsText);
    Operation("ShareToUnlockSuccessEvent", &CarSelectionHandler::ShareToUnlockSuccessEvent);
    Operation("PaintRewardCallback", &CarSelectionHandler::PaintRewardCallback);
    for (int k = 0; k < 10; ++k) {
        Operation(kUnlockNames[k], kUnlock[k]);
        Operation(kSuccessNames[k], kSuccess[k]);
        Operation(kApplyNames[k], kApply[k]);
    }
}

// Returns pointers to this object's own members and to the shared selection value, not copies: a
// write through cached, pending or chosen changes the page or the selection itself.
CarSelectionHandler::Family CarSelectionHandler::FamilyOf(int k) {
    switch (k) {
        case 1:
            return {&GameEnums::unlockTextures1, &TextureString1, &TextureIndex1,
                    &Car1TexturesLock,           &Car1Textures,   &Tex1_Index};
        case 2:
            return {&GameEnums::unlockTextures2, &TextureString2, &TextureIndex2,
                    &Car2TexturesLock,           &Car2Textures,   &Tex2_Index};
        case 3:
            return {&GameEnums::unlockTextures3, &TextureString3, &TextureIndex3,
                    &Car3TexturesLock,           &Car3Textures,   &Tex3_Index};
        case 4:
            return {&GameEnums::unlockTextures4, &TextureString4, &TextureIndex4,
                    &Car4TexturesLock,           &Car4Textures,   &Tex4_Index};
        case 5:
            return {&GameEnums::unlockTextures5, &TextureString5, &TextureIndex5,
                    &Car5TexturesLock,           &Car5Textures,   &Tex5_Index};
        case 6:
            return {&GameEnums::unlockTextures6, &TextureString6, &TextureIndex6,
                    &Car6TexturesLock,           &Car6Textures,   &Tex6_Index};
        case 7:
            return {&GameEnums::unlockTextures7, &TextureString7, &TextureIndex7,
                    &Car7TexturesLock,           &Car7Textures,   &Tex7_Index};
        case 8:
            return {&GameEnums::unlockTextures8, &TextureString8, &TextureIndex8,
                    &Car8TexturesLock,           &Car8Textures,   &Tex8_Index};
        case 9:
            return {&GameEnums::unlockTextures9, &TextureString9, &TextureIndex9,
                    &Car9TexturesLock,           &Car9Textures,   &Tex9_Index};
        // Family 10 and any number outside 1 to 9 end here, so callers must keep k within 1 to 10.
        default:
            return {&GameEnums::unlockTextures10, &TextureString10, &TextureIndex10,
                    &Car10TexturesLock,           &Car10Textures,   &Tex10_Index};
    }
}

// ---- opening --------------------------------------------------------------------------------------

void CarSelectionHandler::OnEnable() {
    if (adreports::HasAdManager()) adreports::Upgrade(ShownLevelNumber());
}

void CarSelectionHandler::Start() {
    // The reward callback of the video finds the open page through _instance, so the page has to
    // be registered before a button can start a video.
    ClaimSingleton(_instance, *this);
    Time::SetTimeScale(1);
    vehicleBoughtString = Prefs::GetString(GameEnums::vehicleBought);
    // The cached paint strings must be filled before the lock loop below, because LockCheck reads
    // the cache and not the preferences; with empty strings every lock would stay on.
    for (int k = 1; k <= 10; ++k) {
        Family f = FamilyOf(k);
        *f.cached = Prefs::GetString(*f.key);
    }
    UpdateCoinsText();
    // The coin box follows every change of the balance while the page is open, not only the page's own.
    Own(Coins::Changed().Connect([this](int) { UpdateCoinsText(); }));
    // carIndex outlives the page, so buttons, price and name are set for the truck last browsed
    // to, which need not be the first.
    CheckCarPurchase();
    for (int k = 1; k <= 10; ++k) {
        // The loop runs over the locks the family has, and a lock without a character in the flag
        // string simply stays shown.
        Family f = FamilyOf(k);
        for (int j = 0; j < static_cast<int>(f.locks->size()); ++j) LockCheck(k, j);
    }
    if (Prefs::GetInt(GameEnums::ShareToUnlock) == 1) Show(ShareToUnlockBtn, false);
    TruckPosi.clear();
    // A missing truck still adds an entry, which keeps TruckPosi[i] the rest position of
    // carArray[i]. Browse depends on that match.
    for (auto& truck : carArray) TruckPosi.push_back(truck ? truck->transform().localPosition : Vec3{});
    // Hiding all trucks first leaves just the one at carIndex on the stand, whatever was active
    // when the page was loaded.
    for (auto& truck : carArray) Show(truck, false);
    Show(ObjectAt(carArray, carIndex), true);
}

// ---- buttons --------------------------------------------------------------------------------------

void CarSelectionHandler::OnButtonClick(std::string_view BtnName) {
    // The name of the button picks the action, and a name that is not listed does nothing.
    if (BtnName == "BackBtn") {
        Scenes::Load("MenuScene");
    } else if (BtnName == "SelectBtn") {
        // Must be set before ShowPrice, which compares the truck with selectedTruck to choose
        // between "Selected" and "Owned".
        selectedTruck = static_cast<int>(carIndex);
        ShowPrice(carIndex);
        Show(CarSelectionPage, false);
        Show(LevelSelectionPage, true);
        if (adreports::HasAdManager()) adreports::LvlSelection(ShownLevelNumber());
    } else if (BtnName == "BuyBtn") {
        BuyVehicle(carIndex);
    } else if (BtnName == "ShareToUnlockCarBtn") {
        // The reward comes after kShareRewardDelay, during which the player can still browse; the
        // handler therefore refreshes whichever truck is shown by then.
        Invoke("ShareToUnlockSuccessEvent", kShareRewardDelay);
    } else if (BtnName == "YesBtn") {
        // Without an ad manager no video starts, no paint is unlocked and the popup stays open.
        if (adreports::HasAdManager()) {
            // The video may end after this page is gone: the answer goes to the page open then.
            adreports::ShowRewardVideo([](bool rewarded) {
                if (_instance) _instance->PaintRewardCallback(rewarded);
            });
        }
    } else if (BtnName == "NoBtn") {
        Show(WatchVideoToUnlockTexturePopup, false);
    }
    // "MoreGamesBtn" and "FreeGiftBtn" are served by their own components.
}

void CarSelectionHandler::NextBtnClicked() {
    Browse(+1);
}
void CarSelectionHandler::PrevBtnClicked() {
    Browse(-1);
}

// The step is +1 or -1. Its sign also decides the side the truck slides in from and which browse
// button may have to go.
void CarSelectionHandler::Browse(int step) {
    // The old index is copied first because carIndex changes below, while the old truck and its
    // paint panel still have to be hidden.
    const int from = carIndex;
    const int to = from + step;
    // The browse buttons are hidden at the ends; a call past an end (a stale press) changes nothing.
    if (to < 0 || to >= TruckCount()) return;
    // Changed before the refreshes, so that anything reading carIndex from here on sees the new
    // truck.
    carIndex = to;
    Show(ObjectAt(carArray, from), false);
    GameObject* truck = ObjectAt(carArray, to);
    Show(truck, true);
    if (truck) {
        // A slide cut short by a quick press starts again from the rest position.
        Tween::Stop(*truck);
        // The slide ends where the truck stands when it starts. Without this reset a truck caught
        // halfway would take that place as its new end and drift with each quick press.
        if (Vec3* rest = At(TruckPosi, to)) truck->transform().localPosition = *rest;
        // Going forward the truck comes from local z 10, going back from local z -10.
        Tween::MoveFrom(*truck, TweenArgs()
                                    .Z(step > 0 ? kSlideFrom : -kSlideFrom)
                                    .Time(kSlideTime)
                                    .Ease(Ease::Linear)
                                    .IsLocal(true));
    }
    Show(ObjectAt(TextureIconGroup, from), false);
    // After a step forward there is a truck behind, so the previous button returns, and the next
    // one goes at the last truck. With 10 trucks, stepping from 8 to 9 hides NextBtn; stepping
    // from 1 to 0 hides PrevBtn.
    if (step > 0) {
        Show(PrevBtn, true);
        if (to >= TruckCount() - 1) Show(NextBtn, false);
    } else {
        Show(NextBtn, true);
        if (to == 0) Show(PrevBtn, false);
    }
    CarUnlockCheck(to);
    ShowPrice(to);
    ShowName(to);
}

// Ownership comes from the cached string, so callers that change it must refresh
// vehicleBoughtString first. For a truck that is neither owned nor priced the text stays as it
// was.
void CarSelectionHandler::ShowPrice(int truck) {
    if (!CarPriceText) return;
    const bool owned = FlagSet(vehicleBoughtString, truck);
    if (owned)
        CarPriceText->text = truck == selectedTruck ? "Selected" : "Owned";
    else if (int* price = At(CarPrice, truck))
        CarPriceText->text = std::to_string(*price);
    // The coin belongs to a number only, so it goes when the line holds a word.
    Show(PriceCoin, !owned);
}

void CarSelectionHandler::ShowName(int truck) {
    if (!CarNameText) return;
    // A truck without a name empties the line, so the name of the truck shown before does not
    // remain.
    const std::string* name = At(CarNames, truck);
    CarNameText->text = name ? *name : std::string();
}

// The shake and the toast are independent: either is left out when its object or service is
// absent.
void CarSelectionHandler::SayShortfall(std::int64_t missing) {
    if (coinsBox)
        if (auto* shake = coinsBox->GetComponent<ShakeEffect>()) shake->Shake();
    if (sdk::DeviceSystem* device = sdk::Services::Device())
        device->ShowToast("You need " + std::to_string(missing) + " more coins");
}

void CarSelectionHandler::SayYours(int truck) {
    // A truck named "Bull" gives "The Bull is yours!", and one with a missing or empty name gives
    // "The truck is yours!".
    const std::string* name = At(CarNames, truck);
    if (sdk::DeviceSystem* device = sdk::Services::Device())
        device->ShowToast((name && !name->empty() ? "The " + *name : std::string("The truck")) + " is yours!");
}

// ---- ownership ------------------------------------------------------------------------------------

bool CarSelectionHandler::CarUnlockCheck(int _index) {
    // Besides answering whether the truck is owned, this sets the three buttons below the stand,
    // so it must be called for the truck on show. An owned truck can be selected and no longer
    // bought or shared for.
    if (FlagSet(vehicleBoughtString, _index)) {
        Show(selectBtn, true);
        Show(buyBtn, false);
        Show(ShareToUnlockBtn, false);
        return true;
    }
    // From here the truck is not owned. An ownership string that is empty or too short also leads
    // here, since FlagSet finds no flag in it.
    Show(selectBtn, false);
    Show(buyBtn, true);
    // The second truck can also be had through the share reward, offered until it has been taken.
    if (_index == 1)
        Show(ShareToUnlockBtn, Prefs::GetInt(GameEnums::ShareToUnlock) != 1);
    else
        Show(ShareToUnlockBtn, false);
    return false;
}

// Reads the ownership string afresh before refreshing the views, so it also picks up a change made
// to the preferences outside this page.
void CarSelectionHandler::CheckCarPurchase() {
    vehicleBoughtString = Prefs::GetString(GameEnums::vehicleBought);
    CarUnlockCheck(carIndex);
    ShowPrice(carIndex);  // an owned truck's line says so rather than keep the text it had
    ShowName(carIndex);
}

// Reads the balance itself instead of taking a value, so it can be called at any time; Start also
// connects it to changes of the balance.
void CarSelectionHandler::UpdateCoinsText() {
    if (coinsText) coinsText->text = std::to_string(Coins::Balance());
}

void CarSelectionHandler::BuyVehicle(int index) {
    const int* price = At(CarPrice, index);
    // Tested before any coins are spent: a truck without a price, or without a place among the 10
    // ownership characters, cannot be charged for. At also turns away a negative index.
    if (!price || index >= kTruckSlots) return;
    // An owned truck is not sold twice (a stale press of the buy button).
    if (FlagSet(vehicleBoughtString, index)) return;
    // The flag is written only once Spend has succeeded, so a refused payment leaves the ownership
    // string as it was.
    if (!Coins::Spend(*price)) {
        // Nothing is bought and nothing changes, but the player sees why.
        SayShortfall(std::int64_t{*price} - Coins::Balance());
        return;
    }
    // Buying truck 2 with "1000000000" stored writes "1010000000"; the other trucks keep their
    // flags.
    Prefs::SetString(GameEnums::vehicleBought, WithFlag(vehicleBoughtString, index));
    // Reading the value back keeps the cache equal to the store, and the calls below decide from
    // the cache.
    vehicleBoughtString = Prefs::GetString(GameEnums::vehicleBought);
    CarUnlockCheck(index);
    UpdateCoinsText();
    // Must follow the refresh of vehicleBoughtString, or the line would still show the price.
    ShowPrice(index);
    SayYours(index);
}

// Marks truck 1, the second one, as owned without spending coins. If it was bought during the
// delay, setting its '1' again changes nothing in the string.
void CarSelectionHandler::ShareToUnlockSuccessEvent() {
    Prefs::SetString(GameEnums::vehicleBought, WithFlag(vehicleBoughtString, 1));
    vehicleBoughtString = Prefs::GetString(GameEnums::vehicleBought);
    // Records that the offer has been taken, which keeps the share button hidden in CarUnlockCheck
    // and at the next Start.
    Prefs::SetInt(GameEnums::ShareToUnlock, 1);
    Show(ShareToUnlockBtn, false);
    // Uses carIndex and not 1, because the player may have browsed on to another truck while the
    // reward was pending.
    CarUnlockCheck(carIndex);
    ShowPrice(carIndex);
    SayYours(1);
}

// ---- paint ----------------------------------------------------------------------------------------

void CarSelectionHandler::PaintRewardCallback(bool rewarded) {
    // A video not watched to its end unlocks nothing and leaves the popup open for another try or
    // "NoBtn".
    if (!rewarded) return;
    // The video reports no family, so the paint panel on show tells which one is meant: the panel
    // at index k - 1 belongs to family k.
    for (int k = 1; k <= 10; ++k) {
        GameObject* panel = ObjectAt(TextureIconGroup, k - 1);
        if (panel && ui::IsShown(*panel)) {
            Show(WatchVideoToUnlockTexturePopup, false);
            UnlockSuccess(k);
        }
    }
}

// Only notes the wanted slot and opens the popup. The flag is set later by UnlockSuccess, which
// reads the slot back from the same member.
void CarSelectionHandler::UnlockRequest(int k, int index) {
    *FamilyOf(k).pending = index;
    Show(WatchVideoToUnlockTexturePopup, true);
}

void CarSelectionHandler::UnlockSuccess(int k) {
    Family f = FamilyOf(k);
    const int j = *f.pending;
    // Keeps the slot within 0 to 4, so WithFlag neither lengthens the paint string beyond its 5
    // characters nor receives a negative index.
    if (j < 0 || j >= kPaintSlots) return;
    // Built on the cached string, so paints unlocked earlier are kept: slot 2 added to "11000"
    // gives "11100".
    Prefs::SetString(*f.key, WithFlag(*f.cached, j));
    *f.cached = Prefs::GetString(*f.key);
    // Comes after the cache is renewed, since LockCheck looks there and would otherwise leave the
    // lock in place.
    LockCheck(k, j);
    UpdateCoinsText();
}

// Hides the lock of an unlocked paint and returns true. For a locked one it returns false and
// touches nothing; it never puts a lock back, so the locks have to start out shown.
bool CarSelectionHandler::LockCheck(int k, int index) {
    Family f = FamilyOf(k);
    if (!FlagSet(*f.cached, index)) return false;
    Show(ObjectAt(*f.locks, index), false);
    return true;
}

void CarSelectionHandler::Apply(int k, int index) {
    Family f = FamilyOf(k);
    // Turned away before the choice is stored, so a negative index never reaches the selection the
    // level reads.
    if (index < 0) return;
    *f.chosen = index;
    // The choice is already stored at this point, so it stands even when the picture or the body
    // is missing and nothing can be repainted here.
    const std::shared_ptr<const Texture>* paint = At(*f.paints, index);
    // The family supplies the picture and holds the choice, but the body painted is that of the
    // truck on show. The two agree as long as the call comes from that truck's own panel.
    GameObject* body = ObjectAt(CarMesh, carIndex);
    if (!paint || !body) return;
    // The body's own material: the other trucks on the stand keep their paint.
    if (auto* renderer = body->GetComponent<MeshRenderer>()) renderer->material().mainTexture = *paint;
}

// The ten request members differ only in the family number, which lets each lock button pass just
// its slot.
void CarSelectionHandler::UnlockTexture1(int index) {
    UnlockRequest(1, index);
}
void CarSelectionHandler::UnlockTexture2(int index) {
    UnlockRequest(2, index);
}
void CarSelectionHandler::UnlockTexture3(int index) {
    UnlockRequest(3, index);
}
void CarSelectionHandler::UnlockTexture4(int index) {
    UnlockRequest(4, index);
}
void CarSelectionHandler::UnlockTexture5(int index) {
    UnlockRequest(5, index);
}
void CarSelectionHandler::UnlockTexture6(int index) {
    UnlockRequest(6, index);
}
void CarSelectionHandler::UnlockTexture7(int index) {
    UnlockRequest(7, index);
}
void CarSelectionHandler::UnlockTexture8(int index) {
    UnlockRequest(8, index);
}
void CarSelectionHandler::UnlockTexture9(int index) {
    UnlockRequest(9, index);
}
void CarSelectionHandler::UnlockTexture10(int index) {
    UnlockRequest(10, index);
}

// The success members take no slot: it comes from the family's last request, or is 0 if there was
// none.
void CarSelectionHandler::UnlockTexture1SuccessEvent() {
    UnlockSuccess(1);
}
void CarSelectionHandler::UnlockTexture2SuccessEvent() {
    UnlockSuccess(2);
}
void CarSelectionHandler::UnlockTexture3SuccessEvent() {
    UnlockSuccess(3);
}
void CarSelectionHandler::UnlockTexture4SuccessEvent() {
    UnlockSuccess(4);
}
void CarSelectionHandler::UnlockTexture5SeccessEvent() {
    UnlockSuccess(5);
}
void CarSelectionHandler::UnlockTexture6SeccessEvent() {
    UnlockSuccess(6);
}
void CarSelectionHandler::UnlockTexture7SeccessEvent() {
    UnlockSuccess(7);
}
void CarSelectionHandler::UnlockTexture8SeccessEvent() {
    UnlockSuccess(8);
}
void CarSelectionHandler::UnlockTexture9SeccessEvent() {
    UnlockSuccess(9);
}
void CarSelectionHandler::UnlockTexture10SeccessEvent() {
    UnlockSuccess(10);
}

// True means the paint is unlocked, and its lock is then hidden as well, so these are not pure
// queries.
bool CarSelectionHandler::TextureUnlockCheck1(int index) {
    return LockCheck(1, index);
}
bool CarSelectionHandler::TextureUnlockCheck2(int index) {
    return LockCheck(2, index);
}
bool CarSelectionHandler::TextureUnlockCheck3(int index) {
    return LockCheck(3, index);
}
bool CarSelectionHandler::TextureUnlockCheck4(int index) {
    return LockCheck(4, index);
}
bool CarSelectionHandler::TextureUnlockCheck5(int index) {
    return LockCheck(5, index);
}
bool CarSelectionHandler::TextureUnlockCheck6(int index) {
    return LockCheck(6, index);
}
bool CarSelectionHandler::TextureUnlockCheck7(int index) {
    return LockCheck(7, index);
}
bool CarSelectionHandler::TextureUnlockCheck8(int index) {
    return LockCheck(8, index);
}
bool CarSelectionHandler::TextureUnlockCheck9(int index) {
    return LockCheck(9, index);
}
bool CarSelectionHandler::TextureUnlockCheck10(int index) {
    return LockCheck(10, index);
}

// Each apply member stores its choice in its own family, so picking a paint for one truck leaves
// the choices of the others alone.
void CarSelectionHandler::ApplyCarTexture(int index) {
    Apply(1, index);
}
void CarSelectionHandler::ApplyCarTexture2(int index) {
    Apply(2, index);
}
void CarSelectionHandler::ApplyCarTexture3(int index) {
    Apply(3, index);
}
void CarSelectionHandler::ApplyCarTexture4(int index) {
    Apply(4, index);
}
void CarSelectionHandler::ApplyCarTexture5(int index) {
    Apply(5, index);
}
void CarSelectionHandler::ApplyCarTexture6(int index) {
    Apply(6, index);
}
void CarSelectionHandler::ApplyCarTexture7(int index) {
    Apply(7, index);
}
void CarSelectionHandler::ApplyCarTexture8(int index) {
    Apply(8, index);
}
void CarSelectionHandler::ApplyCarTexture9(int index) {
    Apply(9, index);
}
void CarSelectionHandler::ApplyCarTexture10(int index) {
    Apply(10, index);
}

}  // namespace dh
