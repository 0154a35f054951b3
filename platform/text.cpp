/*
 * Converts between UTF-8, UTF-16 and UTF-32 through single code points: decodeOne reads UTF-8 one
 * sequence at a time, utf16ToUtf32 joins surrogate pairs, and the header's encode templates write
 * the other side. Replacement with U+FFFD happens only in decodeOne, utf16ToUtf32 and utf32ToUtf8,
 * and the other conversions are built from these. Around them sit XML reference decoding, log
 * quoting and small ASCII helpers.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace ztk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it. Follows the Unicode
// recommendation for replacement: a maximal prefix of a valid sequence that
// breaks off counts as one bad sequence.
char32_t decodeOne(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t b0 = byte(pos++);
  // ASCII bytes pass through; any other lead byte fixes the sequence length and the bounds of the
  // second byte.
  if (b0 < 0x80) return b0;
  int length = 0;
  char32_t cp = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    // Narrowing the second byte's range rejects overlong forms after E0 and F0, surrogates after
    // ED and values beyond U+10FFFF after F4.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // C0, C1, F5 to FF and stray continuation bytes each become one U+FFFD and consume only that
    // byte.
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    if (pos >= s.size()) return kReplacement;
    const std::uint8_t b = byte(pos);
    const std::uint8_t min = i == 1 ? lo : 0x80;
    const std::uint8_t max = i == 1 ? hi : 0xBF;
    // A failing byte is not consumed, so it starts the next sequence: E2 82 followed by 'A' gives
    // U+FFFD and then 'A'.
    if (b < min || b > max) return kReplacement;
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  encodeUtf8(cp, [&out](char byte) { out += byte; });
}

void appendUtf16(std::u16string& out, char32_t cp) {
  encodeUtf16(cp, [&out](char16_t unit) { out += unit; });
}

int digitValue(char c, bool hex) {
  if (hex) return hexDigitValue(c);
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The numeric reference that starts at text[at] ("&#"...) as its code point
// and length; nothing when it is malformed or names no character.
std::optional<std::pair<char32_t, std::size_t>> numericReference(std::string_view text,
                                                                 std::size_t at) {
  // Skips "&#"; only a lower-case x marks a hexadecimal reference.
  std::size_t i = at + 2;
  const bool hex = i < text.size() && text[i] == 'x';
  if (hex) ++i;
  const std::size_t digitsStart = i;
  char32_t value = 0;
  for (int digit = 0; i < text.size() && (digit = digitValue(text[i], hex)) >= 0; ++i) {
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    // Past the last code point nothing brings it back; stopping here also
    // keeps the sum from wrapping.
    if (value > 0x10FFFF) return std::nullopt;
  }
  // At least one digit and a closing ';' are required. Example: "&#x41;" gives 0x41 with length 6.
  if (i == digitsStart || i >= text.size() || text[i] != ';') return std::nullopt;
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair{value, i + 1 - at};
}

}  // namespace

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decodeCharacterReferences(std::string_view utf8) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // When no further '&' exists, npos is mapped to the end and the rest is copied in one go.
    const std::size_t amp = std::min(utf8.find('&', i), utf8.size());
    out.append(utf8, i, amp - i);
    i = amp;
    if (i == utf8.size()) break;
    const std::string_view rest = utf8.substr(i);
    std::size_t consumed = 0;
    if (rest.starts_with("&#")) {
      if (const auto reference = numericReference(utf8, i)) {
        appendUtf8(out, reference->first);
        consumed = reference->second;
      }
    } else {
      for (const auto& [entity, c] : kNamed) {
        if (rest.starts_with(entity)) {
          out += c;
          consumed = entity.size();
          break;
        }
      }
    }
    // An unmatched '&' is copied alone and scanning resumes just after it, so "&amp;amp;" decodes
    // only once, to "&amp;".
    if (consumed == 0) {
      out += '&';
      consumed = 1;
    }
    i += consumed;
  }
  return out;
}

std::u32string utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  // Reserving the byte count is enough, because no input yields more code points than it has
  // bytes.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out += decodeOne(utf8, pos);
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) appendUtf16(out, decodeOne(utf8, pos));
  return out;
}

std::u32string utf16ToUtf32(std::u16string_view utf16) {
  std::u32string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      out += 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += kReplacement;
    } else {
      out += u;
    }
  }
  return out;
}

std::string utf32ToUtf8(std::u32string_view utf32) {
  std::string out;
  out.reserve(utf32.size());
  for (char32_t cp : utf32) {
    // Values that no UTF-8 sequence may carry are replaced before encoding.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    appendUtf8(out, cp);
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) { return utf32ToUtf8(utf16ToUtf32(utf16)); }

std::string quotedForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + '"';
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, so any other byte must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string replaceAll(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

}  // namespace ztk
