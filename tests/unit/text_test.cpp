/*
 * Checks that decodeCharacterReferences replaces references in one pass and leaves everything it
 * does not recognise exactly as written.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ztk {
namespace {

TEST(Text, DecodesEachCharacterReferenceOnceAndKeepsTheRestAsWritten) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  // A single pass means "&amp;lt;" becomes "&lt;", not "<". Decimal and lowercase-x hex references
  // decode, while "&#X" stays. References to 0, to surrogates, beyond 0x10FFFF or too long to
  // parse stay as written. Only the five predefined names in lowercase, each ending in ';',
  // decode, and invalid UTF-8 passes through unchanged.
  const std::vector<Case> cases = {
      {"&lt;a b=&quot;x&quot;/&gt; &amp; &apos;", "<a b=\"x\"/> & '"},
      {"&amp;lt; &amp;amp;", "&lt; &amp;"},
      {"&#65;&#x42;&#x6a;&#X43;", "ABj&#X43;"},
      {"&#233;&#x10FFFF;&#128512;", "\xC3\xA9\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80"},
      {"&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999999999999;",
       "&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999999999999;"},
      {"&#; &#x; &#12 &#1a; &#xg; &", "&#; &#x; &#12 &#1a; &#xg; &"},
      {"&nbsp; &AMP; &amp &lt", "&nbsp; &AMP; &amp &lt"},
      {"&&amp;&&lt;", "&&&<"},
      {"caf\xC3\xA9 \xFF as it is", "caf\xC3\xA9 \xFF as it is"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeCharacterReferences(c.text), c.decoded) << c.text;
  }
}

}  // namespace
}  // namespace ztk
