#include "settings/startup_settings.h"

#include "settings/config_file.h"
#include "platform/win_constants.h"

namespace ztk {

std::string executableFolder(Desktop& desktop) {
  const std::string path = desktop.executablePath();
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

StartupSettings loadStartupSettings(Desktop& desktop, FileSystem& files) {
  StartupSettings settings;

  // Only the whole argument counts, compared exactly: "usecheats" is not a
  // switch, and "useCheats" in second place has no effect.
  const std::vector<std::string> args = desktop.arguments();
  if (!args.empty() && args[0] == "useCheats") settings.UseCheats = true;
  if ((args.size() > 1 && args[1] == "noCheckFS") || (!args.empty() && args[0] == "noCheckFS")) {
    settings.CheckFS = false;
  }

  settings.ConfigFileName = executableFolder(desktop) + "CONFIG/application.ini";
  if (auto lines = loadConfigFile(files, settings.ConfigFileName)) {
    settings.ConfigFileLoaded = true;
    settings.ConfigValues = std::move(*lines);
  }
  if (std::string dir = configValue(settings.ConfigValues, "SaveDir"); !dir.empty()) {
    settings.SaveDirName = std::move(dir);
  }
  // Only exactly "1": "true", "01" or "1 " leave the per-user folder.
  if (configValue(settings.ConfigValues, "sharedDir") == "1") settings.SharedDir = true;
  return settings;
}

std::string saveFolderFor(const StartupSettings& settings, Desktop& desktop) {
  const std::optional<std::string> base =
      desktop.specialFolder(settings.SharedDir ? win::CSIDL_COMMON_APPDATA : win::CSIDL_APPDATA);
  if (!base || base->empty()) return {};
  std::string folder = *base;
  // The desktop may name the folder with either separator; an existing
  // trailing one of either kind is the delimiter.
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + "QRB/" + settings.SaveDirName + "/";
}

}  // namespace ztk
