#include "host/xml_dom.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/xml_strict.h"
#include "platform/text.h"

namespace ztk {

namespace {

// Comments, processing instructions and the declaration are kept as nodes,
// as a DOM keeps them, so that "first child" means what it means there.
// Fragment mode keeps text outside the root element as nodes, which is how
// we see it and refuse it; pugixml would otherwise skip it silently. The
// DOCTYPE becomes a node only so that we can refuse it: pugixml never
// expands the entities it declares, so accepting one would silently read
// such references as written.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration |
                                   pugi::parse_pi | pugi::parse_comments |
                                   pugi::parse_doctype | pugi::parse_fragment;

// Requests are nearly all printable ASCII. Blocks of it are checked a
// machine word at a time and converted in fixed-length loops over local
// copies, which the compiler turns into vector code; everything else goes
// one character at a time. No lane of a word can carry into the next in
// the sums below once the lanes are known to be ASCII, whatever the byte
// order.
constexpr std::size_t kBlock = 16;
constexpr std::uint64_t eachUnit(std::uint64_t lane) { return lane * 0x0001000100010001; }
constexpr std::uint64_t eachByte(std::uint64_t lane) { return lane * 0x0101010101010101; }

std::uint64_t word(const void* at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// Printable ASCII and DEL, narrowed to `bytes` when the whole block is.
bool narrowPlainBlock(const char16_t* text, char* bytes) {
  std::uint64_t any = 0;
  std::uint64_t all = ~std::uint64_t{0};
  for (std::size_t k = 0; k < kBlock; k += 4) {
    any |= word(text + k);
    // Bit 7 of a lane is set from 0x20 on.
    all &= word(text + k) + eachUnit(0x60);
  }
  if ((any & eachUnit(0xFF80)) != 0 || (all & eachUnit(0x80)) != eachUnit(0x80)) return false;
  char16_t units[kBlock];
  std::memcpy(units, text, sizeof units);
  char narrowed[kBlock];
  for (std::size_t k = 0; k < kBlock; ++k) narrowed[k] = static_cast<char>(units[k]);
  std::memcpy(bytes, narrowed, sizeof narrowed);
  return true;
}

// ASCII widened to `units` when the whole block is.
bool widenAsciiBlock(const char* text, char16_t* units) {
  if (((word(text) | word(text + 8)) & eachByte(0x80)) != 0) return false;
  unsigned char bytes[kBlock];
  std::memcpy(bytes, text, sizeof bytes);
  char16_t widened[kBlock];
  for (std::size_t k = 0; k < kBlock; ++k) widened[k] = bytes[k];
  std::memcpy(units, widened, sizeof widened);
  return true;
}

// The C0 controls other than tab, line feed and carriage return are no XML
// characters; NUL in particular would end pugixml's scan early and let a
// broken text pass as whole.
bool isControl(char32_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }

// No byte of a multi-byte UTF-8 sequence is below 0x80.
bool hasControlCharacter(std::string_view text) {
  const auto isControlByte = [](char c) { return isControl(static_cast<unsigned char>(c)); };
  std::size_t i = 0;
  for (; text.size() - i >= 8; i += 8) {
    const std::uint64_t w = word(text.data() + i);
    // Bit 7 of a byte ends up clear only for 0x00 to 0x1F.
    const bool below20 = (~(((w & eachByte(0x7F)) + eachByte(0x60)) | w) & eachByte(0x80)) != 0;
    if (below20 && std::any_of(text.begin() + i, text.begin() + i + 8, isControlByte)) return true;
  }
  return std::any_of(text.begin() + i, text.end(), isControlByte);
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Writes the code point at text[i] as UTF-8 and returns the units it took.
// A lone surrogate becomes U+FFFD as everywhere else in the shell.
std::size_t encodeOne(std::u16string_view text, std::size_t i, char*& p) {
  const auto put = [&p](char byte) { *p++ = byte; };
  char32_t c = text[i];
  std::size_t units = 1;
  if (c < 0x80) {
    if (isControl(c)) throw XmlError("control character in XML text");
    put(static_cast<char>(c));
    return 1;
  }
  if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
    c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    units = 2;
  } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
    c = 0xFFFD;
  }
  encodeUtf8(c, put);
  return units;
}

// UTF-16 to NUL-terminated UTF-8 in a buffer kept between loads, without
// the UTF-32 step of the shared conversions; returns the length including
// the NUL.
std::size_t toUtf8(std::u16string_view text, std::string& out) {
  // At most three bytes per code unit: a pair of units makes four.
  const std::size_t need = text.size() * 3 + 1;
  if (out.size() < need) out.resize(need);
  char* const start = out.data();
  char* p = start;
  std::size_t i = 0;
  while (text.size() - i >= kBlock) {
    if (narrowPlainBlock(text.data() + i, p)) {
      p += kBlock;
      i += kBlock;
    } else {
      for (const std::size_t end = i + kBlock; i < end;) i += encodeOne(text, i, p);
    }
  }
  while (i < text.size()) i += encodeOne(text, i, p);
  *p++ = '\0';
  return static_cast<std::size_t>(p - start);
}

// UTF-8 from pugixml to UTF-16. Runs of non-ASCII bytes go to the shared
// decoder whole: an ASCII byte never belongs to a multi-byte sequence, so
// cutting there decodes (and replaces broken sequences, which a reference
// to a surrogate leaves) exactly as decoding the whole would.
std::u16string toUtf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');
  char16_t* p = out.data();
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (utf8.size() - i >= kBlock && widenAsciiBlock(utf8.data() + i, p)) {
      p += kBlock;
      i += kBlock;
    } else if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      *p++ = static_cast<unsigned char>(utf8[i++]);
    } else {
      std::size_t end = i + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
      const std::u16string decoded = utf8ToUtf16(utf8.substr(i, end - i));
      p = std::copy(decoded.begin(), decoded.end(), p);
      i = end;
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

void appendEscapedText(std::string& out, const char* text) {
  for (;;) {
    const std::size_t plain = std::strcspn(text, "&<>");
    out.append(text, plain);
    text += plain;
    switch (*text++) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: return;
    }
  }
}

// What pugixml lets through at the top level in fragment mode but a
// well-formed document does not have.
void checkTopLevel(const pugi::xml_document& document, std::string_view text) {
  int elements = 0;
  bool first = true;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    switch (node.type()) {
      case pugi::node_element:
        ++elements;
        break;
      case pugi::node_comment:
      case pugi::node_pi:
        break;
      case pugi::node_declaration:
        if (!first || !text.starts_with("<?xml")) {
          throw XmlError("XML declaration not at the start of the text");
        }
        break;
      case pugi::node_doctype:
        throw XmlError("DOCTYPE not accepted");
      default:
        throw XmlError("text outside the root element");
    }
    first = false;
  }
  if (elements != 1) throw XmlError("a document needs exactly one root element");
}

struct StringWriter : pugi::xml_writer {
  explicit StringWriter(std::string& text) : text(text) {}
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string& text;
};

}  // namespace

bool XmlNode::hasChildNodes() const { return pugi::xml_node(node_).first_child(); }

std::size_t XmlNode::childCount() const {
  std::size_t count = 0;
  for (pugi::xml_node child = pugi::xml_node(node_).first_child(); child;
       child = child.next_sibling()) {
    ++count;
  }
  return count;
}

XmlNode XmlNode::firstChild() const {
  pugi::xml_node child = pugi::xml_node(node_).first_child();
  if (!child) throw XmlError("node has no child");
  return XmlNode(child.internal_object());
}

std::u16string XmlNode::name() const {
  const pugi::xml_node node(node_);
  switch (node.type()) {
    case pugi::node_pcdata: return u"#text";
    case pugi::node_cdata: return u"#cdata-section";
    case pugi::node_comment: return u"#comment";
    case pugi::node_document: return u"#document";
    default: return toUtf16(node.name());
  }
}

std::optional<std::u16string> XmlNode::attribute(std::u16string_view name) const {
  // Attribute names are ASCII in practice and short enough to need no
  // allocation when narrowed directly.
  const bool ascii = std::all_of(name.begin(), name.end(), [](char16_t u) { return u < 0x80; });
  const std::string utf8Name = ascii ? std::string(name.begin(), name.end()) : utf16ToUtf8(name);
  const pugi::xml_attribute found = pugi::xml_node(node_).attribute(utf8Name.c_str());
  if (!found) return std::nullopt;
  return toUtf16(found.value());
}

std::u16string XmlNode::xml() const {
  std::string utf8;
  appendXmlUtf8(utf8);
  return toUtf16(utf8);
}

void XmlNode::appendXmlUtf8(std::string& out) const {
  const pugi::xml_node node(node_);
  if (node.type() == pugi::node_pcdata) {
    appendEscapedText(out, node.value());
    return;
  }
  // Markup other than a text node is rare in a request; pugixml writes it
  // without recursion, however deep it is nested.
  StringWriter writer(out);
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

bool XmlNode::isText() const { return pugi::xml_node(node_).type() == pugi::node_pcdata; }

std::string_view XmlNode::textUtf8() const { return pugi::xml_node(node_).value(); }

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

// The buffer is overwritten while the old nodes still point into it, which
// is safe as pugixml drops them unread when it starts the next parse.
void XmlDocument::load(std::u16string_view text) {
  std::size_t length = 0;
  try {
    length = toUtf8(text, buffer_);
  } catch (const XmlError&) {
    document_->reset();
    throw;
  }
  parse(length);
}

void XmlDocument::loadUtf8(std::string_view text) {
  if (hasControlCharacter(text)) {
    document_->reset();
    throw XmlError("control character in XML text");
  }
  if (spare_.size() < text.size() + 1) spare_.resize(text.size() + 1);
  std::copy(text.begin(), text.end(), spare_.begin());
  spare_[text.size()] = '\0';
  buffer_.swap(spare_);
  parse(text.size() + 1);
}

// Handing pugixml the NUL as the last byte of `length` keeps it from
// borrowing the text's own last character as its end marker.
void XmlDocument::parse(std::size_t length) {
  // Before pugixml parses in place, while the references are still there.
  try {
    checkStrictXml(std::string_view(buffer_.data(), length));
  } catch (...) {
    document_->reset();
    throw;
  }
  const pugi::xml_parse_result result =
      document_->load_buffer_inplace(buffer_.data(), length, kParseOptions, pugi::encoding_utf8);
  try {
    if (!result) throw XmlError(result.description());
    checkTopLevel(*document_, std::string_view(buffer_.data(), length));
  } catch (...) {
    // pugixml leaves what it parsed before the error; nobody may read that.
    document_->reset();
    throw;
  }
}

void XmlDocument::clear() {
  document_->reset();
  constexpr std::size_t kKeptBuffer = 64 * 1024;
  if (buffer_.size() > kKeptBuffer) std::string().swap(buffer_);
  if (spare_.size() > kKeptBuffer) std::string().swap(spare_);
}

XmlNode XmlDocument::documentElement() const {
  const pugi::xml_node root = document_->document_element();
  if (!root) throw XmlError("no document loaded");
  return XmlNode(root.internal_object());
}

XmlNode XmlDocument::firstChild() const {
  const pugi::xml_node first = document_->first_child();
  if (!first) throw XmlError("no document loaded");
  return XmlNode(first.internal_object());
}

}  // namespace ztk
