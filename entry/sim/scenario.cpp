// Scenario files: two tables of directives, one for the setup before `start`
// and one for the events after it. A directive's entry says how many words it
// takes and reads them into the step it stands for; the words themselves are
// read in scenario_words.
#include "entry/sim/scenario.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "entry/sim/scenario_words.h"
#include "platform/win_constants.h"

namespace ztk::sim {

namespace {

using SetupFn = std::function<void(SessionSetup&)>;
using EventFn = std::function<void(SimSession&)>;

// A directive: its first word, how many words it takes with that one, and
// what reads them into a step. `read` may reject its arguments with
// Malformed; the word count is checked before it runs.
template <class Fn>
struct Directive {
  std::string_view word;
  // Both counts include the directive's own word; kAnyCount leaves the upper end open.
  std::size_t minWords;
  std::size_t maxWords;
  // Runs only after the count check, so it may rely on having at least minWords words.
  Fn (*read)(const Words& w);
};

constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// Both bounds are inclusive: key's 3 to 7 allows the direction, the key code and up to four flag
// words.
void expectCount(const Words& w, std::size_t min, std::size_t max) {
  if (w.size() < min || w.size() > max) throw Malformed("wrong number of words for " + w[0]);
}

// An event without arguments that calls `method` of the session.
template <void (SimSession::*method)()>
EventFn plainEvent(const Words&) {
  // Instantiated once per member pointer, so each plain event is a plain function that fits
  // Directive::read.
  return [](SimSession& s) { (s.*method)(); };
}

// Setup directives only fill SessionSetup; a later one of the same kind overwrites an earlier one,
// except save and answer, which append.
const Directive<SetupFn> kSetupDirectives[] = {
    {"screen", 3, 3,
     [](const Words& w) -> SetupFn {
       const Size s{dimension(w[1]), dimension(w[2])};
       return [s](SessionSetup& setup) { setup.desktop.screen = s; };
     }},
    {"dpi", 2, 2,
     [](const Words& w) -> SetupFn {
       // dpi none leaves the desktop with no DPI value at all, which differs from giving any
       // number.
       const std::optional<int> dpi = w[1] == "none" ? std::nullopt : std::optional<int>(dimension(w[1]));
       return [dpi](SessionSetup& setup) { setup.desktop.dpi = dpi; };
     }},
    {"monitors", 2, 2,
     [](const Words& w) -> SetupFn {
       const int n = dimension(w[1]);
       return [n](SessionSetup& setup) { setup.desktop.monitors = n; };
     }},
    {"taskbar", 2, 4,
     [](const Words& w) -> SetupFn {
       // taskbar none must stand alone; otherwise the height may be followed by up to two flag
       // words.
       if (w[1] == "none") {
         expectCount(w, 2, 2);
         return [](SessionSetup& setup) { setup.desktop.taskbar.reset(); };
       }
       const auto f = flags(w, 2, {"ontop", "autohide"});
       const TaskbarSetup t{dimension(w[1]), f.at("ontop"), f.at("autohide")};
       return [t](SessionSetup& setup) { setup.desktop.taskbar = t; };
     }},
    {"args", 1, kAnyCount,
     [](const Words& w) -> SetupFn {
       std::string line;
       // Joins the remaining words with single spaces: args -x -y gives "-x -y", and args alone
       // gives an empty command line.
       for (std::size_t i = 1; i < w.size(); ++i) line += (i > 1 ? " " : "") + w[i];
       return [line](SessionSetup& setup) { setup.desktop.commandLine = line; };
     }},
    {"config", 2, 2,
     [](const Words& w) -> SetupFn {
       const std::string bytes = w[1];
       return [bytes](SessionSetup& setup) { setup.config = bytes; };
     }},
    {"config-hex", 2, 2,
     [](const Words& w) -> SetupFn {
       // Same as config but the word is decoded as hex first; whichever of the two comes last sets
       // the bytes.
       const std::string bytes = hexBytes(w[1]);
       return [bytes](SessionSetup& setup) { setup.config = bytes; };
     }},
    {"movie", 2, 2,
     [](const Words& w) -> SetupFn {
       const bool present = choice(w, 1, "present", "absent");
       return [present](SessionSetup& setup) { setup.desktop.moviePresent = present; };
     }},
    {"runtime", 2, 2,
     [](const Words& w) -> SetupFn {
       // Three keywords choose a special runtime kind; any other word must read as a version.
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
     }},
    {"modes", 2, 1000,
     [](const Words& w) -> SetupFn {
       std::vector<DisplayMode> modes;
       // modes none gives an empty list; none beside other words is passed to modeWord like any
       // mode.
       if (!(w.size() == 2 && w[1] == "none")) {
         for (std::size_t i = 1; i < w.size(); ++i) modes.push_back(modeWord(w[i]));
       }
       return [modes](SessionSetup& setup) { setup.desktop.modes = modes; };
     }},
    {"speech", 2, 2,
     [](const Words& w) -> SetupFn {
       const bool on = choice(w, 1, "on", "off");
       return [on](SessionSetup& setup) { setup.desktop.speech = on; };
     }},
    {"appdata", 2, 2,
     [](const Words& w) -> SetupFn {
       const std::optional<std::string> path =
           w[1] == "none" ? std::nullopt : std::optional<std::string>(w[1]);
       return [path](SessionSetup& setup) { setup.desktop.appData = path; };
     }},
    {"save", 3, 3,
     [](const Words& w) -> SetupFn {
       const std::string path = w[1], bytes = w[2];
       // Each save line adds one file, so several may be given.
       return [path, bytes](SessionSetup& setup) { setup.saves.emplace_back(path, bytes); };
     }},
    {"answer", 2, 2,
     [](const Words& w) -> SetupFn {
       const Answer a = answerWord(w[1]);
       return [a](SessionSetup& setup) { setup.answers.push_back(a); };
     }},
};

// Each event captures its already-read arguments, so nothing is parsed while the session runs.
const Directive<EventFn> kEvents[] = {
    {"wait", 2, 2,
     [](const Words& w) -> EventFn {
       // Waits are capped at 2^40 milliseconds by number's limit.
       const std::uint64_t ms = number(w[1], 1ull << 40);
       return [ms](SimSession& s) { s.wait(ms); };
     }},
    {"call", 3, 3,
     [](const Words& w) -> EventFn {
       const std::string name = w[1], text = w[2];
       return [name, text](SimSession& s) { s.call(name, text); };
     }},
    {"request", 2, 2,
     [](const Words& w) -> EventFn {
       const std::string text = w[1];
       return [text](SimSession& s) { s.request(text); };
     }},
    {"close", 1, 1, plainEvent<&SimSession::close>},
    {"movie-unplayable", 1, 1, plainEvent<&SimSession::movieUnplayable>},
    {"window-rbutton", 1, 1, plainEvent<&SimSession::windowRightButton>},
    {"screensaver", 1, 1, plainEvent<&SimSession::screensaver>},
    {"state", 1, 1, plainEvent<&SimSession::printState>},
    {"foreground", 2, 2,
     [](const Words& w) -> EventFn {
       const bool main = choice(w, 1, "main", "other");
       return [main](SimSession& s) { s.foreground(main); };
     }},
    {"syscommand", 2, 2,
     [](const Words& w) -> EventFn {
       // System command codes are capped at 0xFFFF, and key codes below at 0xFF.
       const auto code = static_cast<unsigned>(number(w[1], 0xFFFF));
       return [code](SimSession& s) { s.sysCommand(code); };
     }},
    {"key", 3, 7,
     [](const Words& w) -> EventFn {
       const bool down = choice(w, 1, "down", "up");
       const auto vk = static_cast<unsigned>(number(w[2], 0xFF));
       // Only a key going down repeats.
       const auto f = down ? flags(w, 3, {"alt", "shift", "ctrl", "repeat"}) : flags(w, 3, {"alt", "shift", "ctrl"});
       const unsigned mods = modifierBits(f);
       const bool repeat = down && f.at("repeat");
       return [down, vk, mods, repeat](SimSession& s) { s.key(down, vk, mods, repeat); };
     }},
    {"mouse", 4, 6,
     [](const Words& w) -> EventFn {
       const unsigned message = mouseMessage(w[1]);
       const int x = coordinate(w[2]), y = coordinate(w[3]);
       const auto f = flags(w, 4, {"shift", "ctrl"});
       // shift and ctrl become the MK_ key-state bits carried with the mouse message.
       const unsigned keyFlags = (f.at("shift") ? win::MK_SHIFT : 0u) | (f.at("ctrl") ? win::MK_CONTROL : 0u);
       return [message, x, y, keyFlags](SimSession& s) { s.mouse(message, x, y, keyFlags); };
     }},
    {"apps-key", 1, kAnyCount,
     [](const Words& w) -> EventFn {
       const unsigned mods = modifierBits(flags(w, 1, {"shift", "ctrl", "alt"}));
       return [mods](SimSession& s) { s.appsKey(mods); };
     }},
    {"screen", 3, 3,
     [](const Words& w) -> EventFn {
       const Size size{dimension(w[1]), dimension(w[2])};
       return [size](SimSession& s) { s.screen(size); };
     }},
    {"answer", 2, 2,
     [](const Words& w) -> EventFn {
       const Answer a = answerWord(w[1]);
       return [a](SimSession& s) { s.answer(a); };
     }},
};

// Returns the first entry whose word matches exactly, or null when none does.
template <class Fn>
const Directive<Fn>* find(std::span<const Directive<Fn>> table, std::string_view word) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const Directive<Fn>& d) { return d.word == word; });
  return it == table.end() ? nullptr : &*it;
}

template <class Fn>
Fn read(const Directive<Fn>& directive, const Words& w) {
  expectCount(w, directive.minWords, directive.maxWords);
  return directive.read(w);
}

// Reads a line of one part of the file. A directive that belongs to the
// other part is read all the same, so that a mistake in its own words is
// reported first, and then refused with `misplaced`.
template <class Fn, class OtherFn>
Fn readLine(const Words& w, std::span<const Directive<Fn>> table, std::span<const Directive<OtherFn>> other,
            std::string_view misplaced) {
  // screen and answer are in both tables, so each part finds its own version first and never
  // refuses them as misplaced.
  if (const Directive<Fn>* directive = find(table, w[0])) return read(*directive, w);
  if (const Directive<OtherFn>* directive = find(other, w[0])) {
    read(*directive, w);
    throw Malformed(w[0] + std::string(misplaced));
  }
  throw Malformed("unknown directive: " + w[0]);
}

// Strips spaces, tabs and carriage returns from both ends, so CRLF files read the same; an
// all-blank line becomes empty.
std::string_view trim(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

// Stops at the first bad line and returns only its number and message; the steps read before it
// are dropped.
std::variant<Scenario, ScenarioError> parseScenario(std::string_view source) {
  const std::span<const Directive<SetupFn>> setupTable(kSetupDirectives);
  const std::span<const Directive<EventFn>> eventTable(kEvents);
  Scenario scenario;
  bool started = false;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= bound reads a last line without a newline; a source ending in one yields a final empty
  // line that is skipped. When find fails, min gives source.size() and pos passes the end.
  while (pos <= source.size()) {
    const std::size_t end = std::min(source.find('\n', pos), source.size());
    const std::string_view line = trim(source.substr(pos, end - pos));
    pos = end + 1;
    // Counts every line, blank and comment ones included, so errors point at the file's own line
    // numbers.
    ++lineNo;
    // A comment needs # as the first non-blank character.
    if (line.empty() || line.front() == '#') continue;
    try {
      const Words words = splitWords(line);
      Step step;
      step.line = lineNo;
      step.text = std::string(line);
      // start must stand alone and appear once; it splits the file into the setup part and the
      // event part.
      if (words[0] == "start") {
        expectCount(words, 1, 1);
        if (started) throw Malformed("start given twice");
        started = true;
        step.kind = Step::Kind::Start;
      } else if (!started) {
        step.kind = Step::Kind::Setup;
        step.setup = readLine(words, setupTable, eventTable, " is an event and needs start before it");
      } else {
        step.kind = Step::Kind::Event;
        step.event = readLine(words, eventTable, setupTable, " belongs before start");
      }
      scenario.steps.push_back(std::move(step));
    } catch (const Malformed& error) {
      return ScenarioError{lineNo, error.what()};
    }
  }
  return scenario;
}

// Setup steps apply in file order up to start; without start they apply but the session is never
// started.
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
  // Skips the start step itself.
  ++next;
  // The session pulls events through this callback one at a time; each is echoed to the transcript
  // as "> " plus its trimmed line before it runs, and false tells the session the scenario has
  // ended.
  session.start(setup, [&]() {
    if (next >= scenario.steps.size()) return false;
    const Step& step = scenario.steps[next++];
    session.transcript().line("> " + step.text);
    step.event(session);
    return true;
  });
}

}  // namespace ztk::sim
