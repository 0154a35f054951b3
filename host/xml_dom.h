// The little of an XML DOM that reading the movie's requests needs, over
// pugixml, so that no other file of ours depends on it. Strings in and out
// are UTF-16, as the movie's strings are.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace ztk {

// A text that is not well-formed, or a node asked for that is not there.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
  // instruction, "#text", "#cdata-section", "#comment" or "#document".
  std::u16string name() const;
  // std::nullopt when the node has no such attribute.
  std::optional<std::u16string> attribute(std::u16string_view name) const;
  // The node written back as markup; a text node with '&', '<' and '>' as
  // entity references and nothing else escaped.
  std::u16string xml() const;

  // UTF-8 forms, for a text that goes from one document into another and
  // need not pass through UTF-16 on the way: xml() appended to `out`, and
  // the characters of a text node (empty for other nodes), valid as long
  // as the node.
  void appendXmlUtf8(std::string& out) const;
  bool isText() const;
  std::string_view textUtf8() const;

 private:
  friend class XmlDocument;
  explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}

  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Replaces the document by the one in `text`. Throws XmlError, leaving the
  // document empty, when the text is not a well-formed document with one
  // root element. A DOCTYPE is refused.
  void load(std::u16string_view text);
  // The same for a text in UTF-8, which may be one of this document's own.
  void loadUtf8(std::string_view text);
  // Drops the document, and the memory a large text took, so that a
  // document kept for reuse does not hold on to a request of megabytes.
  void clear();

  // The root element. Throws XmlError when nothing is loaded.
  XmlNode documentElement() const;
  // The document's first child node, which may be a declaration, comment
  // or processing instruction before the root element. Throws XmlError when
  // nothing is loaded.
  XmlNode firstChild() const;

 private:
  void parse(std::size_t length);

  std::unique_ptr<pugi::xml_document> document_;
  // The NUL-terminated UTF-8 text the document was parsed from in place;
  // the nodes point into it, and keeping it spares an allocation per load.
  std::string buffer_;
  // The next UTF-8 text goes here first, as it may come from the nodes.
  std::string spare_;
};

}  // namespace ztk
