#include "host/xml_dom.h"

#include <pugixml.hpp>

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

// UTF-16 to UTF-8 into a buffer we keep between loads, in one pass without
// the UTF-32 step of the shared conversions. A lone surrogate becomes
// U+FFFD as everywhere else in the shell. The C0 controls other than tab,
// line feed and carriage return are no XML characters; NUL in particular
// would end pugixml's scan early and let a broken text pass as whole.
void toUtf8(std::u16string_view text, std::string& out) {
  // At most three bytes per code unit: a pair of units makes four.
  out.resize(text.size() * 3 + 1);
  char* p = out.data();
  const auto put = [&p](unsigned byte) { *p++ = static_cast<char>(byte); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
        throw XmlError("control character in XML text");
      }
      put(c);
      continue;
    }
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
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
  }
  // Handing pugixml the terminating NUL as the last byte keeps it from
  // borrowing the text's own last character as its end marker.
  *p++ = '\0';
  out.resize(static_cast<std::size_t>(p - out.data()));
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

// Appends UTF-8 as UTF-16, escaping the markup characters of a text node.
// Runs of non-ASCII bytes go to the shared decoder whole: an ASCII byte
// never belongs to a multi-byte sequence, so cutting there decodes (and
// replaces broken sequences) exactly as decoding the whole would.
void appendEscapedText(std::u16string& out, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80) {
      std::size_t end = i + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
      out += utf8ToUtf16(utf8.substr(i, end - i));
      i = end;
      continue;
    }
    switch (byte) {
      case '&': out += u"&amp;"; break;
      case '<': out += u"&lt;"; break;
      case '>': out += u"&gt;"; break;
      default: out += static_cast<char16_t>(byte);
    }
    ++i;
  }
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
    default: return utf8ToUtf16(node.name());
  }
}

std::optional<std::u16string> XmlNode::attribute(std::u16string_view name) const {
  const pugi::xml_attribute found = pugi::xml_node(node_).attribute(utf16ToUtf8(name).c_str());
  if (!found) return std::nullopt;
  return utf8ToUtf16(found.value());
}

std::u16string XmlNode::xml() const {
  const pugi::xml_node node(node_);
  std::u16string out;
  if (node.type() == pugi::node_pcdata) {
    appendEscapedText(out, node.value());
    return out;
  }
  // Markup other than a text node is rare in a request; pugixml writes it
  // without recursion, however deep it is nested.
  StringWriter writer;
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return utf8ToUtf16(writer.text);
}

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::load(std::u16string_view text) {
  document_->reset();
  toUtf8(text, buffer_);
  const pugi::xml_parse_result result =
      document_->load_buffer_inplace(buffer_.data(), buffer_.size(), kParseOptions,
                                     pugi::encoding_utf8);
  try {
    if (!result) throw XmlError(result.description());
    checkTopLevel(*document_, buffer_);
  } catch (...) {
    // pugixml leaves what it parsed before the error; nobody may read that.
    document_->reset();
    throw;
  }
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
