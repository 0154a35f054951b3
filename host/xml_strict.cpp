#include "host/xml_strict.h"

#include <algorithm>
#include <vector>

#include "host/xml_dom.h"

namespace ztk {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first of three bytes from `from` on. std::string_view::find_first_of
// asks memchr once per byte of the text, which made this check cost more
// than the parse it guards.
std::size_t findAny(std::string_view s, std::size_t from, char a, char b, char c) {
  for (std::size_t i = from; i < s.size(); ++i) {
    const char x = s[i];
    if (x == a || x == b || x == c) return i;
  }
  return std::string_view::npos;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  void run() {
    // Not characters anywhere, not even in comments. The text comes from
    // our own encoder, so these bytes can stand for nothing else.
    if (s_.find("\xEF\xBF\xBE") != std::string_view::npos || s_.find("\xEF\xBF\xBF") != std::string_view::npos) {
      throw XmlError("U+FFFE or U+FFFF in XML text");
    }
    while (true) {
      i_ = findAny(s_, i_, '&', '<', ']');
      if (i_ == std::string_view::npos) return;
      switch (s_[i_]) {
        case '&': reference(); break;
        case ']':
          if (at("]]>")) throw XmlError("']]>' in character data");
          ++i_;
          break;
        default: markup(); break;
      }
    }
  }

 private:
  bool at(std::string_view what) const { return s_.substr(i_).starts_with(what); }

  // Skips past `end`, which must come.
  void skipPast(std::string_view end) {
    const std::size_t found = s_.find(end, i_);
    if (found == std::string_view::npos) throw XmlError("unterminated markup");
    i_ = found + end.size();
  }

  void markup() {
    if (at("<!--")) {
      i_ += 4;
      // The first "--" must be the end of the comment.
      skipPast("--");
      if (i_ >= s_.size() || s_[i_] != '>') throw XmlError("'--' inside a comment");
      ++i_;
    } else if (at("<![CDATA[")) {
      i_ += 9;
      skipPast("]]>");
    } else if (at("<?")) {
      i_ += 2;
      skipPast("?>");
    } else if (at("<!")) {
      throw XmlError("markup declarations are not accepted");
    } else if (at("</")) {
      skipPast(">");
    } else {
      ++i_;
      startTag();
    }
  }

  // From after '<' to after the tag's '>'.
  void startTag() {
    const std::size_t nameStart = i_;
    while (i_ < s_.size() && !isBlank(s_[i_]) && s_[i_] != '/' && s_[i_] != '>') ++i_;
    if (i_ == nameStart) throw XmlError("a tag without a name");
    std::vector<std::string_view> names;
    while (true) {
      skipBlanks();
      if (i_ >= s_.size()) throw XmlError("unterminated tag");
      if (s_[i_] == '>') {
        ++i_;
        break;
      }
      if (at("/>")) {
        i_ += 2;
        break;
      }
      const std::size_t attributeStart = i_;
      while (i_ < s_.size() && !isBlank(s_[i_]) && s_[i_] != '=' && s_[i_] != '>' && s_[i_] != '/') ++i_;
      if (i_ == attributeStart) throw XmlError("an attribute without a name");
      names.push_back(s_.substr(attributeStart, i_ - attributeStart));
      skipBlanks();
      if (i_ >= s_.size() || s_[i_] != '=') throw XmlError("an attribute without a value");
      ++i_;
      skipBlanks();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) throw XmlError("an unquoted attribute value");
      attributeValue(s_[i_++]);
    }
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
      throw XmlError("an attribute given twice");
    }
  }

  // From after the opening quote to after the closing one.
  void attributeValue(char quote) {
    while (true) {
      i_ = findAny(s_, i_, quote, '<', '&');
      if (i_ == std::string_view::npos) throw XmlError("unterminated attribute value");
      if (s_[i_] == quote) {
        ++i_;
        return;
      }
      if (s_[i_] == '<') throw XmlError("'<' in an attribute value");
      reference();
    }
  }

  // From '&' to after the reference's ';'.
  void reference() {
    ++i_;
    if (i_ < s_.size() && s_[i_] == '#') {
      ++i_;
      // Only a lower-case x introduces hexadecimal digits.
      const bool hex = i_ < s_.size() && s_[i_] == 'x';
      if (hex) ++i_;
      const std::size_t digitsStart = i_;
      char32_t value = 0;
      for (; i_ < s_.size() && digitValue(s_[i_], hex) >= 0; ++i_) {
        // Leading zeros are allowed, so only the value is bounded.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digitValue(s_[i_], hex)),
                                   0x110000);
      }
      if (i_ == digitsStart || i_ >= s_.size() || s_[i_] != ';') throw XmlError("malformed character reference");
      if (!isXmlCharacter(value)) throw XmlError("a character reference to no XML character");
      ++i_;
      return;
    }
    const std::size_t nameStart = i_;
    while (i_ < s_.size() && ((s_[i_] >= 'a' && s_[i_] <= 'z') || (s_[i_] >= 'A' && s_[i_] <= 'Z'))) ++i_;
    const std::string_view name = s_.substr(nameStart, i_ - nameStart);
    if (i_ >= s_.size() || s_[i_] != ';') throw XmlError("'&' that starts no reference");
    if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos") {
      throw XmlError("a reference to an undeclared entity");
    }
    ++i_;
  }

  void skipBlanks() {
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

void checkStrictXml(std::string_view utf8) { Scanner(utf8).run(); }

}  // namespace ztk
