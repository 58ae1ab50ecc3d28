#pragma once
// Decides whether a file is plain text and decodes it to UTF-8.
//
// The rule for "is text": the bytes decode in their encoding, and what they decode to holds no
// control character but tab, line feed, vertical tab, form feed and carriage return. The
// encoding is
//   - UTF-16 little- or big-endian when the file starts with that byte-order mark (surrogates
//     must pair up);
//   - UTF-8 when the file starts with its byte-order mark, or when it is well-formed UTF-8
//     without one (no overlong forms, no surrogates);
//   - otherwise Windows-1252, which decodes every byte.
// So a NUL byte, or any other C0 control character, makes a file without a UTF-16 mark binary
// data, and a file with a UTF-8 mark that is not well-formed UTF-8 is not text either.

#include <optional>
#include <string>
#include <string_view>

namespace word {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

struct DecodedText {
    TextEncoding encoding = TextEncoding::Utf8;
    std::string utf8; // without the byte-order mark
};

// The whole file's text, or empty when it is not text by the rule above.
std::optional<DecodedText> decodeText(std::string_view bytes);

// The same rule on the first bytes of a file only: a character cut at the end of `head` is
// not held against it. `wholeFile` says that `head` is all there is.
bool looksLikeText(std::string_view head, bool wholeFile);

} // namespace word
