// Invoke-message reading for the player's callFunction.
#include "platform/desktop/invoke_message.h"

#include <cstdio>

#include "platform/text.h"

namespace ztk::desktop {

// Only quote, backslash and control bytes are escaped; every other byte, UTF-8 sequences included,
// is copied as it is.
std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::optional<InvokeCall> parseInvoke(std::string_view message) {
  constexpr std::string_view kHead = "<invoke name=\"";
  constexpr std::string_view kOpen = "\"><arguments><string>";
  constexpr std::string_view kClose = "</string></arguments></invoke>";
  // Only the fixed prefix and suffix are cut off, so the argument may itself hold </string> or
  // other markup.
  if (!message.starts_with(kHead) || !message.ends_with(kClose)) return std::nullopt;
  // The first kOpen after the head ends the name; a name holding a quote is rejected below.
  const std::size_t nameEnd = message.find(kOpen, kHead.size());
  if (nameEnd == std::string_view::npos) return std::nullopt;
  const std::string_view name = message.substr(kHead.size(), nameEnd - kHead.size());
  const std::size_t argumentStart = nameEnd + kOpen.size();
  // The argumentStart test keeps the length computed below from wrapping round.
  if (name.empty() || name.find('"') != std::string_view::npos ||
      argumentStart > message.size() - kClose.size()) {
    return std::nullopt;
  }
  const std::string_view argument =
      message.substr(argumentStart, message.size() - kClose.size() - argumentStart);
  // The argument becomes a one-element JSON array of its decoded text.
  return InvokeCall{decodeCharacterReferences(name),
                    "[" + jsonString(decodeCharacterReferences(argument)) + "]"};
}

}  // namespace ztk::desktop
