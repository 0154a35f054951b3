// The whole FlashCall entry on the simulated desktop: the input is a series
// of movie requests, fed once as UTF-8 and once as raw UTF-16 code units
// (so that lone surrogates reach the parser and the save store). Whatever
// the requests say, nothing may be written, deleted or created outside the
// save folder, and only a web page may be opened when the window closes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "entry/sim/session.h"
#include "platform/sim/sim_window.h"
#include "platform/text.h"

namespace {

using ztk::sim::SessionSetup;
using ztk::sim::SimSession;

constexpr std::string_view kSaveFolder = "C:/Users/player/AppData/Roaming/QRB/Quillmoor2";
// Splits the input into requests, so that sequences (a folder, then a file
// in it; fullscreen twice) are reachable. A control character, which no
// well-formed request holds anyway.
constexpr char kSeparator = '\x1e';
constexpr std::size_t kMaxRequests = 8;

[[noreturn]] void fail(const std::string& why, const std::string& transcript) {
  std::cerr << "fuzz_flash_call: " << why << "\n--- transcript\n" << transcript;
  std::abort();
}

std::vector<std::string_view> requestsOf(std::string_view input) {
  std::vector<std::string_view> requests;
  while (requests.size() + 1 < kMaxRequests) {
    const std::size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) break;
    requests.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  requests.push_back(input);
  return requests;
}


bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && ztk::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Every effect on the file system names a path in the save folder: below it,
// or the folder itself (an empty name, refused by the file system).
void checkTranscript(const std::string& transcript, std::size_t from) {
  std::istringstream lines(transcript.substr(from));
  std::string line;
  while (std::getline(lines, line)) {
    for (std::string_view effect : {"file write \"", "file delete \"", "folder create \""}) {
      if (!line.starts_with(effect)) continue;
      const std::string_view path = std::string_view(line).substr(effect.size());
      const bool inside = path.starts_with(kSaveFolder) && path.size() > kSaveFolder.size() &&
                          (path[kSaveFolder.size()] == '/' || path[kSaveFolder.size()] == '"');
      if (!inside) fail("outside the save folder: " + line, transcript);
    }
    if (line.starts_with("open \"")) {
      const std::string_view address = std::string_view(line).substr(6);
      if (!startsWithIgnoringCase(address, "http://") && !startsWithIgnoringCase(address, "https://")) {
        fail("opened what is no web page: " + line, transcript);
      }
    }
  }
}

void run(const std::vector<std::string_view>& requests, bool utf16) {
  std::ostringstream out;
  SimSession session(out);
  std::size_t afterStart = 0;
  std::size_t step = 0;
  // Each request, with time for the timers it may start (the full-screen
  // switch and its check, setWidth), then the close handshake so that a
  // survey page set by the requests is opened.
  const std::size_t steps = requests.size() + 2;
  session.start(SessionSetup{}, [&]() {
    if (step == 0) afterStart = out.str().size();
    if (step >= steps) return false;
    const std::size_t i = step++;
    if (i < requests.size()) {
      ztk::sim::SimWindow* window = session.world().mainWindow();
      if (window && window->flash().alive()) {
        window->flashEvents().onFlashCall(utf16 ? ztk::fuzz::asUtf16Units(requests[i])
                                                : ztk::utf8ToUtf16(requests[i]));
      }
      session.wait(1100);
    } else if (i == requests.size()) {
      session.close();
    } else {
      session.call("command", "<exit/>");
    }
    return true;
  });
  checkTranscript(out.str(), afterStart);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> requests = requestsOf(input);
  run(requests, false);
  run(requests, true);
  return 0;
}
