// JavaScriptCore's settings from $ZTK_ENGINE.
#include "platform/desktop/engine_settings.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ztk::desktop {

namespace {

struct Variable {
  const char* name;
  const char* value;
};

struct Profile {
  std::string_view name;
  std::vector<Variable> variables;
};

// bench/desktop/engine measured these against the engine's defaults on two
// cores (start-up to the movie's first call, and the heavy test movie's
// frames a second once the engine has warmed up). Turning the optimising
// tier off cut the start's CPU time by 40 % but left a busy movie 15-30 %
// slower for good; a second compiler thread helped neither reliably. Asking
// many times the usual count of calls and loop turns before a function is
// optimised leaves Ruffle's start to the quick tiers, where it runs once
// anyway, while the code a busy movie keeps running still reaches the
// optimising tier within its first seconds. Ten times the count started in
// 0.49-0.61 of the defaults' time with the heavy movie at 0.93-1.13 of their
// speed; twenty times, over six rounds in turns, started in 0.56 against ten
// times' 0.61 with the heavy movie as fast (1.00 against 0.98); four and two
// times gave up most of the gain. The higher the count, the slower the heavy
// movie's first hundred frames (0.80 of the defaults' speed at twenty
// times), which is what a quicker start costs.
//
// On a machine with 16 GB or more, JavaScriptCore lets its heap grow to four
// times what survived the last collection before it collects again; below
// that, twice. Ruffle makes garbage with every frame it draws (an idle movie
// about 10 MB a second), so the web process swung between its live size and
// 100 MB above it; with the smaller machines' factor the swing is about 40
// MB, for an extra quick collection of a few milliseconds every few seconds,
// and the heavy movie ran as fast.
const std::array<Profile, 2>& profiles() {
  static const std::array<Profile, 2> table{{
      {"quick",
       {{"JSC_thresholdForOMGOptimizeAfterWarmUp", "1000000"},
        {"JSC_thresholdForOMGOptimizeSoon", "10000"},
        {"JSC_heapGrowthMaxIncrease", "1"}}},
      // JavaScriptCore as it comes.
      {"defaults", {}},
  }};
  return table;
}

constexpr std::string_view kDefaultProfile = "quick";

}  // namespace

EngineEnvironment engineEnvironment(const std::function<const char*(const char*)>& getenv) {
  EngineEnvironment result;
  const char* asked = getenv("ZTK_ENGINE");
  std::string_view name = asked && *asked ? asked : kDefaultProfile;
  const Profile* chosen = nullptr;
  for (const auto& profile : profiles()) {
    if (profile.name == name) chosen = &profile;
  }
  if (!chosen) {
    result.warning = "unknown ZTK_ENGINE \"" + std::string(name) + "\" (quick or defaults); using " +
                     std::string(kDefaultProfile);
    for (const auto& profile : profiles()) {
      if (profile.name == kDefaultProfile) chosen = &profile;
    }
  }
  result.profile = std::string(chosen->name);
  for (const auto& variable : chosen->variables) {
    if (!getenv(variable.name)) result.variables.emplace_back(variable.name, variable.value);
  }
  return result;
}

void applyEngineEnvironment() {
  EngineEnvironment engine = engineEnvironment([](const char* name) { return std::getenv(name); });
  if (!engine.warning.empty()) std::fprintf(stderr, "ztk: %s\n", engine.warning.c_str());
  for (const auto& [name, value] : engine.variables) setenv(name.c_str(), value.c_str(), 0);
}

}  // namespace ztk::desktop
