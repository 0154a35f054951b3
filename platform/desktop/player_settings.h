// How the player is run: which Ruffle renderer, whether WebKit may composite
// on the GPU, how long start-up messages are held for a movie that has not
// registered its callbacks yet, and where the web view and the movie keep
// their data.
#pragma once

#include <string>

#include "platform/desktop/data_folders.h"

namespace ztk::desktop {

struct PlayerSettings {
  // "canvas", "webgl", "wgpu-webgl" or "webgpu". Canvas is the default: it
  // is the cheapest without a GPU, it has not crashed here (wgpu-webgl did),
  // and it draws the movie's colours right (webgl turns 0xFFFFE0 white).
  std::string renderer = "canvas";
  // WebKit's accelerated compositing; off unless a GPU render node exists.
  bool compositing = false;
  // How long a message for the movie waits for the movie's callback once
  // the movie has loaded (the player bounds the loading itself, see
  // startup_watchdog.h).
  unsigned holdMs = 5000;
  DataFolders folders;

  // Defaults for this machine, then $ZTK_RENDERER, then --renderer=NAME.
  static PlayerSettings forThisMachine();
  static bool knownRenderer(const std::string& name);
};

}  // namespace ztk::desktop
