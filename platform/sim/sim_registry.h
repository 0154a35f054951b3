// The runtime registry of the simulated desktop.
//
// Implements: a Flash runtime as the scenario sets it (installed with a
// version, not registered, registered without version information, or under a
// path longer than 259 bytes), its server path read into a buffer of the
// asked capacity; the browser automation object, whose creation and
// navigation go to the transcript and whose "IEFrame" window, once made
// visible, stays until the process ends; bringing that window to the front,
// which takes the foreground from the main window.
// Does not implement: version resources of other files (every file answers
// with the runtime's version) and windows of any other class.
#pragma once

#include "platform/runtime_registry.h"
#include "platform/sim/sim_setup.h"
#include "platform/sim/sim_world.h"

namespace ztk::sim {

class SimRegistry : public RuntimeRegistry {
 public:
  SimRegistry(SimWorld& world, RuntimeSetup runtime) : world_(world), runtime_(runtime) {}

  bool createFlashInstance() override;
  std::optional<std::string> flashServerPath(std::size_t capacity) override;
  std::optional<FileVersion> fileVersion(const std::string& path) override;
  std::unique_ptr<Browser> createBrowser() override;
  bool findWindowOfClass(const std::string& className) override;
  void bringWindowOfClassToFront(const std::string& className) override;

 private:
  SimWorld& world_;
  RuntimeSetup runtime_;
  bool browserWindow_ = false;
};

}  // namespace ztk::sim
