#include "storage/text_codec.h"

#include <array>
#include <cstdint>

#include "platform/text.h"

namespace ztk {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined decode to the C1 control of the same number, as Windows does, so
// every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t windows1252ToUnicode(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// Exact mappings only: Windows would write "best fit" look-alikes (Ā as A),
// but a save file must not silently turn into a different text.
char unicodeToWindows1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    out += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  // A truncated file still shows that something was cut off.
  if (bytes.size() % 2 != 0) out += u'\uFFFD';
  return out;
}

}  // namespace

std::string encodeAnsi(std::u16string_view text, AnsiEncoding encoding) {
  // A lone surrogate is no character in any encoding; UTF-8 gets U+FFFD for
  // it, which is also what Windows writes in its UTF-8 code page.
  if (encoding == AnsiEncoding::Utf8) return utf16ToUtf8(text);
  std::string out;
  out.reserve(text.size());
  // By code point, so that a character outside the BMP becomes one '?'.
  for (char32_t cp : utf16ToUtf32(text)) out += unicodeToWindows1252(cp);
  return out;
}

std::u16string decodeAnsi(std::string_view bytes, AnsiEncoding encoding) {
  if (encoding == AnsiEncoding::Utf8) return utf8ToUtf16(bytes);
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) out += windows1252ToUnicode(static_cast<std::uint8_t>(c));
  return out;
}

std::u16string decodeText(std::string_view bytes, AnsiEncoding ansi) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return utf8ToUtf16(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return decodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return decodeUtf16(bytes.substr(2), true);
  return decodeAnsi(bytes, ansi);
}

std::vector<std::u16string_view> splitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
    if (text[end] == u'\r' && pos < text.size() && text[pos] == u'\n') ++pos;
  }
  return lines;
}

std::u16string crLfLines(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 2);
  for (std::u16string_view line : splitLines(text)) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

}  // namespace ztk
