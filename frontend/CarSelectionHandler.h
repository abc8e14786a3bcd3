// The vehicle page: one truck at a time on a display stand, browsed with a previous and a next
// button, bought with coins (the second truck also through a share reward), painted with one of
// its paint schemes, and confirmed with the select button, which leads to the level page. Scheme 0
// of every truck is free; the others are unlocked by a rewarded video.
//
// The chosen truck (carIndex, 0-based) and each truck's chosen scheme (Tex1_Index for truck 0 …
// Tex10_Index for truck 9) live in memory for the whole run; they are the shared state's selection
// values (state/Selection.h), which the level reads without knowing the pages.
//
// The ten paint families (one per truck) are alike apart from their names: family k serves truck
// k − 1 with the members UnlockTexture{k}, its success event, TextureUnlockCheck{k} and its apply
// member, the key "UnlockTexture{k}", TextureString{k}, TextureIndex{k}, Car{k}TexturesLock and
// Car{k}Textures, and the chosen scheme Tex{k}_Index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Texture.h"
#include "platform/ui/Widget.h"
#include "state/Selection.h"

namespace dh {

class CarSelectionHandler : public Behaviour<CarSelectionHandler> {
  public:
    static inline CarSelectionHandler* _instance = nullptr;
    // The truck last taken to the level page with "SelectBtn" this run (the first truck until then):
    // its price line reads "Selected", another owned truck's "Owned".
    static inline ProcessStatic<int> selectedTruck{0};

    // The selection values, kept by the shared state so the level reads them too.
    static inline ProcessStatic<int>& carIndex = Selection::carIndex;
    static inline ProcessStatic<int>& Tex1_Index = Selection::Tex1_Index;
    static inline ProcessStatic<int>& Tex2_Index = Selection::Tex2_Index;
    static inline ProcessStatic<int>& Tex3_Index = Selection::Tex3_Index;
    static inline ProcessStatic<int>& Tex4_Index = Selection::Tex4_Index;
    static inline ProcessStatic<int>& Tex5_Index = Selection::Tex5_Index;
    static inline ProcessStatic<int>& Tex6_Index = Selection::Tex6_Index;
    static inline ProcessStatic<int>& Tex7_Index = Selection::Tex7_Index;
    static inline ProcessStatic<int>& Tex8_Index = Selection::Tex8_Index;
    static inline ProcessStatic<int>& Tex9_Index = Selection::Tex9_Index;
    static inline ProcessStatic<int>& Tex10_Index = Selection::Tex10_Index;

    // The paint index of truck `truck` (0 … 9): Tex1_Index … Tex10_Index; null for any other truck.
    static ProcessStatic<int>* TexIndexOf(int truck) { return Selection::TexIndexOf(truck); }

    using Textures = std::vector<std::shared_ptr<const Texture>>;
    using Locks = std::vector<Ref<GameObject>>;

    std::vector<Ref<GameObject>> carArray;  // element i: truck i on the stand
    std::vector<Vec3> TruckPosi;            // rest positions (local) of carArray, taken at Start
    std::vector<Ref<GameObject>> CarMesh;   // element i: the painted body (with a MeshRenderer) of truck i
    std::vector<int> CarPrice;
    Ref<Text> CarPriceText;
    Ref<Text> coinsText;
    Ref<GameObject> selectBtn, buyBtn, ShareToUnlockBtn;
    Ref<GameObject> NextBtn, PrevBtn;
    Ref<GameObject> CarSelectionPage, LevelSelectionPage;
    Ref<GameObject> WatchVideoToUnlockTexturePopup;
    std::vector<Ref<GameObject>> TextureIconGroup;  // element i: the paint panel of truck i
    // What the page says besides the design's fields: each truck's name, shown over the stand
    // and in the toast that hands it over; and the coin box, shaken when the coins fall short.
    std::vector<std::string> CarNames;
    Ref<Text> CarNameText;
    Ref<GameObject> coinsBox;
    Ref<GameObject> PriceCoin;  // the coin before a price; hidden while the line says Owned or Selected

    std::string vehicleBoughtString;
    std::string TextureString1, TextureString2, TextureString3, TextureString4, TextureString5,
        TextureString6, TextureString7, TextureString8, TextureString9, TextureString10;
    int TextureIndex1 = 0, TextureIndex2 = 0, TextureIndex3 = 0, TextureIndex4 = 0, TextureIndex5 = 0,
        TextureIndex6 = 0, TextureIndex7 = 0, TextureIndex8 = 0, TextureIndex9 = 0, TextureIndex10 = 0;
    Locks Car1TexturesLock, Car2TexturesLock, Car3TexturesLock, Car4TexturesLock, Car5TexturesLock,
        Car6TexturesLock, Car7TexturesLock, Car8TexturesLock, Car9TexturesLock, Car10TexturesLock;
    Textures Car1Textures, Car2Textures, Car3Textures, Car4Textures, Car5Textures, Car6Textures, Car7Textures,
        Car8Textures, Car9Textures, Car10Textures;

    CarSelectionHandler();

    void OnEnable() override;
    void Start() override;

    void OnButtonClick(std::string_view BtnName);
    void NextBtnClicked();
    void PrevBtnClicked();
    void BuyVehicle(int index);
    bool CarUnlockCheck(int _index);
    void CheckCarPurchase();
    void UpdateCoinsText();
    void ShareToUnlockSuccessEvent();
    // What the rewarded video of a paint unlock reports: whether it was watched to its end.
    void PaintRewardCallback(bool rewarded);

    // Paint families: the unlock request (bound to lock j with j), the unlock success, the lock
    // check, and the apply member (bound to paint icon j with j).
    void UnlockTexture1(int index);
    void UnlockTexture2(int index);
    void UnlockTexture3(int index);
    void UnlockTexture4(int index);
    void UnlockTexture5(int index);
    void UnlockTexture6(int index);
    void UnlockTexture7(int index);
    void UnlockTexture8(int index);
    void UnlockTexture9(int index);
    void UnlockTexture10(int index);
    void UnlockTexture1SuccessEvent();
    void UnlockTexture2SuccessEvent();
    void UnlockTexture3SuccessEvent();
    void UnlockTexture4SuccessEvent();
    void UnlockTexture5SeccessEvent();
    void UnlockTexture6SeccessEvent();
    void UnlockTexture7SeccessEvent();
    void UnlockTexture8SeccessEvent();
    void UnlockTexture9SeccessEvent();
    void UnlockTexture10SeccessEvent();
    bool TextureUnlockCheck1(int index);
    bool TextureUnlockCheck2(int index);
    bool TextureUnlockCheck3(int index);
    bool TextureUnlockCheck4(int index);
    bool TextureUnlockCheck5(int index);
    bool TextureUnlockCheck6(int index);
    bool TextureUnlockCheck7(int index);
    bool TextureUnlockCheck8(int index);
    bool TextureUnlockCheck9(int index);
    bool TextureUnlockCheck10(int index);
    void ApplyCarTexture(int index);
    void ApplyCarTexture2(int index);
    void ApplyCarTexture3(int index);
    void ApplyCarTexture4(int index);
    void ApplyCarTexture5(int index);
    void ApplyCarTexture6(int index);
    void ApplyCarTexture7(int index);
    void ApplyCarTexture8(int index);
    void ApplyCarTexture9(int index);
    void ApplyCarTexture10(int index);

    static constexpr float kShareRewardDelay = 2;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kSlideFrom = 10;  // local z the shown truck slides in from

  private:
    // The members of one paint family, k = 1 … 10.
    struct Family {
        const std::string* key;
        std::string* cached;
        int* pending;
        Locks* locks;
        Textures* paints;
        ProcessStatic<int>* chosen;
    };
    Family FamilyOf(int k);
    void UnlockRequest(int k, int index);
    void UnlockSuccess(int k);
    bool LockCheck(int k, int index);
    void Apply(int k, int index);
    void Browse(int step);
    // The price line of `truck`: "Selected", "Owned" or its price.
    void ShowPrice(int truck);
    void ShowName(int truck);
    // A purchase the balance does not cover: the coin box shakes and a toast says how many are missing.
    void SayShortfall(std::int64_t missing);
    void SayYours(int truck);
    int TruckCount() const { return static_cast<int>(carArray.size()); }
};

}  // namespace dh
