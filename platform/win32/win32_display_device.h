// The display device of the Windows program: DirectDraw 7 on the main
// window. See the .cpp.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/display_device.h"

struct IDirectDraw7;

namespace ztk {

class Win32DisplayDevice : public DisplayDevice {
 public:
  // `mainWindow` names the window that takes the cooperative level; null
  // while there is none.
  explicit Win32DisplayDevice(std::function<HWND()> mainWindow);
  // Gives the desktop its own mode back: the shell's way out passes here
  // even when it leaves in the middle of full screen.
  ~Win32DisplayDevice() override;
  Win32DisplayDevice(const Win32DisplayDevice&) = delete;
  Win32DisplayDevice& operator=(const Win32DisplayDevice&) = delete;

  void setCooperativeLevel(unsigned flags) override;
  bool setDisplayMode(const DisplayMode& mode) override;
  std::vector<DisplayMode> enumDisplayModes() override;
  // Never throws, whatever became of the window.
  void release() override;

 private:
  IDirectDraw7& device();

  std::function<HWND()> mainWindow_;
  IDirectDraw7* draw_ = nullptr;
  // The window DirectDraw cooperates with, once a level was taken.
  HWND cooperating_ = nullptr;
  // A mode of ours is set; the desktop has to get its own back.
  bool modeChanged_ = false;
};

}  // namespace ztk
