// Text conversions between the shell's UTF-8 strings and the movie's UTF-16
// strings. Nothing here fails: a byte sequence that is not valid UTF-8, or a
// lone surrogate, becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace ztk {

// Each maximal invalid subsequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::u32string utf8ToUtf32(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
std::string utf32ToUtf8(std::u32string_view utf32);
// Code points of a UTF-16 string; lone surrogates become U+FFFD.
std::u32string utf16ToUtf32(std::u16string_view utf16);

// ASCII letters compared without regard to case; everything else exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Replaces every occurrence of `from` by `to`.
std::string replaceAll(std::string text, char from, char to);

}  // namespace ztk
