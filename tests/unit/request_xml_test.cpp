/*
 * Tests XmlDocument and XmlNode as a strict parser: load throws XmlError for any text that is not
 * one well-formed document, and a failed load discards the tree loaded before it. Refused texts
 * include forbidden references, repeated attributes, malformed comments, control characters and
 * broken UTF-8. Other tests check DOM-style node names, child counts, how text and attribute
 * values are normalised, how nodes are written back as XML, and that nesting 100000 levels deep
 * can be loaded and written.
 */
#include "host/request_xml.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ztk {
namespace {

using Text = std::optional<std::string>;

// An element with `count` attributes a0, a1, ..., the one at `repeated`
// (if any) named again at the end.
std::string manyAttributes(int count, int repeated) {
  std::string text = "<a";
  for (int k = 0; k < count; ++k) text += " a" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
  // For example count 20 and repeated 3 give a0 to a19 followed by a3="again", so a3 appears
  // twice; a negative repeated adds nothing.
  if (repeated >= 0) text += " a" + std::to_string(repeated) + "=\"again\"";
  return text + "/>";
}

TEST(RequestXml, RefusesTextsThatAreNotOneWellFormedDocument) {
  // Each text breaks one rule: empty or blank input, unclosed or mismatched tags, unquoted values,
  // two roots, text or CDATA outside the root, any DOCTYPE even without a subset, an XML
  // declaration after the root or after leading space, an embedded NUL, control characters, and
  // broken UTF-8.
  const std::vector<std::string> texts = {
      "",
      "   ",
      "<a>",
      "<a></b>",
      "<a b=c/>",
      "<a/><b/>",
      "text<a/>",
      "<a/>text",
      "<![CDATA[x]]><a/>",
      "<!DOCTYPE a><a/>",
      "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
      "<a/><?xml version=\"1.0\"?>",
      " <?xml version=\"1.0\"?><a/>",
      std::string("<a/>\0<b/>", 9),
      std::string("<a>\0</a>", 8),
      "<a>\x01</a>",
      "<a>control \x1f in a longer text</a>",
      // Broken UTF-8.
      "<a>\xC3</a>",
      "<a>\xED\xA0\x80</a>",
  };
  // One document object loads every text in turn, so each text must fail by itself, whatever the
  // object held before.
  XmlDocument document;
  for (const std::string& text : texts) {
    EXPECT_THROW(document.load(text), XmlError) << text;
  }
}

// What a lenient parser would let through but XML forbids.
TEST(RequestXml, RefusesWhatXmlForbids) {
  // Undeclared entities, bare ampersands, empty or malformed character references, an uppercase X
  // in a hex reference, '<' in values, repeated names, ']]>' in text and '--' inside comments are
  // refused; a reference too large for any integer must be refused rather than wrap into range.
  const std::vector<std::string> texts = {
      "<a b=\"&nbsp;\"/>",
      "<a b=\"Tom & Jerry\"/>",
      "<a>Tom & Jerry</a>",
      "<a>&amp</a>",
      "<a>&#;</a>",
      "<a>&#x;</a>",
      "<a>&#X41;</a>",
      "<a>&#12a;</a>",
      "<a b=\"a < b\"/>",
      "<a b='a < b'/>",
      "<a b=\"1\" b=\"2\"/>",
      "<a b=\"1\" c=\"2\" b=\"3\"></a>",
      "<a>]]></a>",
      "<a><!-- a -- b --></a>",
      "<a><!-- a ---></a>",
      "<a>\xEF\xBF\xBE</a>",
      "<a><!-- \xEF\xBF\xBF --></a>",
      // References to no XML character. The NUL one would cut the value
      // short: "players&#0;xyz" would read as "players".
      "<a b=\"players&#0;xyz\"/>",
      "<a>&#1;</a>",
      "<a>&#x1F;</a>",
      "<a>&#xD800;</a>",
      "<a>&#xFFFE;</a>",
      "<a>&#x110000;</a>",
      "<a>&#99999999999999999999;</a>",
      // Names that start like a predefined entity.
      "<a>&quotx;...</a>",
      "<a>&ampere;...</a>",
      "<a>&lt</a>",
      manyAttributes(20, 3),
  };
  XmlDocument document;
  for (const std::string& text : texts) {
    EXPECT_THROW(document.load(text), XmlError) << text;
  }
}

TEST(RequestXml, AcceptsWhatXmlAllows) {
  // Accepted: the five predefined entities, references at the edges of the allowed ranges and with
  // leading zeros, ']]>' and quotes inside values, ']]' in text when no '>' follows, markup
  // characters inside CDATA, comments and processing instructions, an empty comment, a leading
  // declaration naming another encoding, tab and CR LF between attributes, and names differing
  // only in case.
  const std::vector<std::string> texts = {
      "<a b=\"&amp;&lt;&gt;&quot;&apos;\">&amp;&lt;&gt;&quot;&apos;</a>",
      "<a b=\"&#9;&#10;&#13;&#32;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#0065;&#x00041;\"/>",
      "<a b = '\"]]>&gt;' c=\"'\"/>",
      "<a>]]&gt; ] ]] ]>]</a>",
      "<a><![CDATA[& < ]] --]]><!-- & < ]]> - --><?p & < ]]> -- ?></a>",
      "<a><!----></a>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a\tb=\"1\"\r\nc=\"2\"><b b=\"1\"/><c b=\"1\"/></a>",
      "<a b=\"1\" B=\"2\"/>",
      "<a b=\"&lt;\"/>",
      "<a>&gt;</a>",
      manyAttributes(20, -1),
  };
  XmlDocument document;
  for (const std::string& text : texts) {
    EXPECT_NO_THROW(document.load(text)) << text;
  }
}

TEST(RequestXml, FailedLoadLeavesNothingToRead) {
  XmlDocument document;
  document.load("<old/>");
  // The failed load empties the document: even <old/> is gone, and both accessors throw until the
  // next successful load.
  EXPECT_THROW(document.load("<a><b/>"), XmlError);
  EXPECT_THROW(document.documentElement(), XmlError);
  EXPECT_THROW(document.firstChild(), XmlError);
  document.load("<new/>");
  EXPECT_EQ(document.documentElement().name(), "new");
}

TEST(RequestXml, NamesNodesAsTheDomDoes) {
  struct Case {
    std::string text;
    std::string firstChild;
    std::string firstChildOfRoot;
  };
  // The document's first child may be the XML declaration, named "xml" like a processing
  // instruction, a comment or another processing instruction; text, CDATA and comments take names
  // starting with '#'.
  const std::vector<Case> cases = {
      {"<r>text</r>", "r", "#text"},
      {"<r><![CDATA[c]]></r>", "r", "#cdata-section"},
      {"<?xml version=\"1.0\"?><r><!--c--></r>", "xml", "#comment"},
      {"<!--c--><r><?go x?></r>", "#comment", "go"},
      {"<?go?><r><el/></r>", "go", "el"},
  };
  XmlDocument document;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    document.load(c.text);
    EXPECT_EQ(document.firstChild().name(), c.firstChild);
    EXPECT_EQ(document.documentElement().name(), "r");
    EXPECT_EQ(document.documentElement().firstChild().name(), c.firstChildOfRoot);
  }
}

TEST(RequestXml, CountsChildrenAndRefusesTheFirstOfNone) {
  XmlDocument document;
  document.load("<a>t<b/><!--c--><d>e</d></a>");
  const XmlNode a = document.documentElement();
  // Text, element, comment and element make four children.
  EXPECT_EQ(a.childCount(), 4u);
  const XmlNode text = a.firstChild();
  EXPECT_EQ(text.childCount(), 0u);
  EXPECT_FALSE(text.hasChildNodes());
  EXPECT_THROW(text.firstChild(), XmlError);
  // A default-built node has no children either, so firstChild throws.
  EXPECT_THROW(XmlNode().firstChild(), XmlError);
}

TEST(RequestXml, TextIsOneNodeAndWhitespaceBetweenElementsIsNone) {
  XmlDocument document;
  document.load("<a>\n  <b/>\r\n\t<c/> </a>");
  // Whitespace-only text between elements is dropped, leaving b and c as the only children.
  EXPECT_EQ(document.documentElement().childCount(), 2u);
  EXPECT_EQ(document.documentElement().firstChild().name(), "b");

  // Pieces around references and line ends are one text; CR LF reads as LF.
  document.load("<a>one &amp; two\r\nthree &#x263A;<b/>  four </a>");
  const XmlNode text = document.documentElement().firstChild();
  EXPECT_EQ(text.text(), "one & two\nthree \xE2\x98\xBA");
  // The text run, element b and the text "  four " make three children; text that is not
  // whitespace-only keeps its surrounding spaces.
  EXPECT_EQ(document.documentElement().childCount(), 3u);
}

TEST(RequestXml, AttributeIsNoneOnlyWhenMissing) {
  XmlDocument document;
  document.load("<a empty=\"\" x='1 &amp; &#x263A;' line=\"l1\nl2\"/>");
  const XmlNode a = document.documentElement();
  EXPECT_EQ(a.attribute("empty"), Text(""));
  EXPECT_EQ(a.attribute("x"), Text("1 & \xE2\x98\xBA"));
  // Line ends in attribute values read as spaces, as XML has them read.
  EXPECT_EQ(a.attribute("line"), Text("l1 l2"));
  // Attribute names are matched case-sensitively.
  EXPECT_EQ(a.attribute("X"), std::nullopt);
  EXPECT_EQ(a.attribute("missing"), std::nullopt);
}

TEST(RequestXml, TextNodeIsWrittenWithOnlyTheMarkupCharactersEscaped) {
  XmlDocument document;
  document.load("<a>&lt;b c=\"d\" e='f'&gt; &amp;amp; \xC3\xA9 &#x10FFFF; tab\there</a>");
  // Only '<', '>' and '&' are escaped in text; quotes, tabs and non-ASCII characters are written
  // as they are, and the character reference comes out as UTF-8 bytes.
  EXPECT_EQ(document.documentElement().firstChild().xml(),
            "&lt;b c=\"d\" e='f'&gt; &amp;amp; \xC3\xA9 \xF4\x8F\xBF\xBF tab\there");
}

TEST(RequestXml, OtherNodesAreWrittenAsMarkup) {
  XmlDocument document;
  document.load("<a><b x=\"1&amp;2 &quot;q&quot;\"><c/>t&lt;</b><![CDATA[<d>]]><!--n--><?p d?></a>");
  // In attribute values '&' and '"' are escaped again; CDATA, comments and processing instructions
  // come out unchanged.
  EXPECT_EQ(document.documentElement().firstChild().xml(), "<b x=\"1&amp;2 &quot;q&quot;\"><c/>t&lt;</b>");
  EXPECT_EQ(document.documentElement().xml(),
            "<a><b x=\"1&amp;2 &quot;q&quot;\"><c/>t&lt;</b><![CDATA[<d>]]><!--n--><?p d?></a>");
}

TEST(RequestXml, DeepNestingIsReadAndWrittenWithoutRecursion) {
  constexpr std::size_t kDepth = 100000;
  std::string text;
  for (std::size_t i = 0; i < kDepth; ++i) text += "<a>";
  for (std::size_t i = 0; i < kDepth; ++i) text += "</a>";
  XmlDocument document;
  document.load(text);
  // Each level opens and closes, but the innermost is empty: "<a/>".
  EXPECT_EQ(document.documentElement().xml().size(), kDepth * 7 - 3);
}

}  // namespace
}  // namespace ztk
