// The movie's requests as XML: read by expat, which holds a text to every
// rule of well-formed XML, into the little of a DOM that reading a request
// needs. Texts in and out are UTF-8.
//
// The DOM the requests were written for refuses what is not well-formed
// (an unknown entity, a bare '&', a reference to no XML character, a '<' in
// an attribute value, an attribute given twice, "]]>" in character data,
// "--" in a comment, U+FFFE, control characters) and so does expat. A
// DOCTYPE is refused as well: nothing the movie sends declares entities.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ztk {

// A text that is not well-formed, or a node asked for that is not there.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class XmlDocument;

// A handle to a node of an XmlDocument; valid until the document loads
// another text or is destroyed.
class XmlNode {
 public:
  XmlNode() = default;

  bool hasChildNodes() const;
  std::size_t childCount() const;
  // Throws XmlError when the node has no children.
  XmlNode firstChild() const;

  // The DOM's node name: the tag of an element, the target of a processing
  // instruction ("xml" for the declaration), "#text", "#cdata-section",
  // "#comment" or "#document".
  std::string name() const;
  // std::nullopt when the node has no such attribute.
  std::optional<std::string> attribute(std::string_view name) const;
  bool isText() const;
  // The characters of a text or CDATA node, the data of a comment or
  // processing instruction; empty for other nodes.
  std::string_view text() const;
  // The node written back as markup: in text, '&', '<' and '>' as entity
  // references and nothing else escaped; in attribute values '"' as well.
  std::string xml() const;

 private:
  friend class XmlDocument;
  XmlNode(const XmlDocument* document, std::size_t index) : document_(document), index_(index) {}

  const XmlDocument* document_ = nullptr;
  std::size_t index_ = 0;
};

class XmlDocument {
 public:
  // Replaces the document by the one in `utf8`. Throws XmlError, leaving
  // the document empty, when the text is not a well-formed document with
  // one root element. Text that is only white space between elements
  // makes no node.
  void load(std::string_view utf8);

  // The root element. Throws XmlError when nothing is loaded.
  XmlNode documentElement() const;
  // The document's first child node, which may be a declaration, comment
  // or processing instruction before the root element. Throws XmlError
  // when nothing is loaded.
  XmlNode firstChild() const;

 private:
  friend class XmlNode;
  friend struct XmlBuilder;

  enum class Kind { Document, Element, Text, Cdata, Comment, ProcessingInstruction, Declaration };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Nodes live in one array and link by index, so that neither building
  // nor dropping a document recurses, however deeply a request nests.
  struct Node {
    Kind kind = Kind::Document;
    std::string name;
    std::string value;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t parent = kNone;
    std::size_t firstChild = kNone;
    std::size_t lastChild = kNone;
    std::size_t nextSibling = kNone;
  };

  const Node& node(std::size_t index) const;

  std::vector<Node> nodes_;
};

}  // namespace ztk
