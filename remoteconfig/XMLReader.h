// XMLReader: reads the game's tuning from the two remote documents at every start and applies it
// over the built-in values. It lives on the first scene's kept object beside the ad manager. When it
// starts it fetches the common configuration document ("GameData": pop-up levels, reward coins, ad
// rotations and delays, pop-up texts, the share link, the page switches, the push ids, the more-games
// feed) and the menu-ad document of the game's category ("games": the menu advertisement, the
// more-games and exit pages, the push ids) side by side. Each value is assigned as soon as it is
// read, so a document that stops part-way leaves what came before it applied. Then it fetches the
// pictures the documents name: the menu advertisement (which also opens the menu early) and up to
// ten more-games pictures, one transfer at a time. Nothing is saved: every start begins again from
// the built-in values, and each document is tried once per run.
//
// Addresses in a document are taken against the document's own address, so the bundled documents
// work wherever their folder lies and when it is served.
//
// What it has read and fetched, and where each value came from, is kept for the desktop's inspector.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/xml/XmlDocument.h"

namespace dh {

class AdManager;

class XMLReader : public Behaviour<XMLReader> {
  public:
    static inline XMLReader* instance = nullptr;

    XMLReader();

    void Awake() override;
    void Start() override;

    // ---- the design's operations ----------------------------------------------------------------
    Routine LoadAllCommonXML();
    Routine LoadMenuAdXML();
    void ReadAllCommonXmlData();
    void ReadMenuAdXmlData();
    Routine LoadMenuAd();
    Routine DownloadImg(std::string url, int Index);
    // Another slot whose picture address equals slot Index's and whose picture is already here; -1
    // when there is none.
    int IsFoundMGLink(int Index) const;

    // Steps 4 and 5 of reading a document once its body has arrived from `address`: parse it, keep
    // its root and apply it (the menu-ad document starts the push service when it does not parse).
    void ApplyCommonDocument(std::string_view body, const std::string& address);
    void ApplyMenuAdDocument(std::string_view body, const std::string& address);

    // ---- for the inspector ----------------------------------------------------------------------
    enum class TransferState { Waiting, Done, Failed };
    struct Transfer {
        std::string what;  // "common document", "menu-ad document", "menu-ad image", "more-games image 2"
        std::string address;
        TransferState state = TransferState::Waiting;
        std::string error;    // the transfer's, when it failed
        std::string outcome;  // for a document: how applying it went
    };
    const std::vector<Transfer>& Transfers() const { return *transfers_; }
    // The document that last set the ad manager's (or the push service's) field of that name, or
    // empty while it holds its built-in value.
    std::string OriginOf(std::string_view field) const;
    int NextMGIndexValue() const { return NextMGIndex; }

  private:
    std::size_t Begin(std::string what, const std::string& address);
    void Finish(std::size_t transfer, std::string error);
    void NoteOutcome(std::string_view what, std::string outcome);
    void SetOrigin(const std::string& field, const std::string& address) { (*origins_)[field] = address; }

    // The parsed documents and their roots ("none" when a parse failed or the root was another).
    Transient<std::shared_ptr<xml::Document>> commonDoc_;
    Transient<std::shared_ptr<xml::Document>> menuAdDoc_;
    Transient<xml::Element> MainNode;
    Transient<xml::Element> MainMenuAdNode;
    Transient<xml::Element> MoreGamesNode;
    Transient<std::string> commonAddress_;
    Transient<std::string> menuAdAddress_;
    int NextMGIndex = 0;

    Transient<std::vector<Transfer>> transfers_;
    Transient<std::map<std::string, std::string, std::less<>>> origins_;
};

}  // namespace dh
