#include "host/movie_request.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/xml_dom.h"
#include "platform/text.h"

namespace ztk {

namespace {

// How the Flash control writes a call of `command` whose argument starts
// with a data element. The save data is by far the largest request the
// movie sends, so it is recognised by this prefix and never parsed.
constexpr std::u16string_view kDataRequestPrefix =
    u"<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data";
// The prefix less its "&lt;data", and what is expected to close the
// envelope: "</string></arguments></invoke>".
constexpr std::size_t kEnvelopeHead = kDataRequestPrefix.size() - 8;
constexpr std::size_t kEnvelopeTail = 30;

constexpr std::u16string_view kFileNameMarker = u"fileName=&quot;";

std::u16string dataTextOf(std::u16string_view request) {
  const std::u16string_view rest = request.substr(kEnvelopeHead);
  // A request too short to hold the closing tags after the prefix has no
  // argument we could delimit. An empty text carries no file name, so the
  // dispatcher stores nothing, rather than a fragment of the prefix.
  if (rest.size() < kEnvelopeTail) return {};
  return std::u16string(rest.substr(0, rest.size() - kEnvelopeTail));
}

// Hexadecimal or decimal digit value, or -1.
int digitValue(char32_t c, bool hex) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// A numeric reference at text[at] ("&#"...), as the code point and the
// reference's length; nothing when it is malformed or names no character.
template <class Char>
std::optional<std::pair<char32_t, std::size_t>> numericReference(
    std::basic_string_view<Char> text, std::size_t at) {
  std::size_t i = at + 2;
  const bool hex = i < text.size() && text[i] == 'x';
  if (hex) ++i;
  const std::size_t digitsStart = i;
  char32_t value = 0;
  for (int digit = 0; i < text.size() && (digit = digitValue(text[i], hex)) >= 0; ++i) {
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    // Past the last code point nothing can bring it back; stopping here
    // also keeps the sum from wrapping.
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (i == digitsStart || i >= text.size() || text[i] != ';') return std::nullopt;
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair{value, i + 1 - at};
}

void putCodePoint(char16_t*& out, char32_t c) {
  encodeUtf16(c, [&out](char16_t unit) { *out++ = unit; });
}

void putCodePoint(char*& out, char32_t c) {
  encodeUtf8(c, [&out](char byte) { *out++ = byte; });
}

// In place, in UTF-16 or UTF-8: a reference is never shorter than what it
// stands for (the shortest reference to a supplementary character,
// "&#65536;", takes eight units for two, or for four bytes), so writing
// never overtakes reading.
template <class Char>
void decodeInPlace(std::basic_string<Char>& text) {
  using View = std::basic_string_view<Char>;
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  const auto startsWith = [](View text, std::string_view ascii) {
    return text.size() >= ascii.size() && std::equal(ascii.begin(), ascii.end(), text.begin());
  };
  const View in = text;
  Char* out = text.data();
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t amp = std::min(in.find(Char('&'), i), in.size());
    out = std::copy(in.begin() + i, in.begin() + amp, out);
    i = amp;
    if (i == in.size()) break;

    std::size_t consumed = 0;
    if (startsWith(in.substr(i), "&#")) {
      if (const auto reference = numericReference(in, i)) {
        putCodePoint(out, reference->first);
        consumed = reference->second;
      }
    } else {
      for (const auto& [entity, c] : kNamed) {
        if (startsWith(in.substr(i), entity)) {
          *out++ = Char(c);
          consumed = entity.size();
          break;
        }
      }
    }
    if (consumed == 0) {
      *out++ = Char('&');
      consumed = 1;
    }
    i += consumed;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
}

// The document and the argument's buffer are kept from one request to the
// next: building them anew costs as much as parsing a small request.
// Nothing in here calls out, so a request cannot arrive while they are in
// use.
struct Scratch {
  XmlDocument document;
  std::string argument;

  // A request of megabytes leaves nothing of that size behind.
  void release() {
    document.clear();
    constexpr std::size_t kKept = 64 * 1024;
    if (argument.capacity() > kKept) std::string().swap(argument);
  }
};

MovieCommand parseCommandDocument(std::u16string_view request) {
  thread_local Scratch scratch;
  struct Release {
    ~Release() { scratch.release(); }
  } releaseAfterwards;
  XmlDocument& document = scratch.document;
  document.load(request);
  // Down from the invoke element to arguments, string and its text; a
  // level without children is stepped over, not refused, and what is
  // missing then shows as the last step failing.
  XmlNode node = document.documentElement();
  if (node.hasChildNodes()) node = node.firstChild();
  if (node.hasChildNodes()) node = node.firstChild();
  // The parser has already decoded the argument's entities once. Writing
  // a text node back escapes every '&' it holds, so decoding that once
  // gives the text as it was: it goes to the second parse directly. Other
  // markup, such as an element passed unescaped, takes the round trip.
  const XmlNode argument = node.firstChild();
  if (argument.isText()) {
    document.loadUtf8(argument.textUtf8());
  } else {
    std::string& markup = scratch.argument;
    markup.clear();
    argument.appendXmlUtf8(markup);
    decodeInPlace(markup);
    document.loadUtf8(markup);
  }
  const XmlNode element = document.firstChild();
  MovieCommand command;
  command.name = element.name();
  command.fileName = element.attribute(u"fileName");
  command.param = element.attribute(u"param");
  command.level = element.attribute(u"level");
  return command;
}

}  // namespace

MovieCommand parseMovieRequest(std::u16string_view request) {
  // Compared as bytes: the library's comparison of UTF-16 strings goes one
  // unit at a time and was the larger part of the fast path.
  const bool dataRequest =
      request.size() >= kDataRequestPrefix.size() &&
      std::memcmp(request.data(), kDataRequestPrefix.data(),
                  kDataRequestPrefix.size() * sizeof(char16_t)) == 0;
  if (!dataRequest) return parseCommandDocument(request);
  MovieCommand command;
  command.name = u"data";
  command.fastPath = true;
  command.dataText = dataTextOf(request);
  return command;
}

std::optional<std::u16string> dataFileName(std::u16string_view dataText) {
  const std::size_t marker = dataText.find(kFileNameMarker);
  if (marker == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view rest = dataText.substr(marker + kFileNameMarker.size());
  const std::size_t end = rest.find(u'&');
  if (end == std::u16string_view::npos) return std::u16string();
  return std::u16string(rest.substr(0, end));
}

std::u16string decodeCharacterEntities(std::u16string_view text) {
  std::u16string decoded(text);
  decodeInPlace(decoded);
  return decoded;
}

}  // namespace ztk
