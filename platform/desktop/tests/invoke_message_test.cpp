/*
 * parseInvoke accepts one form of invoke element: a name attribute and a single string argument.
 * It turns that argument into a JSON array of one string, decoding character references and
 * keeping nested markup as text; anything else gives no result. jsonString does the JSON escaping
 * of a string on its own.
 */
#include "platform/desktop/invoke_message.h"

#include <gtest/gtest.h>

namespace ztk::desktop {
namespace {

TEST(InvokeMessage, TheShellsArgumentIsTakenWholeWithItsMarkup) {
  auto call = parseInvoke(
      "<invoke name=\"setOptions\"><arguments><string><data a=\"1\"></data>\r\n</string></arguments></invoke>");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->name, "setOptions");
  // The inner markup and the CR LF come back as plain text, escaped for JSON rather than parsed.
  EXPECT_EQ(call->argumentsJson, "[\"<data a=\\\"1\\\"></data>\\r\\n\"]");
}

TEST(InvokeMessage, QuotesInTheArgumentSurvive) {
  auto call = parseInvoke(
      "<invoke name=\"externalExit\"><arguments><string>\"exit\"</string></arguments></invoke>");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->argumentsJson, "[\"\\\"exit\\\"\"]");
}

TEST(InvokeMessage, CharacterReferencesAreDecoded) {
  auto call = parseInvoke(
      "<invoke name=\"f\"><arguments><string>&lt;a&gt; &amp;amp; &#65;&#x42; &apos; &bogus;</string></arguments></invoke>");
  ASSERT_TRUE(call);
  // Each reference is decoded once, so &amp;amp; leaves &amp;. &#65; and &#x42; give A and B, and
  // the unknown &bogus; stays as written.
  EXPECT_EQ(call->argumentsJson, "[\"<a> &amp; AB ' &bogus;\"]");
}

TEST(InvokeMessage, NonAsciiStaysUtf8) {
  auto call = parseInvoke(
      "<invoke name=\"f\"><arguments><string>caf\xc3\xa9 &#x20AC;</string></arguments></invoke>");
  ASSERT_TRUE(call);
  // &#x20AC; is written out as its three UTF-8 bytes, and bytes already above ASCII pass through
  // unchanged.
  EXPECT_EQ(call->argumentsJson, "[\"caf\xc3\xa9 \xe2\x82\xac\"]");
}

TEST(InvokeMessage, OnlyTheOneFormTheShellSends) {
  // These are refused: empty text, another root element, a missing or empty name, no arguments, a
  // number argument, and a missing closing tag at either level.
  const char* others[] = {
      "",
      "<call name=\"f\"><arguments><string>x</string></arguments></invoke>",
      "<invoke><arguments><string>x</string></arguments></invoke>",
      "<invoke name=\"\"><arguments><string>x</string></arguments></invoke>",
      "<invoke name=\"f\"/>",
      "<invoke name=\"f\"><arguments></arguments></invoke>",
      "<invoke name=\"f\" returntype=\"xml\"><arguments><number>2.5</number></arguments></invoke>",
      "<invoke name=\"f\"><arguments><string>x</string></arguments>",
      "<invoke name=\"f\"><arguments><string></arguments></invoke>",
  };
  for (const char* message : others) EXPECT_FALSE(parseInvoke(message)) << message;
}

TEST(InvokeMessage, JsonEscapesControlCharacters) {
  EXPECT_EQ(jsonString(std::string("a\x01\tb\\", 5)), "\"a\\u0001\\tb\\\\\"");
}

}  // namespace
}  // namespace ztk::desktop
