// Process-wide settings, written once during start-up before any window
// exists and read-only afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace ztk {

struct StartupSettings {
  std::string SaveDirName = "Quillmoor2";
  std::string GameTitle = "Quillmoor 2";
  bool UseCheats = false;
  bool CheckFS = true;
  bool SharedDir = false;
  std::string ConfigFileName;
  // Whether ConfigFileName existed and could be read at start-up.
  bool ConfigFileLoaded = false;
  std::vector<std::string> ConfigValues;
  std::string FlashWarningText;
  std::string FlashLink;
};

// The executable's folder with a trailing '/'.
std::string executableFolder(Desktop& desktop);

// Defaults, the command line and the configuration file; everything of
// start-up that comes before the runtime check.
StartupSettings loadStartupSettings(Desktop& desktop, FileSystem& files);

// The save folder these settings select, ending in '/'; empty when the
// application-data folder cannot be named.
std::string saveFolderFor(const StartupSettings& settings, Desktop& desktop);

}  // namespace ztk
