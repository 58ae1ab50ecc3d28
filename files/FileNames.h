#pragma once
// Rules on file and folder names, as the folder scan applies them. Names are the bytes the file
// system holds, read as UTF-8 (the locale's encoding); a name that is not valid UTF-8 cannot be
// represented and is treated as such.

#include <optional>
#include <string>
#include <vector>

namespace tessolvane::files {

// The characters of a name, or nothing when its bytes are not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> decodeName(const std::string& name);

// True when a folder name must not be scanned: a control character (below 32, or 127 to 159),
// a "?", or bytes that are not valid UTF-8.
bool HasOddCharacters(const std::string& name);

// The order of the scan's listings: by name ignoring letter case; names that differ only in case
// by their character codes. Names that are not valid UTF-8 come last, in byte order.
bool lessIgnoringCase(const std::string& a, const std::string& b);

// Matches a file name against a pattern of "*" and "?" wildcards ("?" is one character),
// ignoring letter case as the listings do; "*.*" matches every name, also one without a dot.
bool MatchesPattern(const std::string& name, const std::string& pattern);

} // namespace tessolvane::files
