// The main window of the Windows program, owned by the application's hidden
// window, with the Flash control as its child. See win32_window.cpp.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/win32/win32_flash_player.h"
#include "platform/window.h"

namespace ztk::win32 {

// Implements the Window port on a Win32 window created with the given owner handle, holding the
// Flash control in a Win32FlashPlayer it owns. windowProc is the static window procedure and
// handle(UINT, WPARAM, LPARAM) the per-message member that answers it. Window events go to the
// WindowEvents reference, which doubles as the hot-key target. Caption, border and form style are
// kept in fields beside the handle, and timers_ records the running timer ids that timerRunning
// reports.
class Win32Window : public Window {
 public:
  // Only a reference to events is kept, in events_, so that object must outlive the window.
  Win32Window(HWND owner, WindowEvents& events, FlashPlayerEvents& flashEvents);
  ~Win32Window() override;

  std::string caption() const override;
  void setCaption(const std::string& caption) override;
  BorderStyle border() const override;
  void setBorder(BorderStyle border) override;
  FormStyle formStyle() const override;
  void setFormStyle(FormStyle style) override;
  void setTopmost(bool topmost) override;
  void sendToBottom() override;
  Point position() const override;
  void setLeft(int left) override;
  void setTop(int top) override;
  Size clientSize() const override;
  void setClientWidth(int width) override;
  void setClientHeight(int height) override;
  Size outerSize() const override;
  void centreOnScreen() override;
  void repaint() override;
  WindowState state() const override;
  void setState(WindowState state) override;
  bool visible() const override;
  void show() override;
  void hide() override;
  void destroy() override;
  bool isForeground() const override;
  void setFocus() override;
  void sendSetFocus() override;
  void bringApplicationToFront() override;
  void restoreApplication() override;
  void defaultSysCommand(unsigned command) override;
  std::optional<WindowPlacement> placement() const override;
  void setPlacement(const WindowPlacement& placement) override;
  void startTimer(int id, unsigned intervalMs, std::string_view name) override;
  void stopTimer(int id) override;
  bool timerRunning(int id) const override;
  void appendTrace(const std::string& line) override;
  void setPanelCaption(const std::string& text) override;
  FlashPlayer& flashPlayer() override;

  // hwnd_ starts as nullptr, so this returns null until a handle has been assigned.
  HWND handle() const { return hwnd_; }
  // Returns events_ itself, so hot-key notifications reach the same object as the window events.
  HotKeyTarget& hotKeyTarget() { return events_; }
  // Called once when the window's handle goes.
  void onDestroyed(std::function<void()> handler) { destroyedHandlers_.push_back(std::move(handler)); }

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  DWORD style() const;
  void resizeClient(Size client);
  void setPosition(Point position);

  WindowEvents& events_;
  HWND hwnd_ = nullptr;
  // Owned through unique_ptr, so the player is destroyed together with this object.
  std::unique_ptr<Win32FlashPlayer> player_;
  std::string caption_;
  BorderStyle border_ = BorderStyle::Single;
  FormStyle formStyle_ = FormStyle::Normal;
  // Ids started and not yet stopped; being a set, starting an id twice records it once.
  std::set<int> timers_;
  // The state asked for while the window was hidden; showing applies it.
  WindowState hiddenState_ = WindowState::Normal;
  // The lParam of the WM_SYSCOMMAND being handled, for its default processing.
  LPARAM sysCommandParam_ = 0;
  // Filled by onDestroyed in the order the handlers were added.
  std::vector<std::function<void()>> destroyedHandlers_;
};

}  // namespace ztk::win32
