// What the desktop backend's own code costs a call, without WebKit: beside
// the half millisecond a round trip through the web process takes
// (bench/desktop/run), these are a few microseconds, and are watched for a
// change of scale.
//
//   shell -> movie: the shell's invoke message read into a name and JSON
//     arguments for the page, and the page's answer turned back into the
//     shell's text;
//   movie -> shell: the page's request routed, its token read, and its
//     text turned into the shell's.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/desktop/invoke_message.h"
#include "platform/desktop/scheme_routes.h"
#include "platform/text.h"

namespace {

void ShellToMovie(benchmark::State& state) {
  const std::u16string request =
      u"<invoke name=\"externalPause\" returntype=\"xml\"><arguments><string>\"pause\"</string>"
      u"</arguments></invoke>";
  const std::string answer = "<string>pause</string>";
  for (auto _ : state) {
    auto invoke = ztk::desktop::parseInvoke(ztk::utf16ToUtf8(request));
    benchmark::DoNotOptimize(invoke);
    auto text = ztk::utf8ToUtf16(answer);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(ShellToMovie);

void MovieToShell(benchmark::State& state) {
  const std::string uri = "ztk://app/bridge/call?token=0b6e4f0c-3a41-4a62-9d5e-7f1c2b8a9e10";
  const std::string request =
      "<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data fileName=&quot;"
      "options&quot;&gt;&lt;/data&gt;</string></arguments></invoke>";
  for (auto _ : state) {
    auto target = ztk::desktop::routeSchemeUri(uri);
    benchmark::DoNotOptimize(target);
    auto token = ztk::desktop::tokenOf(uri);
    benchmark::DoNotOptimize(token);
    auto text = ztk::utf8ToUtf16(request);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(MovieToShell);

}  // namespace

BENCHMARK_MAIN();
