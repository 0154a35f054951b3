// The rules of well-formed XML that pugixml does not enforce. pugixml keeps
// an unknown entity or a bare '&' as text, turns "&#0;" into a NUL that cuts
// the value short, takes a '<' inside an attribute value and the first of two
// attributes of the same name; the DOM the movie's requests were written for
// refuses all of these, and so do we.
#pragma once

#include <string_view>

namespace ztk {

// Throws XmlError when `utf8`, a text about to be parsed, has a reference
// other than the five predefined entities and character references to XML
// characters, a '<' in an attribute value, an attribute given twice in one
// tag, "]]>" in character data, "--" inside a comment, U+FFFE or U+FFFF, or
// a markup declaration (a DOCTYPE). Everything else is left to the parser.
void checkStrictXml(std::string_view utf8);

}  // namespace ztk
