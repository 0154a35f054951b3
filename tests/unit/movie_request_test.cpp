/*
 * Tests parseMovieRequest along its two paths. A request that begins with exactly kDataPrefix
 * takes the data path: fastPath is set, the name is data, and dataText is cut out of the request
 * by position without parsing, leaving fileName unset so that dataFileName must find it in the
 * text. Any other request is read as XML: the envelope is parsed, its first string argument is
 * parsed again as the command element, whose name and fileName, param and level attributes are
 * returned, and anything unreadable throws XmlError. Further tests check the text-node round trip
 * behind that double decoding, and very deep or very long requests.
 */
#include "host/movie_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/request_xml.h"
#include "platform/text.h"

namespace ztk {
namespace {

using Text = std::optional<std::u16string>;

// A call as the Flash control writes it: one string argument, escaped.
std::u16string call(std::u16string_view function, std::u16string_view argument) {
  std::u16string request = u"<invoke name=\"";
  request += function;
  // With function command, the request begins with kDataPrefix exactly when the argument begins
  // with &lt;data.
  request += u"\" returntype=\"xml\"><arguments><string>";
  request += argument;
  request += u"</string></arguments></invoke>";
  return request;
}

// Reserves once, since later tests repeat a part hundreds of thousands of times.
std::u16string repeat(std::u16string_view part, std::size_t times) {
  std::u16string text;
  text.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

// The data path needs this exact head: double quotes, this function name, this returntype, and no
// leading text.
const std::u16string kDataPrefix =
    u"<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data";

TEST(MovieRequestDataPath, CutsTheDataTextOutByPosition) {
  struct Case {
    const char* what;
    std::u16string request;
    std::u16string dataText;
  };
  const std::vector<Case> cases = {
      {"players file",
       call(u"command", u"&lt;data fileName=&quot;players&quot;/&gt;"),
       u"&lt;data fileName=&quot;players&quot;/&gt;"},
      {"tail dropped whatever it is", kDataPrefix + u"/&gt;" + repeat(u"x", 30), u"&lt;data/&gt;"},
      {"not parsed, so broken markup passes", kDataPrefix + u" <<&&" + repeat(u"-", 30),
       u"&lt;data <<&&"},
      {"NUL and lone surrogates kept as they are",
       kDataPrefix + std::u16string(u"\0\xDC00\xD800", 3) + repeat(u"-", 30),
       u"&lt;data" + std::u16string(u"\0\xDC00\xD800", 3)},
      {"prefix alone", kDataPrefix, u""},
      {"too short for the closing tags", kDataPrefix + repeat(u"x", 21), u""},
      {"exactly the closing tags after the head", kDataPrefix + repeat(u"x", 22), u""},
      {"one character more", kDataPrefix + repeat(u"x", 23), u"&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // fileName stays unset here even when the text names a file; dataFileName reads it from
    // dataText.
    const MovieCommand command = parseMovieRequest(c.request);
    EXPECT_TRUE(command.fastPath);
    EXPECT_EQ(command.name, u"data");
    EXPECT_EQ(command.dataText, c.dataText);
    EXPECT_FALSE(command.fileName);
  }
}

TEST(MovieRequestDataPath, OnlyTheExactPrefixAtTheStartTakesIt) {
  const std::u16string argument = u"&lt;data fileName=&quot;players&quot;/&gt;";
  // Each misses the exact head in one way: a leading space, another function name, single quotes.
  const std::vector<std::u16string> requests = {
      u" " + call(u"command", argument),
      call(u"save", argument),
      u"<invoke name='command' returntype='xml'><arguments><string>" + argument +
          u"</string></arguments></invoke>",
  };
  for (const std::u16string& request : requests) {
    const MovieCommand command = parseMovieRequest(request);
    // Read as XML: a data element the dispatcher must not store under.
    EXPECT_FALSE(command.fastPath);
    EXPECT_EQ(command.name, u"data");
    EXPECT_EQ(command.dataText, u"");
    EXPECT_EQ(command.fileName, Text(u"players"));
  }
}

TEST(MovieRequestDataPath, EveryTruncationIsReadWithoutFault) {
  const std::u16string request = call(u"command", u"&lt;data fileName=&quot;players&quot;/&gt;");
  // Cut shorter than the prefix, the envelope is never closed and the XML path refuses it; from
  // the prefix on, the data path takes it even with no closing tags.
  for (std::size_t length = 0; length <= request.size(); ++length) {
    const std::u16string_view cut = std::u16string_view(request).substr(0, length);
    if (length < kDataPrefix.size()) {
      EXPECT_THROW(parseMovieRequest(cut), XmlError) << length;
    } else {
      EXPECT_TRUE(parseMovieRequest(cut).fastPath) << length;
    }
  }
}

TEST(MovieRequestDataPath, FileNameRunsFromTheMarkerToTheNextAmpersand) {
  struct Case {
    std::u16string dataText;
    Text name;
  };
  // The name runs from just after the escaped marker fileName=&quot; to the next '&', and only the
  // first marker counts; with no '&' after it the name is empty, and without the marker, matched
  // by case and in escaped form only, there is none.
  const std::vector<Case> cases = {
      {u"&lt;data fileName=&quot;players&quot;/&gt;", u"players"},
      {u"&lt;data fileName=&quot;profiles/anna&quot; v=&quot;2&quot;/&gt;", u"profiles/anna"},
      {u"&lt;data fileName=&quot;a\\b&quot;/&gt;", u"a\\b"},
      {u"&lt;data fileName=&quot;&quot;/&gt;", u""},
      {u"&lt;data fileName=&quot;a&quot; fileName=&quot;b&quot;/&gt;", u"a"},
      // No '&' after the marker: no name, even with text there.
      {u"&lt;data fileName=&quot;players", u""},
      {u"fileName=&quot;", u""},
      // Refused: without the escaped marker no file is named.
      {u"&lt;data name=&quot;players&quot;/&gt;", std::nullopt},
      {u"<data fileName=\"players\"/>", std::nullopt},
      {u"&lt;data filename=&quot;players&quot;/&gt;", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dataFileName(c.dataText), c.name) << utf16ToUtf8(c.dataText);
  }
}

TEST(MovieRequestXmlPath, ReadsTheCommandElement) {
  struct Case {
    const char* what;
    std::u16string request;
    std::u16string name;
    Text fileName;
    Text param;
    Text level;
  };
  // The function name plays no part here: the command is the single element the first string
  // argument holds, escaped or written as markup.
  const std::vector<Case> cases = {
      {"any function name carries a command",
       call(u"talk", u"&lt;speech param=&quot;Hello there&quot;/&gt;"), u"speech", {},
       u"Hello there", {}},
      {"no attributes", call(u"command", u"&lt;exit/&gt;"), u"exit", {}, {}, {}},
      {"file name with a folder", call(u"command", u"&lt;delete fileName=&quot;saves/slot1&quot;/&gt;"),
       u"delete", u"saves/slot1", {}, {}},
      {"all three attributes",
       call(u"command", u"&lt;x level=&quot;3&quot; param=&quot;p&quot; fileName=&quot;f&quot;/&gt;"),
       u"x", u"f", u"p", u"3"},
      {"empty attribute is not a missing one", call(u"command", u"&lt;fullscreen param=&quot;&quot;/&gt;"),
       u"fullscreen", {}, u"", {}},
      {"case kept as written", call(u"command", u"&lt;Exit/&gt;"), u"Exit", {}, {}, {}},
      {"apostrophe escaped", call(u"command", u"&lt;speech param=&quot;it&apos;s&quot;/&gt;"),
       u"speech", {}, u"it's", {}},
      {"ampersand in an address",
       call(u"command", u"&lt;setSurveyURL param=&quot;http://q.example/s?a=1&amp;amp;b=2&quot;/&gt;"),
       u"setSurveyURL", {}, u"http://q.example/s?a=1&b=2", {}},
      // The argument is decoded once by the parser and once more as the
      // command element's attribute, never a third time.
      {"no decoding beyond the two parses",
       call(u"command", u"&lt;speech param=&quot;a &amp;amp;lt; b &amp;amp;#65;&quot;/&gt;"),
       u"speech", {}, u"a &lt; b &#65;", {}},
      {"numeric references",
       call(u"command", u"&#60;speech param=&#x22;caf&#233; &#x1F600;&quot;/&#62;"), u"speech", {},
       u"caf\u00e9 \U0001F600", {}},
      {"unescaped element argument is read as its markup",
       u"<invoke name=\"command\"><arguments><string><speech param=\"hi\"/></string></arguments>"
       u"</invoke>",
       u"speech", {}, u"hi", {}},
      {"further arguments ignored",
       u"<invoke name=\"command\"><arguments><string>&lt;exit/&gt;</string><string>x</string>"
       u"</arguments></invoke>",
       u"exit", {}, {}, {}},
      {"tab and line feed are characters, in an attribute read as spaces",
       call(u"command", u"&lt;speech param=&quot;one&#9;two&#10;three&quot;/&gt;"), u"speech", {},
       u"one two three", {}},
      {"lone surrogate becomes U+FFFD",
       call(u"command", u"&lt;speech param=&quot;a\xD800" u"b&quot;/&gt;"), u"speech", {},
       u"a\uFFFDb", {}},
      // The DOM's first child, not its root element: no command matches.
      {"declaration before the element",
       call(u"command", u"&lt;?xml version=&quot;1.0&quot;?&gt;&lt;exit/&gt;"), u"xml", {}, {}, {}},
  };
  // Every case goes through XML, so dataText stays empty; an absent attribute is an empty
  // optional, one written as "" an empty string.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MovieCommand command = parseMovieRequest(c.request);
    EXPECT_FALSE(command.fastPath);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.fileName, c.fileName);
    EXPECT_EQ(command.param, c.param);
    EXPECT_EQ(command.level, c.level);
    EXPECT_EQ(command.dataText, u"");
  }
}

TEST(MovieRequestXmlPath, RefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    std::u16string request;
  };
  // Refused at either level: the envelope, its argument list and string, and the command, which
  // must be exactly one well-formed element with nothing after it and no DOCTYPE.
  const std::vector<Case> cases = {
      {"empty request", u""},
      {"envelope not closed",
       u"<invoke name=\"command\"><arguments><string>&lt;exit/&gt;</string></arguments>"},
      {"envelope with NUL", std::u16string(u"<invoke>\0</invoke>", 18)},
      {"command not well-formed", call(u"command", u"&lt;speech param=&quot;x/&gt;")},
      {"space before the name", call(u"command", u"&lt; exit/&gt;")},
      {"argument is not markup", call(u"command", u"hello")},
      {"two command elements", call(u"command", u"&lt;exit/&gt;&lt;exit/&gt;")},
      {"text after the command", call(u"command", u"&lt;exit/&gt;now")},
      {"DOCTYPE", call(u"command", u"&lt;!DOCTYPE exit&gt;&lt;exit/&gt;")},
      {"control character in the command", call(u"command", u"&lt;speech param=&quot;&#1;&quot;/&gt;")},
      {"empty argument list", u"<invoke name=\"command\" returntype=\"xml\"><arguments></arguments></invoke>"},
      {"argument list element empty", u"<invoke name=\"command\"><arguments/></invoke>"},
      {"no argument list", u"<invoke name=\"command\"/>"},
      {"empty string argument", call(u"command", u"")},
      // Steps down two levels whatever they are named, then needs a child.
      {"argument one level too high", u"<invoke><string>&lt;exit/&gt;</string></invoke>"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(parseMovieRequest(c.request), XmlError) << c.what;
  }
}

// Why writing a text argument back and decoding it gives the argument as
// the movie passed it: the two undo each other exactly, whatever it holds.
TEST(MovieRequestXmlPath, TextNodeWrittenBackAndDecodedIsItsOwnText) {
  const std::vector<std::string> escapedTexts = {
      "&lt;speech param=&quot;x&quot;/&gt;",
      "&amp;amp; &amp;lt; &amp;#65; &amp;#x42; &amp;quot; &amp;apos; &amp;nbsp;",
      "&amp;&amp;&amp; &lt;&lt;&gt;&gt; &#38;#38; &#x26;lt;",
      "caf&#233; \xC3\xA9\xF0\x9F\x98\x80 tab\there &amp;#0; &amp;#xD800;",
  };
  // One document loads each text in turn, wrapped in an element so that its first child is the
  // text node.
  XmlDocument document;
  for (const std::string& escaped : escapedTexts) {
    document.load("<a>" + escaped + "</a>");
    const XmlNode text = document.documentElement().firstChild();
    ASSERT_TRUE(text.isText());
    // xml() gives the node written back with its escapes, text() the decoded characters; decoding
    // the first must give the second, escaped references such as &amp;#0; included.
    EXPECT_EQ(decodeCharacterReferences(text.xml()), text.text()) << escaped;
  }
}

TEST(MovieRequestLimits, DeepNestingIsReadWithoutRecursion) {
  // 100000 levels, as the escaped argument and again as raw markup inside the string element; the
  // command's name is the outermost element.
  constexpr std::size_t kDepth = 100000;
  const std::u16string escaped =
      call(u"command", repeat(u"&lt;a&gt;", kDepth) + repeat(u"&lt;/a&gt;", kDepth));
  EXPECT_EQ(parseMovieRequest(escaped).name, u"a");

  // Written back as markup, then read again.
  const std::u16string markup = u"<invoke><arguments><string>" + repeat(u"<a>", kDepth) +
                                repeat(u"</a>", kDepth) + u"</string></arguments></invoke>";
  EXPECT_EQ(parseMovieRequest(markup).name, u"a");

  const std::u16string unclosed = u"<invoke><arguments><string>" + repeat(u"<a>", kDepth);
  // With no closing tags the same depth is refused rather than read.
  EXPECT_THROW(parseMovieRequest(unclosed), XmlError);
}

TEST(MovieRequestLimits, RequestsOfSeveralMegabytesAreRead) {
  // Each part is 26 UTF-16 units, so the param holds 5,200,000; &amp;amp; is decoded twice to a
  // single &.
  const std::u16string text = repeat(u"Lorem ipsum &amp;amp; \u00e9\U0001F600 ", 200000);
  const std::u16string expected = repeat(u"Lorem ipsum & \u00e9\U0001F600 ", 200000);
  const MovieCommand speech =
      parseMovieRequest(call(u"command", u"&lt;speech param=&quot;" + text + u"&quot;/&gt;"));
  EXPECT_EQ(speech.param, Text(expected));

  const std::u16string data = u"&lt;data fileName=&quot;players&quot;&gt;" + text + u"&lt;/data&gt;";
  // On the data path the same text is kept as written, with no decoding at all.
  EXPECT_EQ(parseMovieRequest(call(u"command", data)).dataText, data);
}

}  // namespace
}  // namespace ztk
