#include "host/movie_request.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/request_xml.h"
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

MovieCommand parseCommandDocument(std::u16string_view request) {
  XmlDocument document;
  document.load(utf16ToUtf8(request));
  // Down from the invoke element to arguments, string and its text; a
  // level without children is stepped over, not refused, and what is
  // missing then shows as the last step failing.
  XmlNode node = document.documentElement();
  if (node.hasChildNodes()) node = node.firstChild();
  if (node.hasChildNodes()) node = node.firstChild();
  // The argument as the movie passed it: the parser decoded the text's
  // references once, writing it back escapes its markup characters, and
  // decoding that gives the text again. An element passed unescaped goes
  // the same way, and so is read as its markup.
  const std::string argument = decodeCharacterReferences(node.firstChild().xml());
  document.load(argument);
  const XmlNode element = document.firstChild();
  const auto attribute = [&element](std::string_view name) -> std::optional<std::u16string> {
    if (auto value = element.attribute(name)) return utf8ToUtf16(*value);
    return std::nullopt;
  };
  MovieCommand command;
  command.name = utf8ToUtf16(element.name());
  command.fileName = attribute("fileName");
  command.param = attribute("param");
  command.level = attribute("level");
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

}  // namespace ztk
