// Scenario lines to words.
#include "app/headless/ScriptParser.h"

namespace dh::headless {

// Words found before a malformed one stay in `words` when this returns false, and `reason` is
// written only then. A quote opens a quoted word only at the word's start: a"b is one plain word
// of three characters, and a backslash outside quotes is literal too.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& reason) {
    words.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i];
                if (c == '\\') {
                    if (i + 1 >= n || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                        reason = "bad escape in a quoted word (only \\\" and \\\\ are allowed)";
                        return false;
                    }
                    // Taking both characters at once keeps an escaped quote from reaching the
                    // closing test below.
                    word.push_back(line[i + 1]);
                    i += 2;
                    continue;
                }
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word.push_back(c);
                ++i;
            }
            if (!closed) {
                reason = "a quoted word is not closed";
                return false;
            }
            // Without this check, "ab"c would silently become the two words ab and c.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                reason = "a quoted word must be followed by a space";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
        }
        // Reached for "" as well, so an empty quoted word still counts as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

// `error` is set only on failure and never cleared, so pass it in empty. On an error the lines
// before the bad one are still returned.
std::vector<ScriptLine> ParseScript(std::string_view text, std::optional<ParseError>& error) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        ++number;
        pos = end + 1;
        std::size_t first = raw.find_first_not_of(" \t\r");
        // Only a line's first visible character can start a comment; `frames 3 # x` gives four
        // words.
        if (first == std::string_view::npos || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        ScriptLine line;
        line.number = number;
        std::string reason;
        if (!SplitWords(raw, line.words, reason)) {
            error = ParseError{number, reason};
            return lines;
        }
        lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return lines;
}

std::string QuoteWord(std::string_view word) {
    // Plain only when it reads back alone as itself: nothing that ends a word or starts a quote,
    // and no '#' in front, which would make a line's first word a comment.
    bool plain = !word.empty() && word.front() != '#' && word.find_first_of(" \t\r\"\\") == std::string_view::npos;
    if (plain) return std::string(word);
    std::string out = "\"";
    for (char c : word) {
        // Escapes just the two characters SplitWords accepts after a backslash: a b"c becomes "a
        // b\"c".
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace dh::headless
