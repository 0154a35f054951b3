// How the simulated system splits a command line into arguments: blanks and
// control characters separate them; a stretch in double quotes may hold
// blanks, and the quote characters themselves are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ztk::sim {

std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace ztk::sim
