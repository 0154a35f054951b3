// The desktop program's data and cache folders from the XDG environment.
#include "platform/desktop/data_folders.h"

#include <cstdlib>
#include <optional>

namespace ztk::desktop {

namespace {

std::optional<std::string> baseFolder(const std::function<const char*(const char*)>& getenv,
                                      const char* variable, const char* underHome) {
  const char* value = getenv(variable);
  if (value && value[0] == '/') return std::string(value);
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + underHome;
  return std::nullopt;
}

}  // namespace

DataFolders DataFolders::fromEnvironment(const std::function<const char*(const char*)>& getenv) {
  DataFolders folders;
  if (auto data = baseFolder(getenv, "XDG_DATA_HOME", "/.local/share")) {
    folders.webData = *data + "/ztk/web";
    folders.sharedObjects = *data + "/ztk/shared-objects";
  }
  if (auto cache = baseFolder(getenv, "XDG_CACHE_HOME", "/.cache")) {
    folders.webCache = *cache + "/ztk";
  } else if (!folders.webData.empty()) {
    // Left to WebKit, the caches would go where its default guesses.
    folders.webCache = folders.webData + "/cache";
  }
  return folders;
}

DataFolders DataFolders::forThisProcess() {
  return fromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace ztk::desktop
