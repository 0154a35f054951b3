// The facts of the simulated desktop that a scenario or a test fixes before
// start, and the fixed paths every run shares. Data only: SimPlatform hands
// each port the facts it serves, and the runner lays out the disk (the movie
// file, the application-data folders) from the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display_device.h"
#include "platform/geometry.h"
#include "platform/runtime_registry.h"

namespace ztk::sim {

inline constexpr const char* kExecutablePath = "C:/Games/Quillmoor2/ztk.exe";
inline constexpr const char* kCommonAppData = "C:/ProgramData";

struct TaskbarSetup {
  int height = 40;
  bool onTop = true;
  bool autoHide = false;
};

struct RuntimeSetup {
  enum class Kind { Installed, None, NoVersion, LongPath };
  Kind kind = Kind::Installed;
  FileVersion version{11, 1, 102, 55};
};

struct DesktopSetup {
  Size screen{1920, 1080};
  std::optional<int> dpi = 96;
  int monitors = 1;
  std::optional<TaskbarSetup> taskbar = TaskbarSetup{};
  std::string commandLine;  // after the program name, as typed
  bool moviePresent = true;
  RuntimeSetup runtime;
  std::optional<std::vector<DisplayMode>> modes;  // default: the screen's and 1024x768, at 32
  bool speech = true;
  std::optional<std::string> appData = std::string("C:/Users/player/AppData/Roaming");
};

}  // namespace ztk::sim
