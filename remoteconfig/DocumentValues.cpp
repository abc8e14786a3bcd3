// The number and list forms of the remote documents.
#include "remoteconfig/DocumentValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/net/Url.h"

namespace dh::docvalues {

namespace {

// A fixed list, so the result depends neither on the locale nor on the sign of char, as
// std::isspace would.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// One sign is taken off and the rest must be digits, so "+-5" and "- 5" give none.
std::optional<int> ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!IsDigit(c)) return std::nullopt;
    long long value = 0;
    for (char c : s) {
        value = value * 10 + (c - '0');
        // The limit is one above the largest int, so that the magnitude of the smallest one gets
        // through: "-2147483648" passes here and after the negation, while "2147483648" passes
        // here and fails the range test below. Leaving inside the loop keeps a long run of digits
        // from overflowing value.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> ParseDecimal(std::string_view text) {
    std::string_view s = Trim(text);
    // std::from_chars takes no leading "+", so it is removed here; "+-1" has to be refused at
    // once, or it would then read as -1.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    // Digits with at most one point, and an exponent: no "inf", "nan" or hexadecimal forms.
    std::size_t i = s.empty() || s.front() != '-' ? 0 : 1;
    // At least one digit is required: ".5" and "5." pass, "." and "-" don't.
    bool digits = false, point = false;
    for (; i < s.size() && (IsDigit(s[i]) || (s[i] == '.' && !point)); ++i) {
        if (s[i] == '.') point = true;
        else digits = true;
    }
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" give none.
        if (i == start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // Read as a double so that the size can be checked before narrowing: "1e39" fits a double but
    // exceeds the largest float and gives none.
    double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

// A trailing "_" leaves a last empty piece: "1_" gives "1" and "". The pieces are views into the
// caller's text and must not outlive it.
std::vector<std::string_view> SplitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t cut = text.find('_');
        pieces.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return pieces;
        text.remove_prefix(cut + 1);
    }
}

std::string ResolveIn(std::string_view documentAddress, std::string_view value) {
    if (value.empty()) return {};
    if (auto resolved = net::ResolveReference(documentAddress, value)) return *resolved;
    return std::string(value);
}

}  // namespace dh::docvalues
