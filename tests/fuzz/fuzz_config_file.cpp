// CONFIG/application.ini as any bytes: the lines come out as valid UTF-8
// without line ends, exactly the text's lines, and every name of a line
// finds the value of the first line with that name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config_file.h"
#include "platform/text.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "fuzz_config_file: " << why << "\n";
  std::abort();
}

// The lines as a plain reading of the rules: the byte-order mark off, bad
// UTF-8 replaced, every CR LF, CR or LF a line end, and a final line end no
// start of an empty line.
std::vector<std::string> expectedLines(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::string text = ztk::utf32ToUtf8(ztk::utf8ToUtf32(bytes));
  std::string unified;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      unified += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      unified += text[i];
    }
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < unified.size()) {
    const std::size_t end = unified.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(unified.substr(start));
      break;
    }
    lines.push_back(unified.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool isValidUtf8(const std::string& text) { return ztk::utf32ToUtf8(ztk::utf8ToUtf32(text)) == text; }

void checkValue(const std::vector<std::string>& lines, std::string_view key) {
  const std::string value = ztk::configValue(lines, key);
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (!ztk::equalsIgnoringAsciiCase(std::string_view(line).substr(0, eq), key)) continue;
    if (value != line.substr(eq + 1)) fail("not the value of the first line named " + std::string(key));
    return;
  }
  if (!value.empty()) fail("a value for a name no line has: " + std::string(key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = ztk::parseConfigLines(bytes);
  if (lines != expectedLines(bytes)) fail("lines differ from the text's lines");
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) fail("a line holds a line end");
    if (!isValidUtf8(line)) fail("a line is not valid UTF-8");
  }
  for (std::string_view key : {"SaveDir", "sharedDir", "FlashWarning", "FlashLink", "title", ""}) {
    checkValue(lines, key);
  }
  // The names the file itself uses, in whatever case it spells them.
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) checkValue(lines, std::string_view(line).substr(0, eq));
  }
  return 0;
}
