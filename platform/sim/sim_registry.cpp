// The runtime registry of the simulated desktop; sim_registry.h lists what it
// implements and what it leaves out.
#include "platform/sim/sim_registry.h"

namespace ztk::sim {

namespace {
class SimBrowser : public Browser {
 public:
  // frameWindow_ refers to the registry's browserWindow_, so the browser must not outlive that
  // registry.
  SimBrowser(Transcript& transcript, bool& frameWindow) : transcript_(transcript), frameWindow_(frameWindow) {}
  void setVisible(bool visible) override {
    // Once shown, its window stays until the process ends.
    if (visible) frameWindow_ = true;
  }
  void navigate(const std::string& address) override {
    transcript_.line("browser navigate " + Transcript::quote(address));
  }

 private:
  Transcript& transcript_;
  bool& frameWindow_;
};
}  // namespace

// Every runtime kind except None can create an instance.
bool SimRegistry::createFlashInstance() { return runtime_.kind != RuntimeSetup::Kind::None; }

std::optional<std::string> SimRegistry::flashServerPath(std::size_t capacity) {
  std::string path;
  switch (runtime_.kind) {
    case RuntimeSetup::Kind::None:
      return std::nullopt;
    case RuntimeSetup::Kind::LongPath:
      // The path is 35 bytes of folders, 240 of 'x' and 10 of "/Flash.ocx", 285 in all.
      path = "C:/Windows/SysWOW64/Macromed/Flash/" + std::string(240, 'x') + "/Flash.ocx";
      break;
    default:
      path = "C:/Windows/SysWOW64/Macromed/Flash/Flash.ocx";
  }
  // One byte is kept for the terminating null: the 44-byte default path needs a capacity of 45,
  // and 44 gives nullopt.
  if (path.size() + 1 > capacity) return std::nullopt;
  return path;
}

std::optional<FileVersion> SimRegistry::fileVersion(const std::string& /*path*/) {
  if (runtime_.kind == RuntimeSetup::Kind::NoVersion) return std::nullopt;
  return runtime_.version;
}

std::unique_ptr<Browser> SimRegistry::createBrowser() {
  world_.transcript().line("browser create");
  return std::make_unique<SimBrowser>(world_.transcript(), browserWindow_);
}

bool SimRegistry::findWindowOfClass(const std::string& className) {
  // Only "IEFrame" is found, and only after a browser was made visible.
  return className == "IEFrame" && browserWindow_;
}

void SimRegistry::bringWindowOfClassToFront(const std::string& className) {
  // Without that window this does nothing, not even a transcript line.
  if (!findWindowOfClass(className)) return;
  world_.transcript().line("browser front");
  world_.setForeground(Foreground::Other);
}

}  // namespace ztk::sim
