/*
 * Parses a movie script into steps, one command to a line, using a table that gives each command
 * word its step kind and the shape of its argument. parseScript splits the text into lines, skips
 * blank lines and lines starting with '#', and hands each other line to parseLine, which returns a
 * step or a reason. The first bad line discards every step parsed so far and becomes the script's
 * error.
 */
#include "tests/win32/flash_standin/movie_script.h"

#include <charconv>

namespace standin {

namespace {

struct Command {
  std::string_view word;
  Step::Kind kind;
  enum class Argument { None, Text, WordAndText, Milliseconds } argument;
};

constexpr Command kCommands[] = {
    {"call", Step::Kind::Call, Command::Argument::Text},
    {"wait-call", Step::Kind::WaitCall, Command::Argument::Text},
    {"on-call", Step::Kind::OnCall, Command::Argument::WordAndText},
    {"timeout", Step::Kind::Timeout, Command::Argument::Milliseconds},
    {"sleep", Step::Kind::Sleep, Command::Argument::Milliseconds},
    {"answer", Step::Kind::Answer, Command::Argument::Text},
    {"fail-calls", Step::Kind::FailCalls, Command::Argument::None},
    {"accept-calls", Step::Kind::AcceptCalls, Command::Argument::None},
    {"log", Step::Kind::Log, Command::Argument::Text},
    {"quit", Step::Kind::Quit, Command::Argument::None},
};

// The command word is everything before the first space and must match the table exactly, case
// included. For example, "on-call ready call start" gives "ready" as the step's text and "call
// start" as its request.
std::optional<Step> parseLine(std::string_view line, std::string& why) {
  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  // Everything after the first space is the argument, kept byte for byte:
  // requests and answers may hold any spacing.
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  for (const Command& command : kCommands) {
    if (command.word != word) continue;
    Step step{command.kind, {}, {}, 0};
    switch (command.argument) {
      case Command::Argument::None:
        if (!argument.empty()) {
          why = std::string(word) + " takes nothing";
          return std::nullopt;
        }
        break;
      case Command::Argument::Text:
        // Only answer may have an empty text, which lets a script make calls answer with an empty
        // string.
        if (argument.empty() && command.kind != Step::Kind::Answer) {
          why = std::string(word) + " needs a text";
          return std::nullopt;
        }
        step.text = argument;
        break;
      case Command::Argument::WordAndText: {
        const std::size_t gap = argument.find(' ');
        // Rejects a leading space, a line with no second space, or a word with nothing after it;
        // any further spaces stay in the request.
        if (gap == 0 || gap == std::string_view::npos || gap + 1 == argument.size()) {
          why = std::string(word) + " needs a word and a text";
          return std::nullopt;
        }
        step.text = argument.substr(0, gap);
        step.request = argument.substr(gap + 1);
        break;
      }
      case Command::Argument::Milliseconds: {
        // from_chars must consume the whole argument, so "500ms" and " 500" fail, as does a value
        // beyond unsigned's range.
        const auto [end, error] =
            std::from_chars(argument.data(), argument.data() + argument.size(), step.milliseconds);
        if (argument.empty() || error != std::errc() || end != argument.data() + argument.size()) {
          why = std::string(word) + " needs milliseconds";
          return std::nullopt;
        }
        break;
      }
    }
    return step;
  }
  why = "unknown step \"" + std::string(word) + "\"";
  return std::nullopt;
}

}  // namespace

Script parseScript(std::string_view text) {
  Script script;
  // A leading UTF-8 byte order mark is dropped so that it does not become part of the first
  // command word.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    // The count goes up before blank and comment lines are skipped, so the N in "line N" is the
    // line's place in the file.
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Lines ending in CRLF are read the same as lines ending in LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    std::string why;
    std::optional<Step> step = parseLine(line, why);
    if (!step) {
      script.steps.clear();
      script.error = "line " + std::to_string(number) + ": " + why;
      return script;
    }
    script.steps.push_back(std::move(*step));
  }
  return script;
}

}  // namespace standin
