// Movie requests per second through parseMovieRequest, beside what pugixml
// alone needs for the same two texts (envelope and command element, UTF-8,
// copied into the document as load_buffer does). The XML path should stay
// within 1.3 times the bare parses; the save-data prefix path should be at
// least ten times faster than the XML path.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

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
  pugi::xml_document document;
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.load_buffer(envelope.data(), envelope.size()));
    benchmark::DoNotOptimize(document.load_buffer(element.data(), element.size()));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SpeechXmlPath(benchmark::State& state) {
  parseRequest(state, call(u"command", kSpeech), false);
}
void BM_SpeechBarePugixml(benchmark::State& state) {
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
void BM_PlayersBarePugixml(benchmark::State& state) {
  bareParses(state, call(u"save", playersCommand()), playersCommand());
}

BENCHMARK(BM_SpeechXmlPath);
BENCHMARK(BM_SpeechBarePugixml);
BENCHMARK(BM_PlayersPrefixPath);
BENCHMARK(BM_PlayersXmlPath);
BENCHMARK(BM_PlayersBarePugixml);

}  // namespace
}  // namespace ztk
