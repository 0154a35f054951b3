// Reading the words of a scenario line; see scenario_words.h.
#include "entry/sim/scenario_words.h"

#include <charconv>

#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk::sim {

// Scans with one index i: an unquoted word runs to the next blank, while a quoted word runs to its
// closing quote and decodes its escapes. Example: the line `say "a b" c` gives three words, say, a
// b and c.
Words splitWords(std::string_view line) {
  Words words;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] != '"') {
      while (i < line.size() && !blank(line[i])) word += line[i++];
      words.push_back(std::move(word));
      continue;
    }
    // Skips the opening quote; a pair of quotes with nothing between them still yields a word, the
    // empty one.
    ++i;
    bool closed = false;
    while (i < line.size()) {
      const char c = line[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c != '\\') {
        word += c;
        continue;
      }
      // A backslash as the last character of the line has nothing to escape.
      if (i >= line.size()) throw Malformed("unfinished escape in quoted word");
      const char e = line[i++];
      switch (e) {
        case '"': word += '"'; break;
        case '\\': word += '\\'; break;
        case 'n': word += '\n'; break;
        case 'r': word += '\r'; break;
        case 't': word += '\t'; break;
        case 'x': {
          // Each digit is checked against the end of the line on its own, so a line ending after
          // one digit fails instead of reading past the end. Example: \x41 gives 4*16+1 = 65.
          const int hi = i < line.size() ? hexDigitValue(line[i]) : -1;
          const int lo = i + 1 < line.size() ? hexDigitValue(line[i + 1]) : -1;
          if (hi < 0 || lo < 0) throw Malformed("\\x needs two hexadecimal digits");
          word += static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        default:
          throw Malformed(std::string("unknown escape \\") + e);
      }
    }
    if (!closed) throw Malformed("missing closing quote");
    // Text right after a closing quote, as in "a"b, is rejected rather than joined to the word.
    if (i < line.size() && !blank(line[i])) throw Malformed("a quoted word must end before the next blank");
    words.push_back(std::move(word));
  }
  return words;
}

std::uint64_t number(const std::string& word, std::uint64_t max) {
  std::uint64_t value = 0;
  // The 0x prefix counts only with at least one character after it; a bare 0x is read as decimal,
  // stops at the x and fails.
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  const char* first = word.data() + (hex ? 2 : 0);
  const char* last = word.data() + word.size();
  // Parsing into an unsigned type accepts no sign, so -5 and +5 fail here. A value too large for
  // 64 bits sets ec and is reported as not a number rather than as out of range.
  const auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
  if (word.empty() || ec != std::errc() || ptr != last) throw Malformed("not a number: " + word);
  if (value > max) throw Malformed("number out of range: " + word);
  return value;
}

int dimension(const std::string& word) {
  // Zero passes number() but is refused next, so sizes run from 1 to 65535.
  const auto v = number(word, 65535);
  if (v == 0) throw Malformed("a size must be positive: " + word);
  return static_cast<int>(v);
}

int coordinate(const std::string& word) {
  // Only one leading minus is stripped, so --5 fails in number(). The result lies from -32767 to
  // 32767, and -0 gives 0.
  const bool negative = word.starts_with('-');
  const auto v = number(negative ? word.substr(1) : word, 32767);
  return negative ? -static_cast<int>(v) : static_cast<int>(v);
}

DisplayMode modeWord(const std::string& word) {
  // Splits at the first two x's, so a third x lands in the bits part and fails there. Example:
  // 800x600x32 gives x1=3 and x2=7, so width 800, height 600 and bits 32; the bits range is 1 to
  // 64.
  const auto x1 = word.find('x');
  const auto x2 = x1 == std::string::npos ? std::string::npos : word.find('x', x1 + 1);
  if (x2 == std::string::npos) throw Malformed("a mode is WxHxB: " + word);
  const int bits = static_cast<int>(number(word.substr(x2 + 1), 64));
  if (bits == 0) throw Malformed("a mode needs bits per pixel: " + word);
  return {dimension(word.substr(0, x1)), dimension(word.substr(x1 + 1, x2 - x1 - 1)), bits};
}

FileVersion versionWord(const std::string& word) {
  FileVersion version{};
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = word.find('.', start);
    // Each of the first three parts must be followed by a dot, and the last must not be. Example:
    // 1.2.3 fails on the third part, and 1.2.3.4.5 fails on the fourth.
    if ((part < 3) == (dot == std::string::npos)) throw Malformed("a version is A.B.C.D: " + word);
    // For the last part dot is npos, so substr takes the rest of the word.
    version[part] = static_cast<std::uint16_t>(number(word.substr(start, dot - start), 65535));
    start = dot + 1;
  }
  return version;
}

std::string hexBytes(const std::string& word) {
  // An empty word yields no bytes. Example: 0A1b gives the two bytes 10 and 27.
  if (word.size() % 2 != 0) throw Malformed("config-hex needs pairs of hexadecimal digits");
  std::string bytes;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    const int hi = hexDigitValue(word[i]), lo = hexDigitValue(word[i + 1]);
    if (hi < 0 || lo < 0) throw Malformed("config-hex needs hexadecimal digits");
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

Answer answerWord(const std::string& word) {
  // The lookup is exact and case-sensitive, so OK is unknown.
  static const std::map<std::string, Answer> answers = {
      {"ok", Answer::Ok},   {"cancel", Answer::Cancel}, {"yes", Answer::Yes},
      {"no", Answer::No},   {"close", Answer::Close},   {"link", Answer::Link}};
  const auto it = answers.find(word);
  if (it == answers.end()) throw Malformed("unknown answer: " + word);
  return it->second;
}

unsigned mouseMessage(const std::string& action) {
  static const std::map<std::string, unsigned> actions = {
      {"move", win::WM_MOUSEMOVE},     {"ldown", win::WM_LBUTTONDOWN}, {"lup", win::WM_LBUTTONUP},
      {"ldbl", win::WM_LBUTTONDBLCLK}, {"rdown", win::WM_RBUTTONDOWN}, {"rup", win::WM_RBUTTONUP},
      {"rdbl", win::WM_RBUTTONDBLCLK}, {"mdown", win::WM_MBUTTONDOWN}, {"mup", win::WM_MBUTTONUP},
      {"wheel", win::WM_MOUSEWHEEL}};
  const auto it = actions.find(action);
  if (it == actions.end()) throw Malformed("unknown mouse action: " + action);
  return it->second;
}

// The caller must make sure w[i] exists. The error names the directive by w[0]; with on and off,
// the result is true for on.
bool choice(const Words& w, std::size_t i, const char* first, const char* second) {
  if (w[i] != first && w[i] != second) {
    throw Malformed(w[0] + " is " + first + " or " + second);
  }
  return w[i] == first;
}

// Every allowed word is seeded as false, so the result always holds all of them. A word given
// twice, or not in the list, throws. Example: allowed alt and ctrl, given ctrl, yields alt false
// and ctrl true.
std::map<std::string, bool> flags(const Words& w, std::size_t from, std::initializer_list<const char*> allowed) {
  std::map<std::string, bool> seen;
  for (const char* a : allowed) seen[a] = false;
  for (std::size_t i = from; i < w.size(); ++i) {
    const auto it = seen.find(w[i]);
    if (it == seen.end() || it->second) throw Malformed("unexpected word: " + w[i]);
    it->second = true;
  }
  return seen;
}

// Absent keys count as not given, so a map made without these words yields 0.
unsigned modifierBits(const std::map<std::string, bool>& flags) {
  unsigned mods = 0;
  if (flags.count("alt") && flags.at("alt")) mods |= win::MOD_ALT;
  if (flags.count("ctrl") && flags.at("ctrl")) mods |= win::MOD_CONTROL;
  if (flags.count("shift") && flags.at("shift")) mods |= win::MOD_SHIFT;
  return mods;
}

}  // namespace ztk::sim
