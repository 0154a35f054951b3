// The runtime registry of the desktop backend: the "Flash runtime" is Ruffle
// beside the executable, played in WebKitGTK. See the .cpp.
#pragma once

#include "platform/desktop/install_layout.h"
#include "platform/runtime_registry.h"

namespace ztk::desktop {

class DesktopRegistry : public RuntimeRegistry {
 public:
  explicit DesktopRegistry(InstallLayout layout) : layout_(std::move(layout)) {}

  bool createFlashInstance() override;
  std::optional<std::string> flashServerPath(std::size_t capacity) override;
  std::optional<FileVersion> fileVersion(const std::string& path) override;
  std::unique_ptr<Browser> createBrowser() override;
  bool findWindowOfClass(const std::string& className) override;
  void bringWindowOfClassToFront(const std::string& className) override;

 private:
  InstallLayout layout_;
};

}  // namespace ztk::desktop
