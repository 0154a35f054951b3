/*
 * Exercises the text codec in four ways: encoding UTF-16 to Windows-1252 or UTF-8 bytes, decoding
 * bytes by their byte order mark or else by the ANSI code page, splitting text at any line end,
 * and rewriting it with a CRLF after each line. Characters that cannot be encoded become '?' in
 * Windows-1252 and U+FFFD in UTF-8.
 */
#include "storage/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ztk {
namespace {

TEST(TextCodec, Windows1252EncodesWhatItCanAndQuestionMarksTheRest) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {u"plain <data/>", "plain <data/>"},
      {u"caf\u00e9 \u00ff\u00a0", "caf\xe9 \xff\xa0"},
      {u"\u20ac \u0178 \u2122", "\x80 \x9f \x99"},
      {u"\u0081\u008d\u008f\u0090\u009d", "\x81\x8d\x8f\x90\x9d"},
      // No best fit: A with macron does not become A.
      {u"\u0100 \u4e2d \u0080", "? ? ?"},
      // One character outside the BMP is one '?', and so is a lone surrogate.
      {u"\U0001F600|\xD800|\xDC00", "?|?|?"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(encodeAnsi(cases[i].text, AnsiEncoding::Windows1252), cases[i].bytes) << "case " << i;
  }
}

TEST(TextCodec, Windows1252DecodesEveryByteSoThatItEncodesBack) {
  // Every single byte decodes to exactly one code unit, and encoding that unit gives the byte
  // back.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::u16string decoded = decodeAnsi(byte, AnsiEncoding::Windows1252);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(encodeAnsi(decoded, AnsiEncoding::Windows1252), byte) << "byte " << b;
  }
  EXPECT_EQ(decodeAnsi("\x80\x8a\x9c\xe9", AnsiEncoding::Windows1252), u"\u20ac\u0160\u0153\u00e9");
}

TEST(TextCodec, Utf8CodePageWritesLoneSurrogatesAsReplacement) {
  EXPECT_EQ(encodeAnsi(u"caf\u00e9 \U0001F600", AnsiEncoding::Utf8), "caf\xc3\xa9 \xf0\x9f\x98\x80");
  EXPECT_EQ(encodeAnsi(u"a\xD800", AnsiEncoding::Utf8), "a\xef\xbf\xbd");
}

TEST(TextCodec, DecodesByByteOrderMarkElseByAnsiCodePage) {
  struct Case {
    std::string bytes;
    AnsiEncoding ansi;
    std::u16string text;
  };
  using enum AnsiEncoding;
  const std::vector<Case> cases = {
      {"\xef\xbb\xbf" "caf\xc3\xa9", Windows1252, u"caf\u00e9"},
      {std::string("\xff\xfe" "a\0\xe9\0\xac\x20", 8), Windows1252, u"a\u00e9\u20ac"},
      {std::string("\xfe\xff\0a\0\xe9\x20\xac", 8), Windows1252, u"a\u00e9\u20ac"},
      {"caf\xe9\x80", Windows1252, u"caf\u00e9\u20ac"},
      {"caf\xc3\xa9", Utf8, u"caf\u00e9"},
      {"\xef\xbb\xbf", Windows1252, u""},
      {"", Utf8, u""},
      // A UTF-16 file cut in the middle of a character.
      {"\xff\xfe" "a", Windows1252, u"\ufffd"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(decodeText(cases[i].bytes, cases[i].ansi), cases[i].text) << "case " << i;
  }
}

TEST(TextCodec, SplitsLinesAtEveryKindOfLineEnd) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string_view> lines;
    std::u16string crLf;
  };
  // A final line end adds no empty line, but "\r\r\n" is a CR followed by a CRLF, giving one empty
  // line between. "\n\r" is two line ends, not one. crLfLines writes CRLF after every line, the
  // last one included.
  const std::vector<Case> cases = {
      {u"", {}, u""},
      {u"one", {u"one"}, u"one\r\n"},
      {u"one\r\n", {u"one"}, u"one\r\n"},
      {u"a\nb\nc", {u"a", u"b", u"c"}, u"a\r\nb\r\nc\r\n"},
      {u"a\rb\r\nc\nd", {u"a", u"b", u"c", u"d"}, u"a\r\nb\r\nc\r\nd\r\n"},
      {u"a\n\nb", {u"a", u"", u"b"}, u"a\r\n\r\nb\r\n"},
      {u"a\r\r\nb", {u"a", u"", u"b"}, u"a\r\n\r\nb\r\n"},
      {u"a\n\r", {u"a", u""}, u"a\r\n\r\n"},
      {u"\n", {u""}, u"\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitLines(c.text), c.lines);
    EXPECT_EQ(crLfLines(c.text), c.crLf);
  }
}

}  // namespace
}  // namespace ztk
