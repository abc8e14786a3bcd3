// The simulated services' state files: text lines of tab-separated fields, with "\\", "\t", "\n" and
// "\r" written as escapes, so any text fits in a field. Each file's own parser (a small function of
// bytes) reads its lines through these; a file is saved whole, through a temporary file and a rename,
// so a crash leaves the old file or the new one. A damaged file is set aside and the service starts
// afresh.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::sdk::sim::internal {

std::string EscapeField(std::string_view text);
std::string JoinFields(const std::vector<std::string>& fields);  // escaped, with a newline

// The fields of each line of `bytes` (an empty last line is no line). False, with the 1-based line
// and the reason in `error`, for a bad escape or a NUL byte.
bool SplitLines(std::string_view bytes, std::vector<std::vector<std::string>>& lines, std::string& error);

// A whole decimal number; nothing for anything else.
std::optional<long long> ParseInteger(std::string_view text);

// The file's bytes; nothing when there is no file. `error` says why a file that exists was unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error);
// Replaces the file with `bytes`; false with the reason when it could not.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);
// Moves a damaged file aside (FILE.damaged, replacing an older one) and logs why, so the service can
// start afresh and the damaged bytes stay for a look.
void SetAside(const std::filesystem::path& file, std::string_view why);

}  // namespace dh::sdk::sim::internal
