#include "platform/sim/sim_command_line.h"

namespace ztk::sim {

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  auto separates = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::vector<std::string> args;
  std::size_t i = 0;
  while (true) {
    while (i < commandLine.size() && separates(commandLine[i])) ++i;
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
