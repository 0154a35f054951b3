#include "host/xml_dom.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>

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

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// Printable ASCII and DEL: the bulk of any request, copied as it is with
// nothing to check. Branch-free, so that the block loops below vectorise.
bool isPlainBlock(const char16_t* block, std::size_t size) {
  std::uint16_t any = 0;
  std::uint16_t all = 0xFFFF;
  for (std::size_t k = 0; k < size; ++k) {
    any |= block[k];
    // Bit 7 stays set only for 0x20 and above.
    all &= static_cast<std::uint16_t>(block[k] + 0x60);
  }
  return (any & 0xFF80) == 0 && (all & 0x80) != 0;
}

bool isPlainBlock(const char* block, std::size_t size, bool escape) {
  unsigned bad = 0;
  for (std::size_t k = 0; k < size; ++k) {
    const auto c = static_cast<unsigned char>(block[k]);
    bad |= c & 0x80;
    if (escape) bad |= (c == '&') | (c == '<') | (c == '>');
  }
  return bad == 0;
}

// Writes the code point at text[i] as UTF-8 and returns the units it took.
// A lone surrogate becomes U+FFFD as everywhere else in the shell. The C0
// controls other than tab, line feed and carriage return are no XML
// characters; NUL in particular would end pugixml's scan early and let a
// broken text pass as whole.
std::size_t encodeOne(std::u16string_view text, std::size_t i, char*& p) {
  const auto put = [&p](char32_t byte) { *p++ = static_cast<char>(byte); };
  char32_t c = text[i];
  std::size_t units = 1;
  if (c < 0x80) {
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
      throw XmlError("control character in XML text");
    }
    put(c);
    return 1;
  }
  if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
    c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    units = 2;
  } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
    c = 0xFFFD;
  }
  if (c < 0x800) {
    put(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
  }
  put(0x80 | (c & 0x3F));
  return units;
}

// Requests are nearly all printable ASCII: blocks of it are checked and
// converted in fixed-length loops that the compiler turns into vector code.
constexpr std::size_t kBlock = 16;

// UTF-16 to NUL-terminated UTF-8 in a buffer kept between loads, in one
// pass without the UTF-32 step of the shared conversions; returns the
// length including the NUL. Handing pugixml the NUL as the last byte keeps
// it from borrowing the text's own last character as its end marker.
std::size_t toUtf8(std::u16string_view text, std::string& out) {
  // At most three bytes per code unit: a pair of units makes four.
  const std::size_t need = text.size() * 3 + 1;
  if (out.size() < need) out.resize(need);
  char* const start = out.data();
  char* p = start;
  std::size_t i = 0;
  while (text.size() - i >= kBlock) {
    const char16_t* block = text.data() + i;
    if (isPlainBlock(block, kBlock)) {
      for (std::size_t k = 0; k < kBlock; ++k) p[k] = static_cast<char>(block[k]);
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

// Writes the UTF-8 at utf8[i] as UTF-16 and returns the bytes it took.
// Runs of non-ASCII bytes go to the shared decoder whole: an ASCII byte
// never belongs to a multi-byte sequence, so cutting there decodes (and
// replaces broken sequences, which a reference to a surrogate leaves)
// exactly as decoding the whole would. With `escape`, the markup
// characters of a text node become references.
std::size_t decodeNonAscii(std::string_view utf8, std::size_t i, char16_t*& p) {
  std::size_t end = i + 1;
  while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
  const std::u16string decoded = utf8ToUtf16(utf8.substr(i, end - i));
  p = std::copy(decoded.begin(), decoded.end(), p);
  return end - i;
}

inline std::size_t decodeSome(std::string_view utf8, std::size_t i, bool escape, char16_t*& p) {
  const auto byte = static_cast<unsigned char>(utf8[i]);
  if (byte >= 0x80) return decodeNonAscii(utf8, i, p);
  const auto put = [&p](std::u16string_view units) { p = std::copy(units.begin(), units.end(), p); };
  if (!escape) {
    *p++ = byte;
  } else if (byte == '&') {
    put(u"&amp;");
  } else if (byte == '<') {
    put(u"&lt;");
  } else if (byte == '>') {
    put(u"&gt;");
  } else {
    *p++ = byte;
  }
  return 1;
}

// UTF-8 from pugixml appended as UTF-16.
void appendUtf16(std::u16string& out, std::string_view utf8, bool escape) {
  // Each byte makes at most one unit, each escaped character five.
  std::size_t bound = utf8.size();
  if (escape) {
    for (char c : utf8) bound += c == '&' ? 4 : (c == '<' || c == '>') ? 3 : 0;
  }
  const std::size_t at = out.size();
  out.resize(at + bound);
  char16_t* p = out.data() + at;
  std::size_t i = 0;
  while (utf8.size() - i >= kBlock) {
    const char* block = utf8.data() + i;
    if (isPlainBlock(block, kBlock, escape)) {
      for (std::size_t k = 0; k < kBlock; ++k) p[k] = static_cast<unsigned char>(block[k]);
      p += kBlock;
      i += kBlock;
    } else {
      for (const std::size_t end = i + kBlock; i < end;) i += decodeSome(utf8, i, escape, p);
    }
  }
  while (i < utf8.size()) i += decodeSome(utf8, i, escape, p);
  out.resize(static_cast<std::size_t>(p - out.data()));
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  appendUtf16(out, utf8, false);
  return out;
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
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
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
  const pugi::xml_node node(node_);
  std::u16string out;
  if (node.type() == pugi::node_pcdata) {
    appendUtf16(out, node.value(), true);
    return out;
  }
  // Markup other than a text node is rare in a request; pugixml writes it
  // without recursion, however deep it is nested.
  StringWriter writer;
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return toUtf16(writer.text);
}

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::load(std::u16string_view text) {
  document_->reset();
  const std::size_t length = toUtf8(text, buffer_);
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
