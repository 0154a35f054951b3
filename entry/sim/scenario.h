// Scenario files: the setup of the simulated desktop and the events that
// drive the program, parsed and checked whole before anything runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "entry/sim/session.h"

namespace ztk::sim {

struct Step {
  enum class Kind { Setup, Start, Event };
  int line = 0;
  std::string text;  // the directive as written, for the echo
  Kind kind = Kind::Setup;
  std::function<void(SessionSetup&)> setup;
  std::function<void(SimSession&)> event;
};

struct Scenario {
  std::vector<Step> steps;
};

struct ScenarioError {
  int line = 0;
  std::string message;
};

std::variant<Scenario, ScenarioError> parseScenario(std::string_view source);

// Runs a parsed scenario, printing its transcript.
void runScenario(const Scenario& scenario, std::ostream& out);

}  // namespace ztk::sim
