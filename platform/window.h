// Window port: the main window and its timers. The Flash control is its only
// child control that the shell talks to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/flash_player.h"
#include "platform/geometry.h"

namespace ztk {

enum class BorderStyle { Single, None };
enum class FormStyle { Normal, StayOnTop };
enum class WindowState { Normal, Minimized, Maximized };

// What GetWindowPlacement would hand back: the window's outer rectangle in
// its normal state, and its state.
struct WindowPlacement {
  Rect normalBounds;
  WindowState state = WindowState::Normal;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual std::string caption() const = 0;
  virtual void setCaption(const std::string& caption) = 0;
  virtual BorderStyle border() const = 0;
  // Changing the border keeps the outer size; the client area follows.
  virtual void setBorder(BorderStyle border) = 0;
  virtual FormStyle formStyle() const = 0;
  // The stay-on-top style itself, which the window keeps until changed.
  virtual void setFormStyle(FormStyle style) = 0;
  // Moves the window into or out of the topmost z-order band only.
  virtual void setTopmost(bool topmost) = 0;
  virtual void sendToBottom() = 0;

  // Outer position of the window.
  virtual Point position() const = 0;
  virtual void setLeft(int left) = 0;
  virtual void setTop(int top) = 0;
  virtual Size clientSize() const = 0;
  virtual void setClientWidth(int width) = 0;
  virtual void setClientHeight(int height) = 0;
  virtual Size outerSize() const = 0;
  // Moves the window to the centre of the primary screen.
  virtual void centreOnScreen() = 0;
  virtual void repaint() = 0;

  virtual WindowState state() const = 0;
  virtual void setState(WindowState state) = 0;
  virtual bool visible() const = 0;
  // Showing the window for the first time raises WindowEvents::onShow.
  virtual void show() = 0;
  virtual void hide() = 0;
  // The window's handle goes; timers and hot keys registered on it end.
  virtual void destroy() = 0;

  virtual bool isForeground() const = 0;
  // Keyboard focus to the window, which hands it on to its active control.
  virtual void setFocus() = 0;
  // WM_SETFOCUS sent to the window synchronously.
  virtual void sendSetFocus() = 0;
  // The application object's BringToFront and Restore.
  virtual void bringApplicationToFront() = 0;
  virtual void restoreApplication() = 0;
  // The default processing of a system command (SC_MINIMIZE minimises).
  virtual void defaultSysCommand(unsigned command) = 0;

  virtual std::optional<WindowPlacement> placement() const = 0;
  virtual void setPlacement(const WindowPlacement& placement) = 0;

  // Window timers: starting a running timer changes nothing. `name` is the
  // timer component's name, for diagnostics.
  virtual void startTimer(int id, unsigned intervalMs, std::string_view name) = 0;
  virtual void stopTimer(int id) = 0;
  virtual bool timerRunning(int id) const = 0;

  // The window's hidden diagnostics: a trace list and a panel caption that
  // the user never sees.
  virtual void appendTrace(const std::string& line) = 0;
  virtual void setPanelCaption(const std::string& text) = 0;

  virtual FlashPlayer& flashPlayer() = 0;
};

}  // namespace ztk
