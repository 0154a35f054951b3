/*
 * Parses a UTF-8 text with expat into one flat array of nodes and writes nodes back as markup.
 * XmlDocument::load registers XmlBuilder's static callbacks, which append each node under
 * `current` as elements open and close, so the array is in document order with the document node
 * at index 0. XmlNode handles then read the array by index, and xml() walks a subtree without
 * recursion. A failed parse empties the array and throws XmlError; a DOCTYPE stops the parser
 * through the builder's refusal.
 */
#include "host/request_xml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace ztk {

// Builds the nodes from expat's callbacks. Character data arrives in
// pieces (around each reference, at each line end), so a text node is
// collected until the next markup and dropped there when it is only white
// space.
struct XmlBuilder {
  using Kind = XmlDocument::Kind;

  XmlBuilder(std::vector<XmlDocument::Node>& nodes, XML_Parser parser)
      : nodes(nodes), parser(parser) {}

  std::vector<XmlDocument::Node>& nodes;
  XML_Parser parser;
  // Index of the node that new children go under; it starts at 0, the document node that load puts
  // in first.
  std::size_t current = 0;
  std::string pendingText;
  // While a CDATA section is open, the index of its node, which takes the characters directly;
  // kNone otherwise.
  std::size_t openCdata = XmlDocument::kNone;
  // Set by a callback that stops the parser, so that load throws this reason rather than expat's
  // own error text.
  const char* refusal = nullptr;

  std::size_t append(Kind kind) {
    const std::size_t index = nodes.size();
    XmlDocument::Node& added = nodes.emplace_back();
    added.kind = kind;
    added.parent = current;
    // Both references are taken after emplace_back, so a reallocation of the vector cannot leave
    // them dangling.
    XmlDocument::Node& parent = nodes[current];
    // The lastChild link appends in constant time; without it each append would walk the whole
    // sibling chain.
    if (parent.lastChild == XmlDocument::kNone) {
      parent.firstChild = index;
    } else {
      nodes[parent.lastChild].nextSibling = index;
    }
    parent.lastChild = index;
    return index;
  }

  // Called before every markup callback. Pieces made only of space, tab, CR or LF are dropped, so
  // "\n  " between two tags makes no node, while " x " keeps its spaces. An empty pending text
  // counts as blank and adds nothing.
  void endText() {
    const bool blank = std::all_of(pendingText.begin(), pendingText.end(), [](char c) {
      return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (!blank) nodes[append(Kind::Text)].value = std::move(pendingText);
    pendingText.clear();
  }

  static XmlBuilder& of(void* data) { return *static_cast<XmlBuilder*>(data); }

  static void startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlBuilder& b = of(data);
    b.endText();
    const std::size_t index = b.append(Kind::Element);
    b.nodes[index].name = name;
    for (const XML_Char** a = attributes; *a; a += 2) b.nodes[index].attributes.emplace_back(a[0], a[1]);
    b.current = index;
  }

  static void endElement(void* data, const XML_Char*) {
    XmlBuilder& b = of(data);
    b.endText();
    b.current = b.nodes[b.current].parent;
  }

  // Pieces join up: "a&amp;b" may arrive as "a", "&" and "b", and they end as one text node
  // holding "a&b".
  static void characters(void* data, const XML_Char* text, int length) {
    XmlBuilder& b = of(data);
    std::string& into =
        b.openCdata == XmlDocument::kNone ? b.pendingText : b.nodes[b.openCdata].value;
    into.append(text, static_cast<std::size_t>(length));
  }

  static void startCdata(void* data) {
    XmlBuilder& b = of(data);
    // Pending text is closed first, so text before the section stays a separate node that comes
    // before it.
    b.endText();
    b.openCdata = b.append(Kind::Cdata);
  }

  static void endCdata(void* data) { of(data).openCdata = XmlDocument::kNone; }

  static void comment(void* data, const XML_Char* text) {
    XmlBuilder& b = of(data);
    b.endText();
    b.nodes[b.append(Kind::Comment)].value = text;
  }

  static void processingInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    XmlBuilder& b = of(data);
    b.endText();
    const std::size_t index = b.append(Kind::ProcessingInstruction);
    b.nodes[index].name = target;
    b.nodes[index].value = text;
  }

  static void declaration(void* data, const XML_Char*, const XML_Char*, int) {
    // The version, encoding and standalone values are dropped; xml() writes back a fixed
    // declaration.
    of(data).nodes[of(data).append(Kind::Declaration)].name = "xml";
  }

  // Entities a DOCTYPE declares would be expanded by expat; a request has
  // no use for them, and refusing the declaration leaves nothing to expand.
  static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XmlBuilder& b = of(data);
    b.refusal = "DOCTYPE not accepted";
    // A non-resumable stop makes the current XML_Parse call return an error status, which load
    // turns into this refusal.
    XML_StopParser(b.parser, XML_FALSE);
  }
};

namespace {

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// xml() always puts attribute values in double quotes, so '"' needs escaping only there.
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default: out += c;
    }
  }
}

}  // namespace

void XmlDocument::load(std::string_view utf8) {
  nodes_.clear();
  // The document node goes first, so the first append has a parent at index 0.
  nodes_.emplace_back();
  // The encoding is fixed here: a declaration naming another one does not
  // change how the bytes are read.
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
  if (!parser) throw std::bad_alloc();
  XmlBuilder builder(nodes_, parser.get());
  XML_SetUserData(parser.get(), &builder);
  XML_SetElementHandler(parser.get(), &XmlBuilder::startElement, &XmlBuilder::endElement);
  XML_SetCharacterDataHandler(parser.get(), &XmlBuilder::characters);
  XML_SetCdataSectionHandler(parser.get(), &XmlBuilder::startCdata, &XmlBuilder::endCdata);
  XML_SetCommentHandler(parser.get(), &XmlBuilder::comment);
  XML_SetProcessingInstructionHandler(parser.get(), &XmlBuilder::processingInstruction);
  XML_SetXmlDeclHandler(parser.get(), &XmlBuilder::declaration);
  XML_SetStartDoctypeDeclHandler(parser.get(), &XmlBuilder::doctype);

  // expat takes a length that fits an int; a longer text goes in parts.
  constexpr std::size_t kPart = INT_MAX / 2;
  XML_Status status = XML_STATUS_OK;
  do {
    const std::string_view part = utf8.substr(0, kPart);
    utf8.remove_prefix(part.size());
    // Only the last part is marked final. An empty text still makes one final call, which expat
    // rejects because it finds no element.
    status = XML_Parse(parser.get(), part.data(), static_cast<int>(part.size()), utf8.empty());
  } while (status == XML_STATUS_OK && !utf8.empty());

  if (status != XML_STATUS_OK) {
    // Emptied so that documentElement and firstChild throw "no document loaded" rather than hand
    // out a partly built tree.
    nodes_.clear();
    if (builder.refusal) throw XmlError(builder.refusal);
    const XML_Error code = XML_GetErrorCode(parser.get());
    throw XmlError(std::string(XML_ErrorString(code)) + " at line " +
                   std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
                   std::to_string(XML_GetCurrentColumnNumber(parser.get())));
  }
}

// at() throws std::out_of_range when a handle from an earlier, larger document points past the
// current array.
const XmlDocument::Node& XmlDocument::node(std::size_t index) const { return nodes_.at(index); }

XmlNode XmlDocument::documentElement() const {
  if (nodes_.empty()) throw XmlError("no document loaded");
  // Declarations, comments and processing instructions before the root are skipped.
  for (std::size_t child = nodes_[0].firstChild; child != kNone; child = nodes_[child].nextSibling) {
    if (nodes_[child].kind == Kind::Element) return XmlNode(this, child);
  }
  throw XmlError("no root element");
}

XmlNode XmlDocument::firstChild() const {
  if (nodes_.empty() || nodes_[0].firstChild == kNone) throw XmlError("no document loaded");
  return XmlNode(this, nodes_[0].firstChild);
}

bool XmlNode::hasChildNodes() const {
  // A default-constructed handle has no document and reports no children.
  return document_ && document_->node(index_).firstChild != XmlDocument::kNone;
}

std::size_t XmlNode::childCount() const {
  if (!document_) return 0;
  std::size_t count = 0;
  for (std::size_t child = document_->node(index_).firstChild; child != XmlDocument::kNone;
       child = document_->node(child).nextSibling) {
    ++count;
  }
  return count;
}

XmlNode XmlNode::firstChild() const {
  if (!hasChildNodes()) throw XmlError("node has no child");
  return XmlNode(document_, document_->node(index_).firstChild);
}

std::string XmlNode::name() const {
  if (!document_) return {};
  const XmlDocument::Node& node = document_->node(index_);
  switch (node.kind) {
    case XmlDocument::Kind::Document: return "#document";
    case XmlDocument::Kind::Text: return "#text";
    case XmlDocument::Kind::Cdata: return "#cdata-section";
    case XmlDocument::Kind::Comment: return "#comment";
    // Processing instructions and the declaration fall through to here, giving their target or
    // "xml".
    default: return node.name;
  }
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
  if (!document_) return std::nullopt;
  for (const auto& [key, value] : document_->node(index_).attributes) {
    if (key == name) return value;
  }
  return std::nullopt;
}

bool XmlNode::isText() const {
  return document_ && document_->node(index_).kind == XmlDocument::Kind::Text;
}

std::string_view XmlNode::text() const {
  if (!document_) return {};
  return document_->node(index_).value;
}

// Depth first without recursion: a request may nest deeper than the stack
// would allow.
std::string XmlNode::xml() const {
  std::string out;
  if (!document_) return out;
  using Kind = XmlDocument::Kind;
  const auto& nodes = document_->nodes_;
  // For <a><b/>t</a> starting at a: "<a>", then b writes "<b/>", the climb moves to sibling t and
  // writes "t", then climbs back to a, closes it and returns "<a><b/>t</a>".
  std::size_t at = index_;
  for (;;) {
    const XmlDocument::Node& node = nodes[at];
    switch (node.kind) {
      case Kind::Document: break;
      case Kind::Element:
        out += '<';
        out += node.name;
        for (const auto& [key, value] : node.attributes) {
          out += ' ';
          out += key;
          out += "=\"";
          appendEscaped(out, value, true);
          out += '"';
        }
        // A childless element closes itself here; an element with children gets its closing tag in
        // the climb below.
        out += node.firstChild == XmlDocument::kNone ? "/>" : ">";
        break;
      case Kind::Text: appendEscaped(out, node.value, false); break;
      case Kind::Cdata: out += "<![CDATA[" + node.value + "]]>"; break;
      case Kind::Comment: out += "<!--" + node.value + "-->"; break;
      case Kind::ProcessingInstruction:
        out += "<?" + node.name + (node.value.empty() ? "" : " " + node.value) + "?>";
        break;
      case Kind::Declaration: out += "<?xml version=\"1.0\"?>"; break;
    }
    if (node.firstChild != XmlDocument::kNone) {
      at = node.firstChild;
      continue;
    }
    // Climb to the next sibling, closing each element left behind.
    for (;;) {
      // The walk ends on returning to the start node, so that node's own siblings are never
      // written.
      if (at == index_) return out;
      if (nodes[at].nextSibling != XmlDocument::kNone) {
        at = nodes[at].nextSibling;
        break;
      }
      at = nodes[at].parent;
      // The document node has no tag, so a walk that starts there writes only its children.
      if (nodes[at].kind == Kind::Element) out += "</" + nodes[at].name + ">";
    }
  }
}

}  // namespace ztk
