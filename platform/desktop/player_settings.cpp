// Player settings from the machine and the environment.
#include "platform/desktop/player_settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ztk::desktop {

namespace {

bool gpuRenderNodePresent() {
  std::error_code error;
  // The error_code overload turns a missing or unreadable /dev/dri into an empty loop, so the
  // answer is false instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

bool PlayerSettings::knownRenderer(const std::string& name) {
  return name == "canvas" || name == "webgl" || name == "wgpu-webgl" || name == "webgpu";
}

PlayerSettings PlayerSettings::forThisMachine() {
  PlayerSettings settings;
  settings.compositing = gpuRenderNodePresent();
  settings.folders = DataFolders::forThisProcess();
  // An unset or unknown $ZTK_RENDERER leaves the default, canvas.
  if (const char* renderer = std::getenv("ZTK_RENDERER"); renderer && knownRenderer(renderer)) {
    settings.renderer = renderer;
  }
  return settings;
}

}  // namespace ztk::desktop
