#include "settings/config_file.h"

#include "platform/text.h"

namespace ztk {

std::vector<std::string> parseConfigLines(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // Decoding and encoding again leaves only valid UTF-8 behind.
  const std::string text = utf32ToUtf8(utf8ToUtf32(bytes));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text, start, i - start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end still counts; a final line end adds none.
  if (start < text.size()) lines.emplace_back(text, start);
  return lines;
}

std::optional<std::vector<std::string>> loadConfigFile(FileSystem& files, const std::string& path) {
  if (!files.fileExists(path)) return std::nullopt;
  const std::optional<std::string> bytes = files.readFile(path);
  if (!bytes) return std::nullopt;
  return parseConfigLines(*bytes);
}

std::string configValue(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (equalsIgnoringAsciiCase(std::string_view(line).substr(0, eq), key)) return line.substr(eq + 1);
  }
  return {};
}

}  // namespace ztk
