// Resolving the addresses found inside documents against the document's own address.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/Url.h"

namespace dh::net {
namespace {

TEST(UrlTest, ReferencesResolveAgainstTheDocumentsAddress) {
    struct Case {
        const char* base;
        const char* reference;
        std::optional<std::string> expected;
    };
    const char* doc = "http://host:8080/ads2018/allcomman.xml?v=2#top";
    const Case cases[] = {
        {doc, "img/menu.png", "http://host:8080/ads2018/img/menu.png"},
        {doc, "./img/menu.png", "http://host:8080/ads2018/img/menu.png"},
        {doc, "../mg/1.png", "http://host:8080/mg/1.png"},
        {doc, "../../../mg/1.png", "http://host:8080/mg/1.png"},  // no climbing above the root
        {doc, "/abs/x.png", "http://host:8080/abs/x.png"},
        {doc, "//cdn.example/x.png", "http://cdn.example/x.png"},
        {doc, "?v=3", "http://host:8080/ads2018/allcomman.xml?v=3"},
        {doc, "#more", "http://host:8080/ads2018/allcomman.xml?v=2#more"},
        {doc, "", "http://host:8080/ads2018/allcomman.xml?v=2"},
        {doc, "img/a b.png", "http://host:8080/ads2018/img/a%20b.png"},
        // Absolute references stay exactly as written, whatever their scheme.
        {doc, "https://other.example/x.png", "https://other.example/x.png"},
        {doc, "market://details?id=com.example.game", "market://details?id=com.example.game"},
        {doc, "HTTP://Other.Example/X", "HTTP://Other.Example/X"},
        // The bundled folder as a file address.
        {"file:///opt/dinohaul/dochost/ads2018/Driving.xml", "img/menu.png",
         "file:///opt/dinohaul/dochost/ads2018/img/menu.png"},
        // No base to resolve against.
        {"", "img/menu.png", std::nullopt},
        {"ads2018/allcomman.xml", "img/menu.png", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.reference);
        EXPECT_EQ(ResolveReference(c.base, c.reference), c.expected);
    }
}

TEST(UrlTest, SchemeOf) {
    EXPECT_EQ(SchemeOf("HTTPS://x"), "https");
    EXPECT_EQ(SchemeOf("market://details?id=a"), "market");
    EXPECT_EQ(SchemeOf("file:///x"), "file");
    EXPECT_EQ(SchemeOf("img/a:b.png"), "");  // a colon after a slash is no scheme
    EXPECT_EQ(SchemeOf("1http://x"), "");
    EXPECT_EQ(SchemeOf("/abs"), "");
    EXPECT_EQ(SchemeOf(""), "");
}

}  // namespace
}  // namespace dh::net
