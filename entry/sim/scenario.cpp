#include "entry/sim/scenario.h"

#include <charconv>
#include <map>
#include <optional>
#include <stdexcept>

#include "platform/win_constants.h"

namespace ztk::sim {

namespace {

// A malformed directive; carries the message for FILE:LINE.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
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
      if (i >= line.size()) throw Malformed("unfinished escape in quoted word");
      const char e = line[i++];
      switch (e) {
        case '"': word += '"'; break;
        case '\\': word += '\\'; break;
        case 'n': word += '\n'; break;
        case 'r': word += '\r'; break;
        case 't': word += '\t'; break;
        case 'x': {
          const int hi = i < line.size() ? hexDigit(line[i]) : -1;
          const int lo = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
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
    if (i < line.size() && !blank(line[i])) throw Malformed("a quoted word must end before the next blank");
    words.push_back(std::move(word));
  }
  return words;
}

std::uint64_t number(const std::string& word, std::uint64_t max = 0xFFFFFFFFull) {
  std::uint64_t value = 0;
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  const char* first = word.data() + (hex ? 2 : 0);
  const char* last = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
  if (word.empty() || ec != std::errc() || ptr != last) throw Malformed("not a number: " + word);
  if (value > max) throw Malformed("number out of range: " + word);
  return value;
}

int dimension(const std::string& word) {
  const auto v = number(word, 65535);
  if (v == 0) throw Malformed("a size must be positive: " + word);
  return static_cast<int>(v);
}

Answer answerWord(const std::string& word) {
  static const std::map<std::string, Answer> answers = {
      {"ok", Answer::Ok},   {"cancel", Answer::Cancel}, {"yes", Answer::Yes},
      {"no", Answer::No},   {"close", Answer::Close},   {"link", Answer::Link}};
  const auto it = answers.find(word);
  if (it == answers.end()) throw Malformed("unknown answer: " + word);
  return it->second;
}

void expectCount(const std::vector<std::string>& w, std::size_t min, std::size_t max) {
  if (w.size() < min || w.size() > max) throw Malformed("wrong number of words for " + w[0]);
}

// Optional flag words after the fixed ones, each allowed once.
std::map<std::string, bool> flags(const std::vector<std::string>& w, std::size_t from,
                                  std::initializer_list<const char*> allowed) {
  std::map<std::string, bool> seen;
  for (const char* a : allowed) seen[a] = false;
  for (std::size_t i = from; i < w.size(); ++i) {
    const auto it = seen.find(w[i]);
    if (it == seen.end() || it->second) throw Malformed("unexpected word: " + w[i]);
    it->second = true;
  }
  return seen;
}

DisplayMode modeWord(const std::string& word) {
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
    if ((part < 3) == (dot == std::string::npos)) throw Malformed("a version is A.B.C.D: " + word);
    version[part] = static_cast<std::uint16_t>(number(word.substr(start, dot - start), 65535));
    start = dot + 1;
  }
  return version;
}

std::string hexBytes(const std::string& word) {
  if (word.size() % 2 != 0) throw Malformed("config-hex needs pairs of hexadecimal digits");
  std::string bytes;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    const int hi = hexDigit(word[i]), lo = hexDigit(word[i + 1]);
    if (hi < 0 || lo < 0) throw Malformed("config-hex needs hexadecimal digits");
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

unsigned modifierBits(const std::map<std::string, bool>& f) {
  unsigned mods = 0;
  if (f.count("alt") && f.at("alt")) mods |= win::MOD_ALT;
  if (f.count("ctrl") && f.at("ctrl")) mods |= win::MOD_CONTROL;
  if (f.count("shift") && f.at("shift")) mods |= win::MOD_SHIFT;
  return mods;
}

using SetupFn = std::function<void(SessionSetup&)>;
using EventFn = std::function<void(SimSession&)>;

// Setup directives; nullopt when the word is not one.
std::optional<SetupFn> setupDirective(const std::vector<std::string>& w) {
  const std::string& d = w[0];
  if (d == "screen") {
    expectCount(w, 3, 3);
    const Size s{dimension(w[1]), dimension(w[2])};
    return [s](SessionSetup& setup) { setup.desktop.screen = s; };
  }
  if (d == "dpi") {
    expectCount(w, 2, 2);
    const std::optional<int> dpi = w[1] == "none" ? std::nullopt : std::optional<int>(dimension(w[1]));
    return [dpi](SessionSetup& setup) { setup.desktop.dpi = dpi; };
  }
  if (d == "monitors") {
    expectCount(w, 2, 2);
    const int n = dimension(w[1]);
    return [n](SessionSetup& setup) { setup.desktop.monitors = n; };
  }
  if (d == "taskbar") {
    expectCount(w, 2, 4);
    if (w[1] == "none") {
      expectCount(w, 2, 2);
      return [](SessionSetup& setup) { setup.desktop.taskbar.reset(); };
    }
    const auto f = flags(w, 2, {"ontop", "autohide"});
    const TaskbarSetup t{dimension(w[1]), f.at("ontop"), f.at("autohide")};
    return [t](SessionSetup& setup) { setup.desktop.taskbar = t; };
  }
  if (d == "args") {
    std::string line;
    for (std::size_t i = 1; i < w.size(); ++i) line += (i > 1 ? " " : "") + w[i];
    return [line](SessionSetup& setup) { setup.desktop.commandLine = line; };
  }
  if (d == "config" || d == "config-hex") {
    expectCount(w, 2, 2);
    const std::string bytes = d == "config" ? w[1] : hexBytes(w[1]);
    return [bytes](SessionSetup& setup) { setup.config = bytes; };
  }
  if (d == "movie") {
    expectCount(w, 2, 2);
    if (w[1] != "present" && w[1] != "absent") throw Malformed("movie is present or absent");
    const bool present = w[1] == "present";
    return [present](SessionSetup& setup) { setup.desktop.moviePresent = present; };
  }
  if (d == "runtime") {
    expectCount(w, 2, 2);
    RuntimeSetup r;
    if (w[1] == "none") {
      r.kind = RuntimeSetup::Kind::None;
    } else if (w[1] == "no-version") {
      r.kind = RuntimeSetup::Kind::NoVersion;
    } else if (w[1] == "long-path") {
      r.kind = RuntimeSetup::Kind::LongPath;
    } else {
      r.version = versionWord(w[1]);
    }
    return [r](SessionSetup& setup) { setup.desktop.runtime = r; };
  }
  if (d == "modes") {
    expectCount(w, 2, 1000);
    std::vector<DisplayMode> modes;
    if (!(w.size() == 2 && w[1] == "none")) {
      for (std::size_t i = 1; i < w.size(); ++i) modes.push_back(modeWord(w[i]));
    }
    return [modes](SessionSetup& setup) { setup.desktop.modes = modes; };
  }
  if (d == "speech") {
    expectCount(w, 2, 2);
    if (w[1] != "on" && w[1] != "off") throw Malformed("speech is on or off");
    const bool on = w[1] == "on";
    return [on](SessionSetup& setup) { setup.desktop.speech = on; };
  }
  if (d == "appdata") {
    expectCount(w, 2, 2);
    const std::optional<std::string> path = w[1] == "none" ? std::nullopt : std::optional<std::string>(w[1]);
    return [path](SessionSetup& setup) { setup.desktop.appData = path; };
  }
  if (d == "save") {
    expectCount(w, 3, 3);
    const std::string path = w[1], bytes = w[2];
    return [path, bytes](SessionSetup& setup) { setup.saves.emplace_back(path, bytes); };
  }
  if (d == "answer") {
    expectCount(w, 2, 2);
    const Answer a = answerWord(w[1]);
    return [a](SessionSetup& setup) { setup.answers.push_back(a); };
  }
  return std::nullopt;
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

int coordinate(const std::string& word) {
  const bool negative = word.starts_with('-');
  const auto v = number(negative ? word.substr(1) : word, 32767);
  return negative ? -static_cast<int>(v) : static_cast<int>(v);
}

// Events; nullopt when the word is not one.
std::optional<EventFn> eventDirective(const std::vector<std::string>& w) {
  const std::string& d = w[0];
  if (d == "wait") {
    expectCount(w, 2, 2);
    const std::uint64_t ms = number(w[1], 1ull << 40);
    return [ms](SimSession& s) { s.wait(ms); };
  }
  if (d == "call") {
    expectCount(w, 3, 3);
    const std::string name = w[1], text = w[2];
    return [name, text](SimSession& s) { s.call(name, text); };
  }
  if (d == "request") {
    expectCount(w, 2, 2);
    const std::string text = w[1];
    return [text](SimSession& s) { s.request(text); };
  }
  if (d == "close" || d == "window-rbutton" || d == "screensaver" || d == "state" ||
      d == "movie-unplayable") {
    expectCount(w, 1, 1);
    if (d == "close") return [](SimSession& s) { s.close(); };
    if (d == "movie-unplayable") return [](SimSession& s) { s.movieUnplayable(); };
    if (d == "window-rbutton") return [](SimSession& s) { s.windowRightButton(); };
    if (d == "screensaver") return [](SimSession& s) { s.screensaver(); };
    return [](SimSession& s) { s.printState(); };
  }
  if (d == "foreground") {
    expectCount(w, 2, 2);
    if (w[1] != "main" && w[1] != "other") throw Malformed("foreground is main or other");
    const bool main = w[1] == "main";
    return [main](SimSession& s) { s.foreground(main); };
  }
  if (d == "syscommand") {
    expectCount(w, 2, 2);
    const auto code = static_cast<unsigned>(number(w[1], 0xFFFF));
    return [code](SimSession& s) { s.sysCommand(code); };
  }
  if (d == "key") {
    expectCount(w, 3, 7);
    if (w[1] != "down" && w[1] != "up") throw Malformed("key is down or up");
    const bool down = w[1] == "down";
    const auto vk = static_cast<unsigned>(number(w[2], 0xFF));
    const auto f = down ? flags(w, 3, {"alt", "shift", "ctrl", "repeat"}) : flags(w, 3, {"alt", "shift", "ctrl"});
    const unsigned mods = modifierBits(f);
    const bool repeat = down && f.at("repeat");
    return [down, vk, mods, repeat](SimSession& s) { s.key(down, vk, mods, repeat); };
  }
  if (d == "mouse") {
    expectCount(w, 4, 6);
    const unsigned message = mouseMessage(w[1]);
    const int x = coordinate(w[2]), y = coordinate(w[3]);
    const auto f = flags(w, 4, {"shift", "ctrl"});
    const unsigned keyFlags = (f.at("shift") ? win::MK_SHIFT : 0u) | (f.at("ctrl") ? win::MK_CONTROL : 0u);
    return [message, x, y, keyFlags](SimSession& s) { s.mouse(message, x, y, keyFlags); };
  }
  if (d == "apps-key") {
    const unsigned mods = modifierBits(flags(w, 1, {"shift", "ctrl", "alt"}));
    return [mods](SimSession& s) { s.appsKey(mods); };
  }
  if (d == "screen") {
    expectCount(w, 3, 3);
    const Size size{dimension(w[1]), dimension(w[2])};
    return [size](SimSession& s) { s.screen(size); };
  }
  if (d == "answer") {
    expectCount(w, 2, 2);
    const Answer a = answerWord(w[1]);
    return [a](SimSession& s) { s.answer(a); };
  }
  return std::nullopt;
}

std::string_view trim(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

std::variant<Scenario, ScenarioError> parseScenario(std::string_view source) {
  Scenario scenario;
  bool started = false;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= source.size()) {
    const std::size_t end = std::min(source.find('\n', pos), source.size());
    const std::string_view line = trim(source.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    try {
      const std::vector<std::string> words = splitWords(line);
      Step step;
      step.line = lineNo;
      step.text = std::string(line);
      if (words[0] == "start") {
        expectCount(words, 1, 1);
        if (started) throw Malformed("start given twice");
        started = true;
        step.kind = Step::Kind::Start;
      } else if (!started) {
        auto setup = setupDirective(words);
        if (!setup) {
          if (eventDirective(words)) throw Malformed(words[0] + " is an event and needs start before it");
          throw Malformed("unknown directive: " + words[0]);
        }
        step.kind = Step::Kind::Setup;
        step.setup = std::move(*setup);
      } else {
        auto event = eventDirective(words);
        if (!event) {
          if (setupDirective(words)) throw Malformed(words[0] + " belongs before start");
          throw Malformed("unknown directive: " + words[0]);
        }
        step.kind = Step::Kind::Event;
        step.event = std::move(*event);
      }
      scenario.steps.push_back(std::move(step));
    } catch (const Malformed& error) {
      return ScenarioError{lineNo, error.what()};
    }
  }
  return scenario;
}

void runScenario(const Scenario& scenario, std::ostream& out) {
  SimSession session(out);
  SessionSetup setup;
  std::size_t next = 0;
  for (; next < scenario.steps.size(); ++next) {
    const Step& step = scenario.steps[next];
    if (step.kind == Step::Kind::Setup) step.setup(setup);
    if (step.kind == Step::Kind::Start) break;
  }
  if (next == scenario.steps.size()) return;
  ++next;
  session.start(setup, [&]() {
    if (next >= scenario.steps.size()) return false;
    const Step& step = scenario.steps[next++];
    session.transcript().line("> " + step.text);
    step.event(session);
    return true;
  });
}

}  // namespace ztk::sim
