// How a command line splits into arguments on the system the game was made
// for, in whatever character width a backend reads it: blanks and control
// characters separate arguments; a stretch in double quotes may hold blanks,
// and the quote characters themselves are dropped.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ztk {

template <typename Char>
std::vector<std::basic_string<Char>> splitCommandLineOf(std::basic_string_view<Char> commandLine) {
  constexpr Char kQuote = Char('"');
  const std::basic_string<Char> kEmptyQuotes(2, kQuote);
  auto separates = [](Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) <= static_cast<std::make_unsigned_t<Char>>(' ');
  };
  std::vector<std::basic_string<Char>> args;
  std::size_t i = 0;
  while (true) {
    // An empty pair of quotes in front of an argument is skipped, as the
    // system's own parser does, so it never makes an argument of its own.
    while (true) {
      while (i < commandLine.size() && separates(commandLine[i])) ++i;
      if (commandLine.substr(i, 2) != kEmptyQuotes) break;
      i += 2;
    }
    if (i >= commandLine.size()) break;
    std::basic_string<Char> arg;
    bool quoted = false;
    for (; i < commandLine.size() && (quoted || !separates(commandLine[i])); ++i) {
      if (commandLine[i] == kQuote) {
        quoted = !quoted;
      } else {
        arg += commandLine[i];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace ztk
