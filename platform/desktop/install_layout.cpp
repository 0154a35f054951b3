// Finds the program's folder and checks that the player's parts are there.
#include "platform/desktop/install_layout.h"

#include <filesystem>
#include <system_error>

namespace ztk::desktop {

namespace fs = std::filesystem;

InstallLayout InstallLayout::ofThisProcess() {
  std::error_code error;
  // A read failure gives an empty path instead of throwing; around still builds a layout from it,
  // and the usable checks then report what is missing.
  auto self = fs::read_symlink("/proc/self/exe", error);
  return around(error ? std::string() : self.string());
}

InstallLayout InstallLayout::around(const std::string& executable) {
  InstallLayout layout;
  layout.executable = executable;
  // parent_path drops the file name, so an executable at /opt/ztk/ztk gives the folder /opt/ztk.
  layout.folder = fs::path(executable).parent_path().string();
  layout.pageFolder = layout.folder + "/page";
  layout.ruffleFolder = layout.folder + "/ruffle";
  return layout;
}

bool InstallLayout::ruffleUsable() const {
  std::error_code error;
  if (!fs::is_regular_file(ruffleFolder + "/ruffle.js", error)) return false;
  // With the error_code overload a missing or unreadable folder is an empty iteration, so the
  // result is false instead of an exception.
  for (const auto& entry : fs::directory_iterator(ruffleFolder, error)) {
    if (entry.path().extension() == ".wasm" && entry.is_regular_file(error)) return true;
  }
  return false;
}

bool InstallLayout::pageUsable() const {
  std::error_code error;
  return fs::is_regular_file(pageFolder + "/index.html", error) &&
         fs::is_regular_file(pageFolder + "/bridge.js", error);
}

}  // namespace ztk::desktop
