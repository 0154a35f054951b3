#include "host/movie_request.h"

#include <algorithm>
#include <utility>

#include "host/xml_dom.h"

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
int digitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (!hex) return -1;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A numeric reference at text[at] ("&#"...), as the code point and the
// reference's length; nothing when it is malformed or names no character.
std::optional<std::pair<char32_t, std::size_t>> numericReference(std::u16string_view text,
                                                                 std::size_t at) {
  std::size_t i = at + 2;
  const bool hex = i < text.size() && text[i] == u'x';
  if (hex) ++i;
  const std::size_t digitsStart = i;
  char32_t value = 0;
  for (; i < text.size() && digitValue(text[i], hex) >= 0; ++i) {
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digitValue(text[i], hex));
    // Past the last code point nothing can bring it back; stopping here
    // also keeps the sum from wrapping.
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (i == digitsStart || i >= text.size() || text[i] != u';') return std::nullopt;
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair{value, i + 1 - at};
}

// In place: a reference is never shorter than what it stands for (the
// shortest reference to a supplementary character, "&#65536;", is eight
// units for two), so writing never overtakes reading.
void decodeInPlace(std::u16string& text) {
  static constexpr std::pair<std::u16string_view, char16_t> kNamed[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}};
  const std::u16string_view in = text;
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t amp = in.find(u'&', i);
    const std::size_t plainEnd = amp == std::u16string_view::npos ? in.size() : amp;
    std::copy(in.begin() + i, in.begin() + plainEnd, text.begin() + out);
    out += plainEnd - i;
    i = plainEnd;
    if (i == in.size()) break;

    std::size_t consumed = 0;
    if (in.substr(i).starts_with(u"&#")) {
      if (const auto reference = numericReference(in, i)) {
        const char32_t c = reference->first;
        if (c < 0x10000) {
          text[out++] = static_cast<char16_t>(c);
        } else {
          text[out++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
          text[out++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        consumed = reference->second;
      }
    } else {
      for (const auto& [entity, c] : kNamed) {
        if (in.substr(i).starts_with(entity)) {
          text[out++] = c;
          consumed = entity.size();
          break;
        }
      }
    }
    if (consumed == 0) {
      text[out++] = u'&';
      consumed = 1;
    }
    i += consumed;
  }
  text.resize(out);
}

MovieCommand parseCommandDocument(std::u16string_view request) {
  // One document for both texts, as the envelope is done with before the
  // command is read, and kept for the next request: building it and its
  // buffer anew costs as much as a small parse. Nothing in here calls out,
  // so a request cannot arrive while it is in use.
  thread_local XmlDocument document;
  struct Clear {
    ~Clear() { document.clear(); }
  } clearAfterwards;
  document.load(request);
  // Down from the invoke element to arguments, string and its text; a
  // level without children is stepped over, not refused, and what is
  // missing then shows as the last step failing.
  XmlNode node = document.documentElement();
  if (node.hasChildNodes()) node = node.firstChild();
  if (node.hasChildNodes()) node = node.firstChild();
  // The parser has already decoded the argument's entities once; writing
  // the node back and decoding that is the identity for a text node, and
  // turns an unescaped element argument into its markup.
  std::u16string argument = node.firstChild().xml();
  decodeInPlace(argument);

  document.load(argument);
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
  if (!request.starts_with(kDataRequestPrefix)) return parseCommandDocument(request);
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
