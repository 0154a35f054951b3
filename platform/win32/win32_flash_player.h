// The Flash ActiveX control hosted in place in the main window, driven
// through IDispatch by name. See win32_flash_player.cpp.
#pragma once

#include <ocidl.h>
#include <ole2.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/flash_player.h"

namespace ztk::win32 {

class FlashSite;
class FlashEventSink;

class Win32FlashPlayer : public FlashPlayer {
 public:
  Win32FlashPlayer(HWND parent, FlashPlayerEvents& events);
  ~Win32FlashPlayer() override;
  Win32FlashPlayer(const Win32FlashPlayer&) = delete;
  Win32FlashPlayer& operator=(const Win32FlashPlayer&) = delete;

  void setMovie(const std::string& path) override;
  void setScaleMode(int mode) override;
  std::u16string callFunction(const std::u16string& request) override;
  Rect bounds() const override;
  void setBounds(const Rect& bounds) override;
  void destroy() override;
  bool alive() const override;

  // Keyboard focus to the control's window; false when it has none.
  bool focus();

 private:
  bool create(HWND parent);
  void applyInitialSettings();
  void subclassControlWindow();
  // Sets a property by name; false when the control refuses it.
  bool putProperty(const wchar_t* name, VARIANT& value);
  void reportUnplayable();
  static LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  FlashPlayerEvents& events_;
  FlashSite* site_ = nullptr;
  IOleObject* object_ = nullptr;
  IOleInPlaceObject* inPlace_ = nullptr;
  IDispatch* dispatch_ = nullptr;
  IConnectionPoint* eventPoint_ = nullptr;
  DWORD eventCookie_ = 0;
  FlashEventSink* sink_ = nullptr;
  HWND control_ = nullptr;
  WNDPROC controlProc_ = nullptr;
  Rect bounds_;
  bool unplayableReported_ = false;
  // Calls into the control and its events on the stack now.
  int busy_ = 0;
  // Destroyed for the shell; the control itself may still wait to be let go.
  bool retired_ = false;

  struct Busy {
    explicit Busy(Win32FlashPlayer& player) : player(player) { ++player.busy_; }
    ~Busy() { --player.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    Win32FlashPlayer& player;
  };
};

}  // namespace ztk::win32
