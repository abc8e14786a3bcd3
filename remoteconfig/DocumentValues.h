// How values are written in the remote documents: decimal integers and decimal numbers (a sign and
// white space around them allowed), lists of integers joined by "_", and addresses that may be
// relative to the document they are written in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::docvalues {

// A decimal integer within an int's range: an optional sign and digits, with white space around
// allowed ("  -12 "). None for anything else ("", "1.5", "12abc", "99999999999").
std::optional<int> ParseInteger(std::string_view text);
// A finite decimal number with "." as its separator ("2.5", "-0.25", "1e2"), white space around
// allowed. None for anything else, infinities and numbers too large for a float included.
std::optional<float> ParseDecimal(std::string_view text);
// The pieces between the "_" characters; an empty text is one empty piece, and "1__2" has three.
std::vector<std::string_view> SplitPieces(std::string_view text);

// An address found in the document at `documentAddress`, taken against it ("img/a.png" beside the
// document; an absolute address as it is). An empty value stays empty (it means "none"), and a
// value that does not resolve is kept as written, so that whoever uses it refuses it.
std::string ResolveIn(std::string_view documentAddress, std::string_view value);

}  // namespace dh::docvalues
