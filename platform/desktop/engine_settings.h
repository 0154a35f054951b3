// How JavaScriptCore runs Ruffle in the web process. Its optimising
// WebAssembly tier compiles Ruffle's hottest functions again while Ruffle
// starts, on the same two cores, and that start is most of what a player
// waits for; the setting trades that against the speed of a long, busy
// movie. $ZTK_ENGINE names a profile (engine_settings.cpp has the table and
// what each was measured to do); the web process inherits the variables we
// set, and a JSC_ variable the user set is never replaced.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ztk::desktop {

struct EngineEnvironment {
  std::string profile;
  // To be set, in order: the profile's variables the user has not set.
  std::vector<std::pair<std::string, std::string>> variables;
  // Set when $ZTK_ENGINE names no profile; the default applies then.
  std::string warning;
};

EngineEnvironment engineEnvironment(const std::function<const char*(const char*)>& getenv);

// Puts the profile into this process's environment before anything starts
// a thread or a web process, and says on stderr what was wrong with the
// variable, if anything.
void applyEngineEnvironment();

}  // namespace ztk::desktop
