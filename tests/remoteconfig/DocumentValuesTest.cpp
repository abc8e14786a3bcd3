// How the remote documents write their numbers, lists and addresses.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "remoteconfig/DocumentValues.h"

namespace dh::docvalues {
namespace {

// Feeds short texts to the parsers of the remote documents and checks the value or the refusal
// each gives. The number parsers accept blanks around a number but answer nullopt unless the whole
// text is one, while splitting and address resolving hand odd input back in a form the caller can
// still see.
TEST(DocumentValuesTest, Integers) {
    const struct {
        const char* text;
        // nullopt is a refusal and stays distinct from a parsed 0. The lowest int is written
        // -2147483647 - 1 below because 2147483648 by itself does not fit an int.
        std::optional<int> value;
    } cases[] = {
        {"42", 42},          {" -7 ", -7},        {"+3", 3},          {"\t12\n", 12},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt},
        {"1.5", std::nullopt}, {"12abc", std::nullopt}, {"1 2", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(DocumentValuesTest, Decimals) {
    const struct {
        const char* text;
        // The accepted values are all exact in binary, so they can be compared with ==. 1e39 is
        // refused because the largest float is about 3.4e38.
        std::optional<float> value;
    } cases[] = {
        {"2.5", 2.5f}, {" -0.25 ", -0.25f}, {"+1", 1.0f}, {"3", 3.0f}, {".5", 0.5f}, {"1e2", 100.0f},
        {"", std::nullopt}, {"2,5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e39", std::nullopt}, {"+-1", std::nullopt}, {"1.2.3", std::nullopt}, {"e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(DocumentValuesTest, PiecesAreNeverSkipped) {
    EXPECT_EQ(SplitPieces("1_2_3"), (std::vector<std::string_view>{"1", "2", "3"}));
    EXPECT_EQ(SplitPieces(""), (std::vector<std::string_view>{""}));
    // Three separators make four pieces, empty ones included, so a piece keeps its position even
    // when its neighbours are blank.
    EXPECT_EQ(SplitPieces("1__2_"), (std::vector<std::string_view>{"1", "", "2", ""}));
}

TEST(DocumentValuesTest, AddressesAreTakenAgainstTheDocument) {
    const std::string doc = "http://host.test/ads2018/allcomman.xml";
    EXPECT_EQ(ResolveIn(doc, "img/a.png"), "http://host.test/ads2018/img/a.png");
    // The document's own name is dropped first, then \"..\" takes away ads2018.
    EXPECT_EQ(ResolveIn(doc, "../pages/exit.html"), "http://host.test/pages/exit.html");
    EXPECT_EQ(ResolveIn(doc, "market://details?id=x"), "market://details?id=x");
    EXPECT_EQ(ResolveIn("file:///opt/dh/dochost/ads2018/Driving.xml", "../img/m.png"), "file:///opt/dh/dochost/img/m.png");
    EXPECT_EQ(ResolveIn(doc, ""), "");                          // empty means none
    EXPECT_EQ(ResolveIn("not an address", "img/a.png"), "img/a.png");  // kept, to be refused where it is used
}

}  // namespace
}  // namespace dh::docvalues
