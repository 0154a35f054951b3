// Invoke-message reading for the player's callFunction.
#include "platform/desktop/invoke_message.h"

#include <cstdint>
#include <cstdio>

#include "platform/text.h"

namespace ztk::desktop {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  std::string key = " " + std::string(name) + "=\"";
  auto at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  auto start = at + key.size();
  auto end = tag.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return decodeCharacterReferences(tag.substr(start, end - start));
}

// One value of a list written by the Flash control, appended as JSON; the
// text is consumed. False when it is not one we know.
bool readValue(std::string_view& text, std::string& json) {
  for (auto [tag, literal] : {std::pair<std::string_view, std::string_view>{"<true/>", "true"},
                              {"<false/>", "false"},
                              {"<null/>", "null"},
                              {"<undefined/>", "null"}}) {
    if (startsWith(text, tag)) {
      json += literal;
      text.remove_prefix(tag.size());
      return true;
    }
  }
  for (std::string_view type : {"string", "number"}) {
    std::string open = "<" + std::string(type) + ">";
    std::string close = "</" + std::string(type) + ">";
    if (!startsWith(text, open)) continue;
    auto end = text.find(close);
    if (end == std::string_view::npos) return false;
    auto inner = decodeCharacterReferences(text.substr(open.size(), end - open.size()));
    if (type == "string") {
      json += jsonString(inner);
    } else {
      char* stop = nullptr;
      double number = std::strtod(inner.c_str(), &stop);
      if (inner.empty() || *stop != '\0') return false;
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", number);
      json += buffer;
    }
    text.remove_prefix(end + close.size());
    return true;
  }
  return false;
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
  out += utf32ToUtf8(std::u32string(1, static_cast<char32_t>(codePoint)));
}

}  // namespace

std::string decodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    auto semicolon = text.find(';', i);
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
      out += text[i++];
      continue;
    }
    std::string_view entity = text.substr(i + 1, semicolon - i - 1);
    bool known = true;
    if (entity == "amp") out += '&';
    else if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      bool hex = entity[1] == 'x' || entity[1] == 'X';
      std::string digits(entity.substr(hex ? 2 : 1));
      char* stop = nullptr;
      unsigned long value = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      known = !digits.empty() && *stop == '\0' && value <= 0x10FFFF;
      if (known) appendUtf8(out, static_cast<std::uint32_t>(value));
    } else {
      known = false;
    }
    if (known) {
      i = semicolon + 1;
    } else {
      out += text[i++];
    }
  }
  return out;
}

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
  if (!startsWith(message, "<invoke ")) return std::nullopt;
  auto tagEnd = message.find('>');
  if (tagEnd == std::string_view::npos) return std::nullopt;
  auto name = attribute(message.substr(0, tagEnd), "name");
  if (!name || name->empty()) return std::nullopt;

  InvokeCall call{*name, "[]"};
  auto open = message.find("<arguments>", tagEnd);
  if (open == std::string_view::npos) return call;
  auto close = message.rfind("</arguments>");
  if (close == std::string_view::npos || close < open) return std::nullopt;
  std::string_view inner = message.substr(open + 11, close - open - 11);

  // The shell's own messages: one string argument, taken whole.
  if (startsWith(inner, "<string>") && inner.size() >= 17 &&
      inner.substr(inner.size() - 9) == "</string>") {
    call.argumentsJson =
        "[" + jsonString(decodeCharacterReferences(inner.substr(8, inner.size() - 17))) + "]";
    return call;
  }
  std::string json = "[";
  std::string rest = trimmed(inner);
  std::string_view cursor = rest;
  while (!cursor.empty()) {
    if (json.size() > 1) json += ',';
    if (!readValue(cursor, json)) return std::nullopt;
  }
  call.argumentsJson = json + "]";
  return call;
}

}  // namespace ztk::desktop
