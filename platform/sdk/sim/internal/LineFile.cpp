// Line files: escapes, splitting, and whole-file writes.
#include "platform/sdk/sim/internal/LineFile.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/runtime/Log.h"

namespace dh::sdk::sim::internal {

// Turns lists of text fields into lines and back, and moves whole files to and from disk. Escaping
// on the way out leaves raw tabs and newlines free to mean field and line borders, which is what
// SplitLines relies on when it reads the text back. Failures are told through an error string or
// the log rather than by the return value alone.
std::string EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The tab goes between fields, so an empty list gives a bare newline, which SplitLines
        // reads back as one empty field.
        if (i) line += '\t';
        line += EscapeField(fields[i]);
    }
    line += '\n';
    return line;
}

bool SplitLines(std::string_view bytes, std::vector<std::vector<std::string>>& lines, std::string& error) {
    lines.clear();
    std::size_t lineNo = 1;
    // There is at least one field while a line is being read, so fields.back() is valid from the
    // first character on.
    std::vector<std::string> fields(1);
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0') return fail("a NUL byte");
        if (c == '\n') {
            lines.push_back(std::move(fields));
            // The vector was just moved from, so it is put back to one empty field before the next
            // line.
            fields.assign(1, std::string());
            ++lineNo;
            continue;
        }
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        if (c != '\\') {
            fields.back() += c;
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then passes it.
        if (++i == bytes.size()) return fail("an escape at the end");
        switch (bytes[i]) {
            case '\\': fields.back() += '\\'; break;
            case 't': fields.back() += '\t'; break;
            case 'n': fields.back() += '\n'; break;
            case 'r': fields.back() += '\r'; break;
            default: return fail(std::string("an unknown escape \\") + bytes[i]);
        }
    }
    // A last line without a newline still counts: "a\nb" gives two lines, "a\n" gives one.
    if (fields.size() > 1 || !fields[0].empty()) lines.push_back(std::move(fields));
    return true;
}

std::optional<long long> ParseInteger(std::string_view text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, v);
    // The whole text must be used up: "-12" is read, while "12x", "+12", " 12" and a number too
    // large for long long give nothing.
    if (text.empty() || res.ec != std::errc() || res.ptr != end) return std::nullopt;
    return v;
}

// The caller must pass an empty error and check it before using the bytes: success does not clear
// it, and a short read returns a full-sized string along with the error.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = "cannot be read";
        return std::string();
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) error = "cannot be read";
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the temporary file cannot be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush makes a late write error
        // visible to the check, so a partly written temporary file does not replace the old one.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// A failed rename is only logged, and the damaged file then stays under its own name.
void SetAside(const std::filesystem::path& file, std::string_view why) {
    const std::filesystem::path aside = file.string() + ".damaged";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec)
        LogError("Simulated services: ", file.string(), " is damaged (", why, ") and could not be set aside (",
                 ec.message(), "); starting afresh");
    else
        LogError("Simulated services: ", file.string(), " is damaged (", why, "); kept as ", aside.string(),
                 ", starting afresh");
}

}  // namespace dh::sdk::sim::internal
