#include "host/xml_strict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/xml_dom.h"
#include "platform/text.h"

namespace ztk {
namespace {

// An element with `count` attributes a0, a1, ..., the one at `repeated`
// (if any) named again at the end.
std::u16string manyAttributes(int count, int repeated) {
  std::string text = "<a";
  for (int k = 0; k < count; ++k) text += " a" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
  if (repeated >= 0) text += " a" + std::to_string(repeated) + "=\"again\"";
  return utf8ToUtf16(text + "/>");
}

// Texts that pugixml alone would load, each with something XML forbids.
TEST(XmlStrict, RefusesWhatPugixmlWouldLetPass) {
  const std::vector<std::u16string> texts = {
      u"<a b=\"&nbsp;\"/>",
      u"<a b=\"Tom & Jerry\"/>",
      u"<a>Tom & Jerry</a>",
      u"<a>&amp</a>",
      u"<a>&#;</a>",
      u"<a>&#x;</a>",
      u"<a>&#X41;</a>",
      u"<a>&#12a;</a>",
      u"<a b=\"a < b\"/>",
      u"<a b='a < b'/>",
      u"<a b=\"1\" b=\"2\"/>",
      u"<a b=\"1\" c=\"2\" b=\"3\"></a>",
      u"<a>]]></a>",
      u"<a><!-- a -- b --></a>",
      u"<a><!-- a ---></a>",
      u"<a>\uFFFE</a>",
      u"<a><!-- \uFFFF --></a>",
      // References to no XML character. The NUL one would cut the value
      // short: "players&#0;xyz" would read as "players".
      u"<a b=\"players&#0;xyz\"/>",
      u"<a>&#1;</a>",
      u"<a>&#x1F;</a>",
      u"<a>&#xD800;</a>",
      u"<a>&#xFFFE;</a>",
      u"<a>&#x110000;</a>",
      u"<a>&#99999999999999999999;</a>",
      // Names that start like a predefined entity.
      u"<a>&quotx;...</a>",
      u"<a>&ampere;...</a>",
      u"<a>&lt</a>",
      // A duplicate among more attributes than a tag usually has.
      manyAttributes(20, 3),
  };
  XmlDocument document;
  for (const std::u16string& text : texts) {
    EXPECT_THROW(document.load(text), XmlError) << utf16ToUtf8(text);
  }
}

TEST(XmlStrict, AcceptsWhatXmlAllows) {
  const std::vector<std::u16string> texts = {
      u"<a b=\"&amp;&lt;&gt;&quot;&apos;\">&amp;&lt;&gt;&quot;&apos;</a>",
      u"<a b=\"&#9;&#10;&#13;&#32;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#0065;&#x00041;\"/>",
      u"<a b = '\"]]>&gt;' c=\"'\"/>",
      u"<a>]]&gt; ] ]] ]>]</a>",
      u"<a><![CDATA[& < ]] --]]><!-- & < ]]> - --><?p & < ]]> -- ?></a>",
      u"<a><!----></a>",
      u"<?xml version=\"1.0\"?><a\tb=\"1\"\r\nc=\"2\"><b b=\"1\"/><c b=\"1\"/></a>",
      u"<a b=\"1\" B=\"2\"/>",
      // References in the last few bytes of the text.
      u"<a b=\"&lt;\"/>",
      u"<a>&gt;</a>",
      manyAttributes(20, -1),
  };
  XmlDocument document;
  for (const std::u16string& text : texts) {
    EXPECT_NO_THROW(document.load(text)) << utf16ToUtf8(text);
  }
}

TEST(XmlStrict, ChecksTheTextAsItIsBeforeParsing) {
  // The envelope's "&amp;#0;" is a text "&#0;", which is no reference: it
  // is the command document that must not hold it.
  EXPECT_NO_THROW(checkStrictXml("<s>&amp;#0;</s>"));
  EXPECT_THROW(checkStrictXml("<s>&#0;</s>"), XmlError);
}

}  // namespace
}  // namespace ztk
