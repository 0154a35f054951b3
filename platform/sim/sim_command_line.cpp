// How the simulated system splits a command line; see sim_command_line.h.
#include "platform/sim/sim_command_line.h"

namespace ztk::sim {

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  auto separates = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::vector<std::string> args;
  std::size_t i = 0;
  while (true) {
    // An empty pair of quotes in front of an argument is skipped, as the
    // system's own parser does, so it never makes an argument of its own.
    while (true) {
      while (i < commandLine.size() && separates(commandLine[i])) ++i;
      if (commandLine.substr(i, 2) != "\"\"") break;
      i += 2;
    }
    if (i >= commandLine.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < commandLine.size() && (quoted || !separates(commandLine[i])); ++i) {
      if (commandLine[i] == '"') {
        quoted = !quoted;
      } else {
        arg += commandLine[i];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace ztk::sim
