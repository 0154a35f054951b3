// Text conversions between the shell's UTF-8 strings and the movie's UTF-16
// strings. Nothing here fails: a byte sequence that is not valid UTF-8, or a
// lone surrogate, becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace ztk {

// The UTF-8 bytes of one code point, handed to `put` one at a time; for the
// hot paths that write into buffers of their own.
template <typename Put>
void encodeUtf8(char32_t cp, Put&& put) {
  if (cp < 0x80) {
    put(static_cast<char>(cp));
    return;
  }
  if (cp < 0x800) {
    put(static_cast<char>(0xC0 | (cp >> 6)));
  } else if (cp < 0x10000) {
    put(static_cast<char>(0xE0 | (cp >> 12)));
    put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  } else {
    put(static_cast<char>(0xF0 | (cp >> 18)));
    put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  }
  put(static_cast<char>(0x80 | (cp & 0x3F)));
}

// The UTF-16 units of one code point, handed to `put` one at a time.
template <typename Put>
void encodeUtf16(char32_t cp, Put&& put) {
  if (cp < 0x10000) {
    put(static_cast<char16_t>(cp));
  } else {
    put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  }
}

// Each maximal invalid subsequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::u32string utf8ToUtf32(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
std::string utf32ToUtf8(std::u32string_view utf32);
// Code points of a UTF-16 string; lone surrogates become U+FFFD.
std::u32string utf16ToUtf32(std::u16string_view utf16);

// The value of a hexadecimal digit of either case, or -1.
int hexDigitValue(char c);

// Replaces XML's five predefined entity references (&amp; &lt; &gt; &quot;
// &apos;) and numeric character references (&#NNN; and &#xHHH;) by the
// characters they stand for, once, left to right. Anything else that starts
// with '&' stays as written, and so does a numeric reference to no Unicode
// character (zero, a surrogate or beyond U+10FFFF). The result is never
// longer than the text.
std::string decodeCharacterReferences(std::string_view utf8);

// `text` in double quotes for a line of a log, with '"' and '\\' escaped and
// control bytes written as \xhh: a name the movie chose, holding a line
// break or an escape sequence, still makes exactly one harmless line.
std::string quotedForLog(std::string_view text);

// ASCII letters compared without regard to case; everything else exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Replaces every occurrence of `from` by `to`.
std::string replaceAll(std::string text, char from, char to);

}  // namespace ztk
