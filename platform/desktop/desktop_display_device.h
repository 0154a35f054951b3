// The display device of the desktop backend: XRandR on the primary output,
// and full screen with keep-above for the exclusive level. See the .cpp.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/display_device.h"
#include "platform/geometry.h"

namespace ztk::desktop {

class DesktopWindow;

// The primary output's size in device pixels as the X server has it now;
// nothing without XRandR. GDK learns of a mode change only when it next
// reads its events, and the shell measures the screen right after changing
// its mode.
std::optional<Size> currentPrimaryOutputSize();

class DesktopDisplayDevice : public DisplayDevice {
 public:
  // `mainWindow` names the window that takes the exclusive level, if any.
  explicit DesktopDisplayDevice(std::function<DesktopWindow*()> mainWindow);
  ~DesktopDisplayDevice() override;

  void setCooperativeLevel(unsigned flags) override;
  bool setDisplayMode(const DisplayMode& mode) override;
  std::vector<DisplayMode> enumDisplayModes() override;
  void release() override;

  // Gives the desktop its own mode back from any thread, on an X connection
  // of its own: for a terminating signal while the main loop is stuck. Only
  // the mode; the window goes with the process.
  void restoreFromAnyThread();

 private:
  struct Saved {
    unsigned long crtc;
    unsigned long mode;
  };
  std::optional<Saved> saved() const;
  void setSaved(std::optional<Saved> saved);
  void restoreMode();
  void watchMinimising(DesktopWindow& window);
  void stepAside();
  void comeBack();

  std::function<DesktopWindow*()> mainWindow_;
  bool exclusive_ = false;
  // The X display's name, for a connection of our own off the main thread.
  std::string displayName_;
  // The desktop's own mode, kept while ours is set; read from any thread.
  mutable std::mutex savedMutex_;
  std::optional<Saved> saved_;
  // Ours, kept while the game is minimised and the desktop has its own.
  std::optional<Saved> ours_;
  DesktopWindow* watched_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ztk::desktop
