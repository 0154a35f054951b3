// Display modes of the Windows program, through DirectDraw 7.
//
// Implements: the cooperative level on the main window (exclusive full
// screen or normal), setting a display mode, listing the adapter's modes
// (one entry per size and depth, whatever the refresh rates), and giving the
// desktop its own mode back on release and when the device goes.
// Does not implement: surfaces (the Flash control paints the game, nothing
// of ours draws), refresh rates (the adapter's default is taken) and
// adapters other than the primary one.
//
// The DirectDraw object lives from the first call that needs it until
// release(): each entry into full screen gets a fresh one, so no state of an
// earlier switch can hold on to a window or a mode.
#include "platform/win32/win32_display_device.h"

#include <ddraw.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace ztk {

namespace {

std::string withResult(const char* what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return std::string(what) + " (" + code + ")";
}

HRESULT WINAPI collectMode(DDSURFACEDESC2* description, void* context) {
  auto& modes = *static_cast<std::vector<DisplayMode>*>(context);
  const DisplayMode mode{static_cast<int>(description->dwWidth), static_cast<int>(description->dwHeight),
                         static_cast<int>(description->ddpfPixelFormat.dwRGBBitCount)};
  if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
  return DDENUMRET_OK;
}

}  // namespace

Win32DisplayDevice::Win32DisplayDevice(std::function<HWND()> mainWindow)
    : mainWindow_(std::move(mainWindow)) {}

Win32DisplayDevice::~Win32DisplayDevice() {
  release();
}

IDirectDraw7& Win32DisplayDevice::device() {
  if (!draw_) {
    void* created = nullptr;
    const HRESULT result = ::DirectDrawCreateEx(nullptr, &created, IID_IDirectDraw7, nullptr);
    if (FAILED(result) || !created) throw DisplayError(withResult("no DirectDraw 7 device", result));
    draw_ = static_cast<IDirectDraw7*>(created);
  }
  return *draw_;
}

void Win32DisplayDevice::setCooperativeLevel(unsigned flags) {
  const HWND window = mainWindow_ ? mainWindow_() : nullptr;
  if (!window || !::IsWindow(window)) throw DisplayError("no window to attach the display to");
  const HRESULT result = device().SetCooperativeLevel(window, flags);
  if (FAILED(result)) {
    // A device that would not cooperate is of no use to the next attempt.
    release();
    throw DisplayError(withResult("the display refused the cooperative level", result));
  }
  cooperating_ = window;
}

bool Win32DisplayDevice::setDisplayMode(const DisplayMode& mode) {
  // DirectDraw takes sizes unsigned: a negative one would ask for a huge mode.
  if (mode.width <= 0 || mode.height <= 0 || mode.bitsPerPixel <= 0) return false;
  const HRESULT result =
      device().SetDisplayMode(static_cast<DWORD>(mode.width), static_cast<DWORD>(mode.height),
                              static_cast<DWORD>(mode.bitsPerPixel), 0, 0);
  if (FAILED(result)) return false;
  modeChanged_ = true;
  return true;
}

std::vector<DisplayMode> Win32DisplayDevice::enumDisplayModes() {
  std::vector<DisplayMode> modes;
  if (FAILED(device().EnumDisplayModes(0, nullptr, &modes, collectMode))) modes.clear();
  return modes;
}

void Win32DisplayDevice::release() {
  if (draw_) {
    // In this order: only the exclusive owner may give the mode back, and
    // it stops being the owner when it returns to normal cooperation. A
    // window that is gone already takes its level with it.
    if (modeChanged_) draw_->RestoreDisplayMode();
    if (cooperating_ && ::IsWindow(cooperating_)) draw_->SetCooperativeLevel(cooperating_, DDSCL_NORMAL);
    draw_->Release();
    draw_ = nullptr;
  }
  cooperating_ = nullptr;
  modeChanged_ = false;
}

}  // namespace ztk
