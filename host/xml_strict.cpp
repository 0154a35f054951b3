#include "host/xml_strict.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/xml_dom.h"

namespace ztk {

namespace {

// What the tag scanner asks of a byte, one table lookup each.
enum ByteClass : std::uint8_t { kBlank = 1, kEndsTagName = 2, kEndsAttributeName = 4 };

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (const unsigned char c : {' ', '\t', '\r', '\n'}) classes[c] = kBlank | kEndsTagName | kEndsAttributeName;
  for (const unsigned char c : {'/', '>'}) classes[c] = kEndsTagName | kEndsAttributeName;
  classes['='] = kEndsAttributeName;
  return classes;
}();

bool is(char c, ByteClass what) { return (kByteClasses[static_cast<unsigned char>(c)] & what) != 0; }
bool isBlank(char c) { return is(c, kBlank); }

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

constexpr std::uint64_t eachByte(std::uint64_t lane) { return lane * 0x0101010101010101; }

// Non-zero exactly when a byte of `w` equals `c`; which bit is set is not
// relied on, so the byte order does not matter.
constexpr std::uint64_t hasByte(std::uint64_t w, char c) {
  const std::uint64_t v = w ^ eachByte(static_cast<unsigned char>(c));
  return (v - eachByte(0x01)) & ~v & eachByte(0x80);
}

// The first of three bytes from `from` on. Requests are mostly plain text
// between the bytes looked for, so it is skipped a machine word at a time;
// find_first_of, which asks memchr once per byte, made this check cost more
// than the parse it guards.
std::size_t findAny(std::string_view s, std::size_t from, char a, char b, char c) {
  std::size_t i = from;
  for (; s.size() - i >= 8; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, sizeof w);
    if ((hasByte(w, a) | hasByte(w, b) | hasByte(w, c)) != 0) break;
  }
  for (; i < s.size(); ++i) {
    const char x = s[i];
    if (x == a || x == b || x == c) return i;
  }
  return std::string_view::npos;
}

// The attribute names of one tag. A tag has a handful, kept without an
// allocation and compared pairwise; a tag with many is sorted instead.
class AttributeNames {
 public:
  void clear() {
    count_ = 0;
    more_.clear();
  }

  void add(std::string_view name) {
    if (count_ < few_.size()) {
      few_[count_++] = name;
      return;
    }
    if (more_.empty()) more_.assign(few_.begin(), few_.end());
    more_.push_back(name);
  }

  bool hasDuplicate() {
    if (more_.empty()) {
      for (std::size_t a = 0; a < count_; ++a) {
        for (std::size_t b = a + 1; b < count_; ++b) {
          if (few_[a] == few_[b]) return true;
        }
      }
      return false;
    }
    std::sort(more_.begin(), more_.end());
    return std::adjacent_find(more_.begin(), more_.end()) != more_.end();
  }

 private:
  std::array<std::string_view, 16> few_;
  std::size_t count_ = 0;
  std::vector<std::string_view> more_;
};

// A predefined entity's name and ';' as the first bytes of a word read
// from memory, in this machine's byte order.
struct Entity {
  std::uint64_t word;
  std::uint64_t mask;
  std::size_t length;
};

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

constexpr Entity entity(std::string_view text) {
  std::uint64_t word = 0;
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned shift = kLittleEndian ? 8 * k : 8 * (7 - k);
    word |= std::uint64_t{static_cast<unsigned char>(text[k])} << shift;
    mask |= std::uint64_t{0xFF} << shift;
  }
  return {word, mask, text.size()};
}

constexpr Entity kEntities[] = {entity("quot;"), entity("lt;"), entity("gt;"), entity("amp;"), entity("apos;")};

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
  // Written out: starts_with calls memcmp for what is always a literal of
  // a few bytes, and that call was a noticeable part of the check.
  bool at(std::string_view what) const {
    if (s_.size() - i_ < what.size()) return false;
    for (std::size_t k = 0; k < what.size(); ++k) {
      if (s_[i_ + k] != what[k]) return false;
    }
    return true;
  }

  // Skips past `end`, which must come.
  void skipPast(std::string_view end) {
    const std::size_t found = s_.find(end, i_);
    if (found == std::string_view::npos) throw XmlError("unterminated markup");
    i_ = found + end.size();
  }

  void markup() {
    // A start tag is the common case, and nothing else has a name right
    // after the '<'.
    const char next = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
    if (next != '!' && next != '?' && next != '/') {
      ++i_;
      startTag();
    } else if (at("<!--")) {
      i_ += 4;
      // The first "--" must be the end of the comment.
      skipPast("--");
      if (i_ >= s_.size() || s_[i_] != '>') throw XmlError("'--' inside a comment");
      ++i_;
    } else if (at("<![CDATA[")) {
      i_ += 9;
      skipPast("]]>");
    } else if (next == '?') {
      i_ += 2;
      skipPast("?>");
    } else if (next == '!') {
      throw XmlError("markup declarations are not accepted");
    } else {
      skipPast(">");
    }
  }

  // From after '<' to after the tag's '>'.
  void startTag() {
    const std::size_t nameStart = i_;
    skipUntil(kEndsTagName);
    if (i_ == nameStart) throw XmlError("a tag without a name");
    names_.clear();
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
      skipUntil(kEndsAttributeName);
      if (i_ == attributeStart) throw XmlError("an attribute without a name");
      names_.add(s_.substr(attributeStart, i_ - attributeStart));
      skipBlanks();
      if (i_ >= s_.size() || s_[i_] != '=') throw XmlError("an attribute without a value");
      ++i_;
      skipBlanks();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) throw XmlError("an unquoted attribute value");
      attributeValue(s_[i_++]);
    }
    if (names_.hasDuplicate()) throw XmlError("an attribute given twice");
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
    // The five predefined entities are nearly every reference a request
    // holds; each is recognised by one comparison of the word it starts.
    if (s_.size() - i_ >= 8) {
      std::uint64_t w;
      std::memcpy(&w, s_.data() + i_, sizeof w);
      for (const Entity& entity : kEntities) {
        if ((w & entity.mask) == entity.word) {
          i_ += entity.length;
          return;
        }
      }
    } else if (at("quot;") || at("apos;")) {
      i_ += 5;
      return;
    } else if (at("amp;")) {
      i_ += 4;
      return;
    } else if (at("lt;") || at("gt;")) {
      i_ += 3;
      return;
    }
    if (i_ < s_.size() && s_[i_] == '#') {
      characterReference();
      return;
    }
    const std::size_t nameStart = i_;
    while (i_ < s_.size() && ((s_[i_] >= 'a' && s_[i_] <= 'z') || (s_[i_] >= 'A' && s_[i_] <= 'Z'))) ++i_;
    if (i_ == nameStart || i_ >= s_.size() || s_[i_] != ';') throw XmlError("'&' that starts no reference");
    throw XmlError("a reference to an undeclared entity");
  }

  // From '#' to after the ';'.
  void characterReference() {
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
  }

  // These loops run over every byte of a tag. They count in a local, which
  // the compiler keeps in a register; the member would be stored each time.
  void skipBlanks() {
    std::size_t i = i_;
    while (i < s_.size() && isBlank(s_[i])) ++i;
    i_ = i;
  }

  void skipUntil(ByteClass end) {
    std::size_t i = i_;
    while (i < s_.size() && !is(s_[i], end)) ++i;
    i_ = i;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  AttributeNames names_;
};

}  // namespace

void checkStrictXml(std::string_view utf8) { Scanner(utf8).run(); }

}  // namespace ztk
