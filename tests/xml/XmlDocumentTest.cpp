// The read-only document view: lookups as the game's readers use them, and parse errors that say
// what went wrong and where.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/xml/XmlDocument.h"

namespace dh::xml {
namespace {

constexpr std::string_view kDoc = R"(<?xml version="1.0" encoding="utf-8"?>
<GameData>
  <!-- a comment is not an element -->
  <Coins RateCoins="100" ShareCoins="" />
  <Coins RateCoins="7" />
  <Desc RateDesc="Rate &amp; win &quot;coins&quot;">Welcome &lt;back&gt;<b>bold</b></Desc>
  <Notes><![CDATA[a < b]]></Notes>
</GameData>)";

TEST(XmlDocumentTest, LooksUpChildrenAttributesAndText) {
    Document doc = Document::Parse(kDoc);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc.error().description, "");
    Element root = doc.Root();
    EXPECT_EQ(root.Name(), "GameData");

    // The first child of that name; names are case-sensitive.
    Element coins = root.Child("Coins");
    EXPECT_EQ(coins.Attribute("RateCoins"), "100");
    EXPECT_FALSE(root.Child("coins"));
    EXPECT_FALSE(coins.HasAttribute("ratecoins"));

    // Present but empty differs from absent; the fallback serves only the absent.
    EXPECT_EQ(coins.Attribute("ShareCoins"), "");
    EXPECT_EQ(coins.Attribute("ShareCoins", "none"), "");
    EXPECT_EQ(coins.Attribute("Missing", "none"), "none");
    EXPECT_EQ(coins.Attribute("Missing"), std::nullopt);

    // Entities decoded in attributes and text; text is the element's own, CDATA included.
    Element desc = root.Child("Desc");
    EXPECT_EQ(desc.Attribute("RateDesc", ""), "Rate & win \"coins\"");
    EXPECT_EQ(desc.Text(), "Welcome <back>");
    EXPECT_EQ(root.Child("Notes").Text(), "a < b");

    // Walking the elements skips comments and text.
    std::string names;
    for (Element e = root.FirstChild(); e; e = e.NextSibling()) names += std::string(e.Name()) + " ";
    EXPECT_EQ(names, "Coins Coins Desc Notes ");
}

TEST(XmlDocumentTest, AbsentElementsAnswerNoneAllTheWayDown) {
    Document doc = Document::Parse(kDoc);
    Element missing = doc.Root().Child("Nothing").Child("Deeper");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Name(), "");
    EXPECT_EQ(missing.Attribute("a"), std::nullopt);
    EXPECT_EQ(missing.Attribute("a", "fallback"), "fallback");
    EXPECT_EQ(missing.Text(), "");
    EXPECT_FALSE(missing.FirstChild());
}

TEST(XmlDocumentTest, ByteOrderMarkAndNonAsciiText) {
    // "Café" in UTF-8 behind a UTF-8 byte-order mark.
    Document doc = Document::Parse("\xEF\xBB\xBF<games><common mimg=\"Caf\xC3\xA9\"/></games>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc.Root().Child("common").Attribute("mimg"), "Caf\xC3\xA9");
}

TEST(XmlDocumentTest, ParseErrorsCarryTheirDescriptionAndByteOffset) {
    struct Case {
        std::string_view text;
        std::string_view description;
        std::size_t offset;
    };
    const Case cases[] = {
        // The closing tag does not match: the parser stops inside it.
        {"<GameData><Coins></Cions></GameData>", "Start-end tags mismatch", 19},
        // An attribute without quotes.
        {"<GameData a=1/>", "Error parsing element attribute", 12},
        // Not closed at all.
        {"<GameData><Coins/>", "Start-end tags mismatch", 17},  // at the last byte
        // Nothing but a declaration, or nothing at all: no root element.
        {"<?xml version=\"1.0\"?>", "No document element found", 21},
        {"", "No document element found", 0},
        // Text that is not a document.
        {"{\"json\": true}", "No document element found", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        Document doc = Document::Parse(c.text);
        EXPECT_FALSE(doc);
        EXPECT_FALSE(doc.Root());
        EXPECT_EQ(doc.error().description, c.description);
        EXPECT_EQ(doc.error().offset, c.offset);
    }
}

TEST(XmlDocumentTest, ADocumentMovesWithItsElements) {
    Document doc = Document::Parse("<games><common linkto=\"x\"/></games>");
    Element common = doc.Root().Child("common");
    Document moved = std::move(doc);
    EXPECT_EQ(common.Attribute("linkto"), "x");  // the tree itself did not move
    EXPECT_EQ(moved.Root().Name(), "games");
    EXPECT_FALSE(Document());
}

}  // namespace
}  // namespace dh::xml
