// The main window of the desktop backend: a GtkWindow whose client area is a
// GtkFixed holding the Flash control. See desktop_window.cpp.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/desktop_flash_player.h"
#include "platform/events.h"
#include "platform/window.h"

namespace ztk::desktop {

class DesktopWindow : public Window {
 public:
  DesktopWindow(const InstallLayout& layout, const PlayerSettings& settings, WindowEvents& events,
                FlashPlayerEvents& flashEvents);
  ~DesktopWindow() override;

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

  // Full screen and keep-above for the display device's exclusive mode.
  void setExclusive(bool exclusive);
  // While `mode` is set the client area stands for a screen of that size,
  // shown on the whole `output` the full-screen window covers: the player is
  // scaled from the one to the other and its input mapped back (letterbox.h).
  void emulateScreen(std::optional<Size> mode, Size output = {});
  // The display-change notice, as the window system sends it after a mode
  // switch: from the main loop, once the switch has returned.
  void announceDisplayChange();
  bool destroyed() const { return window_ == nullptr; }
  GtkWindow* gtkWindow() const { return window_; }
  HotKeyTarget& hotKeyTarget() { return events_; }
  // Called once when the window goes (hot keys registered on it end).
  void onDestroyed(std::function<void()> handler) { destroyedHandlers_.push_back(std::move(handler)); }
  // Called each time the window is minimised (true) or comes back (false).
  void onMinimisedChanged(std::function<void(bool)> handler) {
    minimisedHandlers_.push_back(std::move(handler));
  }

 private:
  struct Timer;
  void applyClientSize();
  void layoutPlayer();
  // Runs `step` from the main loop, unless the window has gone by then.
  void later(void (*step)(DesktopWindow&));
  Size frameInsets() const;

  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onActiveChanged(GObject*, GParamSpec*, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean onWindowButton(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onWindowKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static void onScreenChanged(GdkScreen*, gpointer self);
  static void onPaintedForFullscreen(GdkFrameClock* clock, gpointer self);
  void fullscreenNow();
  static gboolean onClientDraw(GtkWidget* widget, cairo_t* cairo, gpointer self);

  WindowEvents& events_;
  GtkWindow* window_ = nullptr;
  GtkFixed* client_ = nullptr;
  std::unique_ptr<DesktopFlashPlayer> player_;
  std::string caption_;
  BorderStyle border_ = BorderStyle::Single;
  FormStyle formStyle_ = FormStyle::Normal;
  Point position_;
  Size clientSize_{775, 562};
  // The window manager's frame as last measured while it was there.
  mutable Size knownFrameInsets_{};
  WindowState state_ = WindowState::Normal;
  bool visible_ = false;
  bool active_ = false;
  // Minimising of our own making is not the user's minimise.
  int selfIconify_ = 0;
  std::map<int, std::shared_ptr<Timer>> timers_;
  std::set<unsigned> keysDown_;
  std::vector<std::function<void()>> destroyedHandlers_;
  std::vector<std::function<void(bool)>> minimisedHandlers_;
  gulong screenHandler_ = 0;
  bool centreOnceFramed_ = false;
  bool exclusive_ = false;
  GdkFrameClock* fullscreenClock_ = nullptr;
  gulong fullscreenHandler_ = 0;
  guint fullscreenTimeout_ = 0;
  std::optional<Size> emulated_;
  Size output_{};
  std::shared_ptr<bool> lifetime_;
};

}  // namespace ztk::desktop
