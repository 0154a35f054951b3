// Movie requests per second through parseMovieRequest, beside what expat
// alone needs to parse the same two texts (envelope and command element, in
// UTF-8) with no handlers. A request costs microseconds against a bridge
// round trip of about half a millisecond, so these figures are watched for
// a change of scale, not tuned; the save-data prefix path skips parsing and
// should stay well ahead of the XML path.
#include <benchmark/benchmark.h>

#include <expat.h>

#include <string>

#include "host/movie_request.h"
#include "platform/text.h"

namespace ztk {
namespace {

std::u16string escaped(std::u16string_view markup) {
  std::u16string text;
  for (char16_t c : markup) {
    switch (c) {
      case u'&': text += u"&amp;"; break;
      case u'<': text += u"&lt;"; break;
      case u'>': text += u"&gt;"; break;
      case u'"': text += u"&quot;"; break;
      case u'\'': text += u"&apos;"; break;
      default: text += c;
    }
  }
  return text;
}

std::u16string call(std::u16string_view function, std::u16string_view command) {
  return u"<invoke name=\"" + std::u16string(function) +
         u"\" returntype=\"xml\"><arguments><string>" + escaped(command) +
         u"</string></arguments></invoke>";
}

// A player list as the game saves it: the request the movie sends most.
std::u16string playersCommand() {
  std::u16string command = u"<data fileName=\"players\">";
  const char16_t* names[] = {u"Anna", u"Bj\u00f6rn", u"Chlo\u00e9", u"Dmitri", u"Emma",
                             u"Fatima", u"Grace", u"Hiro"};
  int level = 3;
  for (const char16_t* name : names) {
    command += u"<player name=\"";
    command += name;
    command += u"\" level=\"" + utf8ToUtf16(std::to_string(level)) +
               u"\" score=\"" + utf8ToUtf16(std::to_string(level * 1375)) +
               u"\" avatar=\"2\" music=\"0.8\" sound=\"1\" lastPlayed=\"2011-05-17\"/>";
    level += 4;
  }
  command += u"</data>";
  return command;
}

const std::u16string kSpeech = u"<speech param=\"Welcome back! Ready for level 12?\"/>";

void parseRequest(benchmark::State& state, const std::u16string& request, bool fastPath) {
  if (parseMovieRequest(request).fastPath != fastPath) {
    state.SkipWithError("request took the other path");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(parseMovieRequest(request));
  state.SetItemsProcessed(state.iterations());
}

void bareParses(benchmark::State& state, const std::u16string& request,
                const std::u16string& command) {
  const std::string envelope = utf16ToUtf8(request);
  const std::string element = utf16ToUtf8(command);
  const auto parse = [](const std::string& text) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(parser);
    return status;
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse(envelope));
    benchmark::DoNotOptimize(parse(element));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SpeechXmlPath(benchmark::State& state) {
  parseRequest(state, call(u"command", kSpeech), false);
}
void BM_SpeechBareExpat(benchmark::State& state) {
  bareParses(state, call(u"command", kSpeech), kSpeech);
}
void BM_PlayersPrefixPath(benchmark::State& state) {
  parseRequest(state, call(u"command", playersCommand()), true);
}
// The same player list sent through another function name, so that it is
// read as XML.
void BM_PlayersXmlPath(benchmark::State& state) {
  parseRequest(state, call(u"save", playersCommand()), false);
}
void BM_PlayersBareExpat(benchmark::State& state) {
  bareParses(state, call(u"save", playersCommand()), playersCommand());
}

BENCHMARK(BM_SpeechXmlPath);
BENCHMARK(BM_SpeechBareExpat);
BENCHMARK(BM_PlayersPrefixPath);
BENCHMARK(BM_PlayersXmlPath);
BENCHMARK(BM_PlayersBareExpat);

}  // namespace
}  // namespace ztk
