// Runtime registry on the desktop backend.
//
// Implements: the player "instance" as the presence of Ruffle's loader and
// WebAssembly module and of the page beside the executable (WebKitGTK is
// linked in, and a display was opened before anything asks); the server path
// as the Ruffle folder; its version as the Flash Player version Ruffle
// emulates, 32.0.0.0; the browser object as the desktop's default handler for
// addresses (GIO), with its "window" known to exist once it opened one.
// Does not implement: bringing that browser to the front (another program's
// window; the desktop decides), nor opening the same address twice in a row
// (the one browser window would show it again; a second tab is noise).
#include "platform/desktop/desktop_registry.h"

#include <gio/gio.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace ztk::desktop {

namespace {

bool browserOpened = false;

class DesktopBrowser : public Browser {
 public:
  void setVisible(bool) override {}
  void navigate(const std::string& address) override {
    if (address.empty() || address == last_) return;
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
      std::string why = error ? error->message : "no handler";
      if (error) g_error_free(error);
      throw std::runtime_error("cannot open " + address + ": " + why);
    }
    last_ = address;
    browserOpened = true;
  }

 private:
  std::string last_;
};

}  // namespace

bool DesktopRegistry::createFlashInstance() {
  return layout_.ruffleUsable() && layout_.pageUsable();
}

std::optional<std::string> DesktopRegistry::flashServerPath(std::size_t capacity) {
  std::error_code error;
  if (!std::filesystem::is_directory(layout_.ruffleFolder, error)) return std::nullopt;
  if (layout_.ruffleFolder.size() + 1 > capacity) return std::nullopt;
  return layout_.ruffleFolder;
}

std::optional<FileVersion> DesktopRegistry::fileVersion(const std::string& path) {
  if (path != layout_.ruffleFolder || !layout_.ruffleUsable()) return std::nullopt;
  return FileVersion{32, 0, 0, 0};
}

std::unique_ptr<Browser> DesktopRegistry::createBrowser() { return std::make_unique<DesktopBrowser>(); }

bool DesktopRegistry::findWindowOfClass(const std::string&) { return browserOpened; }

void DesktopRegistry::bringWindowOfClassToFront(const std::string&) {}

}  // namespace ztk::desktop
