// How the simulated system splits a command line; see sim_command_line.h.
#include "platform/sim/sim_command_line.h"

#include "platform/command_line_split.h"

namespace ztk::sim {

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  return splitCommandLineOf(commandLine);
}

}  // namespace ztk::sim
