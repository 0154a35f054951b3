// The display device of the desktop backend: XRandR on the primary output,
// and full screen with keep-above for the exclusive level. See the .cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>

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

 private:
  struct Saved {
    unsigned long crtc;
    unsigned long mode;
  };
  void restoreMode();
  void watchMinimising(DesktopWindow& window);
  void stepAside();
  void comeBack();

  std::function<DesktopWindow*()> mainWindow_;
  bool exclusive_ = false;
  // The desktop's own mode, kept while ours is set.
  std::optional<Saved> saved_;
  // Ours, kept while the game is minimised and the desktop has its own.
  std::optional<Saved> ours_;
  DesktopWindow* watched_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ztk::desktop
