// Reading a scenario script: one command a line, words split on spaces, "quoted words" with \" and
// \\ escapes, blank lines and # comments skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::headless {

struct ScriptLine {
    int number = 0;  // 1-based line in the file
    std::vector<std::string> words;
};

struct ParseError {
    int line = 0;
    std::string reason;
};

// Splits the whole script; the first malformed line (an unclosed quote, a bad escape) is an error.
std::vector<ScriptLine> ParseScript(std::string_view text, std::optional<ParseError>& error);

// Splits one line; returns false with a reason when it is malformed.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& reason);

// A word as a script would write it, so that it reads back as the same word wherever it stands:
// quoted when it is empty, holds a space, tab, carriage return, quote or backslash, or starts with '#'.
std::string QuoteWord(std::string_view word);

}  // namespace dh::headless
