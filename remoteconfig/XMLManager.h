// XMLManager: a second, self-contained reader of menu advertisements, with a newer kind of
// advertisement ("new-style": a landscape and a portrait picture, switched on by the document) read
// from the host's "myads2018/MenuAdsNew.xml" beside the menu-ad document of the configuration reader.
// It keeps its values to itself, and nothing in this game calls LoadXML: it is here, built and
// tested, for a game that would.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Texture.h"

namespace dh {

class XMLManager : public Behaviour<XMLManager> {
  public:
    static inline XMLManager* instance = nullptr;

    std::shared_ptr<const Texture> menuAdImg;
    std::string OneSignalAppID;
    std::string GoogleProjectID;
    std::string MenuAdImgLink;
    std::string MenuAdLinkTo;
    std::string MgLink;
    std::string ExitLink;
    std::string MenuAdsPath;  // the host's base address + "myads2018/MenuAdsNew.xml"
    bool LoadingMenuAd1 = false;
    bool LoadingMenuAd2 = false;
    bool LoadingExit = false;
    bool LoadingFinished = false;

    XMLManager();

    void Awake() override;
    void Update() override;

    // Reads the new-style document and the menu-ad document at URL side by side, for a screen of
    // width × height.
    void LoadXML(const std::string& URL, int width, int height);

    bool IsNewStyleShown() const { return newStyle_; }

  private:
    Routine LoadNewStyleAd();
    Routine LoadMenuAdDocument();

    std::string MenuAdURL;
    int width_ = 0;
    int height_ = 0;
    bool newStyle_ = false;
};

}  // namespace dh
