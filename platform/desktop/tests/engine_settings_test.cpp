/*
 * engineEnvironment reads ZTK_ENGINE through a lookup to pick a profile, and lists the JSC_
 * variables that profile adds, leaving out each one the environment already has. An empty or unset
 * name gives the quick profile; an unknown one gives quick too, plus a warning. The table below
 * checks the profile, the added variables and the warning together.
 */
#include "platform/desktop/engine_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ztk::desktop {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// One row: the environment seen through the lookup, the expected profile, the added variables in
// order, and whether a warning is expected.
struct Case {
  const char* what;
  std::map<std::string, std::string> environment;
  std::string profile;
  Variables variables;
  bool warns;
};

TEST(EngineSettings, TheProfileAndTheVariablesItAdds) {
  // The variables of the quick profile, in the order the result lists them.
  const Variables quick{{"JSC_thresholdForOMGOptimizeAfterWarmUp", "1000000"},
                        {"JSC_thresholdForOMGOptimizeSoon", "10000"},
                        {"JSC_heapGrowthMaxIncrease", "1"}};
  // Names are case sensitive, so "Quick" is unknown. A variable set to an empty string still
  // counts as the user's own and is not added.
  const Case cases[] = {
      {"unset: the default", {}, "quick", quick, false},
      {"empty: the default", {{"ZTK_ENGINE", ""}}, "quick", quick, false},
      {"named", {{"ZTK_ENGINE", "quick"}}, "quick", quick, false},
      {"the engine's own", {{"ZTK_ENGINE", "defaults"}}, "defaults", {}, false},
      {"unknown: the default and a warning", {{"ZTK_ENGINE", "Quick"}}, "quick", quick, true},
      {"the user's own JSC_ variable stays",
       {{"JSC_thresholdForOMGOptimizeAfterWarmUp", "50000"}},
       "quick",
       {{"JSC_thresholdForOMGOptimizeSoon", "10000"}, {"JSC_heapGrowthMaxIncrease", "1"}},
       false},
      {"even when empty",
       {{"JSC_thresholdForOMGOptimizeSoon", ""},
        {"JSC_thresholdForOMGOptimizeAfterWarmUp", "1"},
        {"JSC_heapGrowthMaxIncrease", "3"}},
       "quick",
       {},
       false},
      {"other JSC_ variables are no reason to add nothing",
       {{"JSC_useOMGJIT", "0"}, {"ZTK_ENGINE", "quick"}},
       "quick",
       quick,
       false},
  };
  for (const auto& c : cases) {
    // Unknown names give nullptr, as for an unset variable.
    EngineEnvironment engine = engineEnvironment([&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(engine.profile, c.profile) << c.what;
    EXPECT_EQ(engine.variables, c.variables) << c.what;
    EXPECT_EQ(!engine.warning.empty(), c.warns) << c.what << ": " << engine.warning;
  }
}

}  // namespace
}  // namespace ztk::desktop
