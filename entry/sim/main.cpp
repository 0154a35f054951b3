// ztk-sim FILE | ztk-sim -: runs the program on the simulated desktop as the
// scenario says and prints the transcript.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "entry/sim/scenario.h"

int main(int argc, char** argv) {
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
