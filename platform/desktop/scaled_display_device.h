// The display device that keeps the desktop's mode: the game's mode is
// emulated by scaling the full-screen window's contents. See the .cpp.
#pragma once

#include <functional>
#include <optional>

#include "platform/display_device.h"
#include "platform/geometry.h"

namespace ztk::desktop {

class DesktopWindow;

class ScaledDisplayDevice : public DisplayDevice {
 public:
  // `mainWindow` names the window that takes the exclusive level, if any.
  explicit ScaledDisplayDevice(std::function<DesktopWindow*()> mainWindow);
  ~ScaledDisplayDevice() override;

  void setCooperativeLevel(unsigned flags) override;
  bool setDisplayMode(const DisplayMode& mode) override;
  std::vector<DisplayMode> enumDisplayModes() override;
  void release() override;

  // The mode the game believes the screen is in, while it is emulated.
  std::optional<Size> emulatedScreen() const { return emulated_; }

 private:
  DesktopWindow* window() const;
  // The size of the output the main window is on, or else the primary one.
  Size outputSize() const;

  std::function<DesktopWindow*()> mainWindow_;
  bool exclusive_ = false;
  std::optional<Size> emulated_;
};

}  // namespace ztk::desktop
