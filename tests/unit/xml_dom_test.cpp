/*
 * Loads UTF-16 or UTF-8 text into an XmlDocument and reads it through DOM-style nodes. A text that
 * is not exactly one well-formed document throws XmlError and leaves the document empty. Nodes
 * report DOM names, attributes are optional values, and xml() writes a node back as markup.
 */
#include "host/xml_dom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace ztk {
namespace {

TEST(XmlDom, RefusesTextsThatAreNotOneWellFormedDocument) {
  // Refused cases: empty or blank text, unclosed or mismatched tags, unquoted attributes, two
  // roots, text or CDATA outside the root, any DOCTYPE, an XML declaration that is not at the very
  // start, and NUL or control characters.
  const std::vector<std::u16string> texts = {
      u"",
      u"   ",
      u"<a>",
      u"<a></b>",
      u"<a b=c/>",
      u"<a/><b/>",
      u"text<a/>",
      u"<a/>text",
      u"<![CDATA[x]]><a/>",
      u"<!DOCTYPE a><a/>",
      u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
      u"<a/><?xml version=\"1.0\"?>",
      u" <?xml version=\"1.0\"?><a/>",
      // pugixml would stop at the NUL and take the text before it as whole.
      std::u16string(u"<a/>\0<b/>", 9),
      std::u16string(u"<a>\0</a>", 8),
      u"<a>\x01</a>",
  };
  // One document is reused, so each load starts from whatever the last refusal left.
  XmlDocument document;
  for (const std::u16string& text : texts) {
    EXPECT_THROW(document.load(text), XmlError) << utf16ToUtf8(text);
  }
}

TEST(XmlDom, FailedLoadLeavesNothingToRead) {
  XmlDocument document;
  document.load(u"<old/>");
  // The failed load also discards the earlier tree, so both accessors throw until a load succeeds.
  EXPECT_THROW(document.load(u"<a><b/>"), XmlError);
  EXPECT_THROW(document.documentElement(), XmlError);
  EXPECT_THROW(document.firstChild(), XmlError);
  document.load(u"<new/>");
  EXPECT_EQ(document.documentElement().name(), u"new");
}

TEST(XmlDom, NamesNodesAsTheDomDoes) {
  struct Case {
    std::u16string text;
    std::u16string firstChild;
    std::u16string firstChildOfRoot;
  };
  // Text, CDATA and comment nodes get the DOM's "#" names, and a processing instruction takes its
  // target's name. The XML declaration counts as the document's first child, named "xml".
  const std::vector<Case> cases = {
      {u"<r>text</r>", u"r", u"#text"},
      {u"<r><![CDATA[c]]></r>", u"r", u"#cdata-section"},
      {u"<?xml version=\"1.0\"?><r><!--c--></r>", u"xml", u"#comment"},
      {u"<!--c--><r><?go x?></r>", u"#comment", u"go"},
      {u"<?go?><r><el/></r>", u"go", u"el"},
  };
  XmlDocument document;
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.text));
    document.load(c.text);
    EXPECT_EQ(document.firstChild().name(), c.firstChild);
    EXPECT_EQ(document.documentElement().name(), u"r");
    EXPECT_EQ(document.documentElement().firstChild().name(), c.firstChildOfRoot);
  }
}

TEST(XmlDom, CountsChildrenAndRefusesTheFirstOfNone) {
  XmlDocument document;
  // The children are the text "t", b, the comment and d, so 4. A text node has none, so its
  // firstChild throws, as does that of a default XmlNode.
  document.load(u"<a>t<b/><!--c--><d>e</d></a>");
  const XmlNode a = document.documentElement();
  EXPECT_EQ(a.childCount(), 4u);
  const XmlNode text = a.firstChild();
  EXPECT_EQ(text.childCount(), 0u);
  EXPECT_FALSE(text.hasChildNodes());
  EXPECT_THROW(text.firstChild(), XmlError);
  EXPECT_THROW(XmlNode().firstChild(), XmlError);
}

TEST(XmlDom, WhitespaceBetweenElementsIsNoNode) {
  XmlDocument document;
  // Whitespace-only text between tags, including the trailing blank, is dropped, so only b and c
  // count.
  document.load(u"<a>\n  <b/>\r\n\t<c/> </a>");
  EXPECT_EQ(document.documentElement().childCount(), 2u);
  EXPECT_EQ(document.documentElement().firstChild().name(), u"b");
}

TEST(XmlDom, AttributeIsNoneOnlyWhenMissing) {
  XmlDocument document;
  // An empty value is "", not nullopt. Names match with case, so "X" finds nothing, and references
  // are decoded.
  document.load(u"<a empty=\"\" x='1 &amp; &#x263A;' line=\"l1\nl2\"/>");
  const XmlNode a = document.documentElement();
  EXPECT_EQ(a.attribute(u"empty"), std::optional<std::u16string>(u""));
  EXPECT_EQ(a.attribute(u"x"), std::optional<std::u16string>(u"1 & \u263A"));
  // Line ends in attribute values read as spaces, as XML has them read.
  EXPECT_EQ(a.attribute(u"line"), std::optional<std::u16string>(u"l1 l2"));
  EXPECT_EQ(a.attribute(u"X"), std::nullopt);
  EXPECT_EQ(a.attribute(u"missing"), std::nullopt);
}

TEST(XmlDom, TextNodeIsWrittenWithOnlyTheMarkupCharactersEscaped) {
  XmlDocument document;
  // On writing, only '&', '<' and '>' are escaped again. Quotes, the tab and characters given as
  // references come out literally.
  document.load(
      u"<a>&lt;b c=\"d\" e='f'&gt; &amp;amp; \u00e9\U0001F600 &#x10FFFF; tab\there</a>");
  const XmlNode text = document.documentElement().firstChild();
  EXPECT_EQ(text.xml(), u"&lt;b c=\"d\" e='f'&gt; &amp;amp; \u00e9\U0001F600 \U0010FFFF tab\there");
}

TEST(XmlDom, OtherNodesAreWrittenAsMarkup) {
  XmlDocument document;
  // Attribute values are escaped again, and the CDATA section is written as a section, not as
  // escaped text.
  document.load(u"<a><b x=\"1&amp;2\"><c/>t&lt;</b><![CDATA[<d>]]></a>");
  const XmlNode b = document.documentElement().firstChild();
  EXPECT_EQ(b.xml(), u"<b x=\"1&amp;2\"><c/>t&lt;</b>");
  EXPECT_EQ(document.documentElement().xml(), u"<a><b x=\"1&amp;2\"><c/>t&lt;</b><![CDATA[<d>]]></a>");
}

TEST(XmlDom, LoadsItsOwnTextInUtf8) {
  XmlDocument document;
  document.load(u"<a>&lt;b c=&quot;\u00e9&quot;&gt;\n\t&lt;d/&gt;&lt;/b&gt;</a>");
  // textUtf8 yields the decoded markup "<b c=...>\n\t<d/></b>". Loaded again, it makes b the root,
  // and the whitespace-only text before d is dropped, so d is b's first child.
  document.loadUtf8(document.documentElement().firstChild().textUtf8());
  EXPECT_EQ(document.documentElement().name(), u"b");
  EXPECT_EQ(document.documentElement().attribute(u"c"), std::optional<std::u16string>(u"\u00e9"));
  EXPECT_EQ(document.documentElement().firstChild().name(), u"d");

  EXPECT_THROW(document.loadUtf8(std::string_view("<a>\0</a>", 8)), XmlError);
  // A control character is refused even when it is not near the start of the text.
  EXPECT_THROW(document.loadUtf8("<a>control \x1f in a longer text</a>"), XmlError);
}

TEST(XmlDom, LoneSurrogatesReadAsReplacementCharacters) {
  XmlDocument document;
  // Each lone surrogate becomes U+FFFD, while the valid pair D83D DE00 stays one character,
  // U+1F600.
  document.load(u"<a x=\"\xDC00\xD800" u"z\">\xD83D\xDE00</a>");
  EXPECT_EQ(document.documentElement().attribute(u"x"), std::optional<std::u16string>(u"\uFFFD\uFFFDz"));
  EXPECT_EQ(document.documentElement().firstChild().xml(), u"\U0001F600");
}

}  // namespace
}  // namespace ztk
