// ztk-sim FILE | ztk-sim -: runs the program on the simulated desktop as the
// scenario says and prints the transcript.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "entry/sim/scenario.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // A transcript is the same bytes on every system, and so is a scenario
  // read from standard input: no line end is translated on the way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (argc != 2) {
    std::cerr << "usage: ztk-sim FILE (or - for standard input)\n";
    return 2;
  }
  const std::string file = argv[1];
  std::string source;
  if (file == "-") {
    source.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << file << ": cannot be read\n";
      return 2;
    }
    source.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto parsed = ztk::sim::parseScenario(source);
  if (const auto* error = std::get_if<ztk::sim::ScenarioError>(&parsed)) {
    std::cerr << file << ":" << error->line << ": " << error->message << "\n";
    return 2;
  }
  ztk::sim::runScenario(std::get<ztk::sim::Scenario>(parsed), std::cout);
  return 0;
}
