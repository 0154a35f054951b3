// Reading a movie request, on any text: the input is fed once as UTF-8 (so
// that the seeds are readable requests) and once as raw UTF-16 code units
// (so that NULs and lone surrogates reach the parser). A request may be
// refused with XmlError; any other exception, a crash or a broken promise
// of the result stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_input.h"
#include "host/movie_request.h"
#include "host/request_xml.h"
#include "platform/text.h"

namespace {

constexpr std::u16string_view kDataPrefix =
    u"<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data";

[[noreturn]] void fail(const char* why, std::u16string_view request) {
  std::cerr << "fuzz_movie_request: " << why << "\n--- request\n" << ztk::utf16ToUtf8(request) << "\n";
  std::abort();
}


void checkDataPath(const ztk::MovieCommand& command, std::u16string_view request) {
  if (!request.starts_with(kDataPrefix)) fail("data path without the prefix", request);
  if (command.name != u"data") fail("data path not named data", request);
  if (command.fileName || command.param || command.level) fail("data path with attributes", request);
  // Cut by position: what stands between the envelope's head and tail.
  const std::u16string_view rest = request.substr(kDataPrefix.size() - 8);
  const std::u16string_view expected = rest.size() < 30 ? u"" : rest.substr(0, rest.size() - 30);
  if (command.dataText != expected) fail("data text not cut by position", request);
  if (const auto name = ztk::dataFileName(command.dataText)) {
    if (name->find(u'&') != std::u16string::npos) fail("file name runs past '&'", request);
    if (command.dataText.find(*name) == std::u16string::npos) fail("file name not in the text", request);
  }
}

void read(std::u16string_view request) {
  const std::string utf8 = ztk::utf16ToUtf8(request);
  if (ztk::decodeCharacterReferences(utf8).size() > utf8.size()) fail("decoding grew", request);
  ztk::MovieCommand command;
  try {
    command = ztk::parseMovieRequest(request);
  } catch (const ztk::XmlError&) {
    if (request.starts_with(kDataPrefix)) fail("data path refused", request);
    return;
  }
  if (command.fastPath) {
    checkDataPath(command, request);
  } else if (!command.dataText.empty()) {
    fail("data text off the data path", request);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  read(ztk::utf8ToUtf16(input));
  read(ztk::fuzz::asUtf16Units(input));
  return 0;
}
