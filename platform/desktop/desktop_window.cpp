// Main window of the desktop backend, on GTK 3.
//
// Implements: caption (cut to what the window system takes), border
// (decorations), stay-on-top and the topmost band (keep-above), bottom of the
// stack, position and client size, minimise and maximise, show/hide/destroy,
// foreground and focus, placement, window timers, the Flash control as the
// only child; events: close box (delete-event),
// activation (is-active), the user's minimise (window-state, reported as
// SC_MINIMIZE), right button outside the player, display change (screen
// size-changed), and keys while no child has the focus.
// Does not implement: the z-order against other programs beyond what the
// window manager honours (keep-above and lower are requests), and the
// system menu's other commands (the window manager owns that menu).
#include "platform/desktop/desktop_window.h"

#include <algorithm>

#include "platform/desktop/callback_guard.h"
#include "platform/desktop/client_area.h"
#include "platform/desktop/input_messages.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/letterbox.h"
#include "platform/desktop/window_caption.h"
#include "platform/win_constants.h"

namespace ztk::desktop {

struct DesktopWindow::Timer {
  DesktopWindow* window;
  std::weak_ptr<bool> alive;
  int id;
  guint source = 0;
};

DesktopWindow::DesktopWindow(const InstallLayout& layout, const PlayerSettings& settings,
                             WindowEvents& events, FlashPlayerEvents& flashEvents)
    : events_(events), lifetime_(std::make_shared<bool>(true)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref_sink(window_);
  gtk_window_set_resizable(window_, FALSE);
  gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_NORMAL);
  gtk_window_set_icon_name(window_, "ztk");
  client_ = newClientArea();
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(client_));
  // Behind the player the client area is black, as the game's display
  // surface is: the bars beside a scaled screen, and any strip the player
  // leaves uncovered in a window.
  g_signal_connect(client_, "draw", G_CALLBACK(onClientDraw), this);
  gtk_widget_show(GTK_WIDGET(client_));
  gtk_widget_add_events(GTK_WIDGET(window_), GDK_BUTTON_PRESS_MASK);

  player_ = std::make_unique<DesktopFlashPlayer>(layout, settings, flashEvents, client_);
  player_->setBounds({0, 0, clientSize_.width, clientSize_.height});
  applyClientSize();

  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(onActiveChanged), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(onWindowButton), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onWindowKey), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(onWindowKey), this);
  screenHandler_ = g_signal_connect(gdk_screen_get_default(), "size-changed",
                                    G_CALLBACK(onScreenChanged), this);
}

DesktopWindow::~DesktopWindow() {
  lifetime_.reset();
  destroy();
}

std::string DesktopWindow::caption() const { return caption_; }

void DesktopWindow::setCaption(const std::string& caption) {
  caption_ = caption;
  if (window_) gtk_window_set_title(window_, windowSystemCaption(caption).c_str());
}

BorderStyle DesktopWindow::border() const { return border_; }

void DesktopWindow::setBorder(BorderStyle border) {
  if (border == border_ || !window_) {
    border_ = border;
    return;
  }
  // The outer size stays; the client area grows or shrinks by the frame.
  Size insets = frameInsets();
  Size outer = outerSize();
  border_ = border;
  gtk_window_set_decorated(window_, border == BorderStyle::Single);
  clientSize_ = border == BorderStyle::None
                    ? outer
                    : Size{std::max(outer.width - insets.width, 1), std::max(outer.height - insets.height, 1)};
  applyClientSize();
}

FormStyle DesktopWindow::formStyle() const { return formStyle_; }

void DesktopWindow::setFormStyle(FormStyle style) {
  formStyle_ = style;
  setTopmost(style == FormStyle::StayOnTop);
}

void DesktopWindow::setTopmost(bool topmost) {
  if (window_) gtk_window_set_keep_above(window_, topmost);
}

void DesktopWindow::sendToBottom() {
  if (!window_) return;
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_))) gdk_window_lower(gdk);
}

Point DesktopWindow::position() const { return position_; }

void DesktopWindow::setLeft(int left) {
  centreOnceFramed_ = false;
  position_.x = left;
  if (window_) gtk_window_move(window_, position_.x, position_.y);
}

void DesktopWindow::setTop(int top) {
  centreOnceFramed_ = false;
  position_.y = top;
  if (window_) gtk_window_move(window_, position_.x, position_.y);
}

Size DesktopWindow::clientSize() const { return clientSize_; }

void DesktopWindow::setClientWidth(int width) {
  clientSize_.width = width;
  applyClientSize();
}

void DesktopWindow::setClientHeight(int height) {
  clientSize_.height = height;
  applyClientSize();
}

void DesktopWindow::applyClientSize() {
  if (!window_) return;
  // The full-screen window has the output's size whatever the game asks;
  // the game's sizes are kept for when the emulation ends. Nothing may hold
  // the window larger than an output smaller than the emulated screen.
  if (emulated_) {
    gtk_widget_set_size_request(GTK_WIDGET(client_), 1, 1);
    return;
  }
  gtk_widget_set_size_request(GTK_WIDGET(client_), std::max(clientSize_.width, 1),
                              std::max(clientSize_.height, 1));
  gtk_window_resize(window_, std::max(clientSize_.width, 1), std::max(clientSize_.height, 1));
}

// The window manager's frame around the client area, when it has one.
Size DesktopWindow::frameInsets() const {
  if (!window_ || border_ == BorderStyle::None) return {};
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!gdk) return knownFrameInsets_;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  int width = gdk_window_get_width(gdk);
  int height = gdk_window_get_height(gdk);
  const Size measured{std::max(frame.width - width, 0), std::max(frame.height - height, 0)};
  // Just after the decorations come back (leaving full screen) the window
  // manager has not framed the window again, and the frame measures
  // nothing, or only its sides while the title bar is still to come. It will
  // get the frame it had, and sizes computed now (the saved placement's
  // client area, the place that centres it) must allow for it.
  const bool partial = measured.width == 0 || measured.height == 0;
  if (partial && knownFrameInsets_ != Size{}) return knownFrameInsets_;
  if (measured == Size{}) return knownFrameInsets_;
  knownFrameInsets_ = measured;
  return measured;
}

Size DesktopWindow::outerSize() const {
  Size insets = frameInsets();
  return {clientSize_.width + insets.width, clientSize_.height + insets.height};
}

void DesktopWindow::centreOnScreen() {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
  if (!monitor) monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  Size outer = outerSize();
  // Before the window manager has framed the window for the first time its
  // frame is unknown, and the window would be centred without it: it is
  // centred again once the frame is there, so that a later centring (leaving
  // full screen) puts it in the same place.
  centreOnceFramed_ = border_ == BorderStyle::Single && outer == clientSize_;
  // Halves taken apart, as the shell centres the window when it leaves full
  // screen: both put it in the same place.
  position_ = {area.x + area.width / 2 - outer.width / 2, area.y + area.height / 2 - outer.height / 2};
  if (window_) gtk_window_move(window_, position_.x, position_.y);
}

void DesktopWindow::repaint() {
  if (window_) gtk_widget_queue_draw(GTK_WIDGET(window_));
}

WindowState DesktopWindow::state() const { return state_; }

void DesktopWindow::setState(WindowState state) {
  if (!window_) return;
  switch (state) {
    case WindowState::Minimized:
      // Already minimised by the user (the shell minimises again in its
      // answer to SC_MINIMIZE): no state change will come to be ours.
      if (state_ != WindowState::Minimized) {
        ++selfIconify_;
        gtk_window_iconify(window_);
      }
      break;
    case WindowState::Maximized:
      gtk_window_maximize(window_);
      break;
    case WindowState::Normal:
      gtk_window_deiconify(window_);
      gtk_window_unmaximize(window_);
      break;
  }
  state_ = state;
}

bool DesktopWindow::visible() const { return visible_; }

void DesktopWindow::show() {
  if (!window_) return;
  gtk_window_move(window_, position_.x, position_.y);
  gtk_widget_show(GTK_WIDGET(window_));
  visible_ = true;
  player_->focus();
  events_.onShow();
}

void DesktopWindow::hide() {
  if (!window_) return;
  gtk_widget_hide(GTK_WIDGET(window_));
  visible_ = false;
}

void DesktopWindow::destroy() {
  if (!window_) return;
  for (auto& [id, timer] : timers_) g_source_remove(timer->source);
  timers_.clear();
  if (screenHandler_) g_signal_handler_disconnect(gdk_screen_get_default(), screenHandler_);
  screenHandler_ = 0;
  if (fullscreenHandler_) g_signal_handler_disconnect(fullscreenClock_, fullscreenHandler_);
  fullscreenHandler_ = 0;
  if (fullscreenTimeout_) g_source_remove(fullscreenTimeout_);
  fullscreenTimeout_ = 0;
  player_->destroy();
  GtkWindow* window = window_;
  window_ = nullptr;
  visible_ = false;
  gtk_widget_destroy(GTK_WIDGET(window));
  g_object_unref(window);
  auto handlers = std::move(destroyedHandlers_);
  for (auto& handler : handlers) handler();
}

bool DesktopWindow::isForeground() const { return window_ && active_; }

void DesktopWindow::setFocus() {
  if (!window_) return;
  gtk_window_present(window_);
  player_->focus();
}

void DesktopWindow::sendSetFocus() { player_->focus(); }

void DesktopWindow::bringApplicationToFront() {
  if (window_ && visible_) gtk_window_present(window_);
}

void DesktopWindow::restoreApplication() {
  if (!window_) return;
  gtk_window_deiconify(window_);
  if (state_ == WindowState::Minimized) state_ = WindowState::Normal;
}

void DesktopWindow::defaultSysCommand(unsigned command) {
  switch (command) {
    case win::SC_MINIMIZE: setState(WindowState::Minimized); break;
    case win::SC_MAXIMIZE: setState(WindowState::Maximized); break;
    case win::SC_RESTORE: setState(WindowState::Normal); break;
    case win::SC_CLOSE: events_.onCloseRequest(); break;
    default: break;
  }
}

std::optional<WindowPlacement> DesktopWindow::placement() const {
  if (!window_) return std::nullopt;
  Size outer = outerSize();
  return WindowPlacement{{position_.x, position_.y, outer.width, outer.height}, state_};
}

void DesktopWindow::setPlacement(const WindowPlacement& placement) {
  centreOnceFramed_ = false;
  Size insets = frameInsets();
  position_ = {placement.normalBounds.left, placement.normalBounds.top};
  clientSize_ = {std::max(placement.normalBounds.width - insets.width, 1),
                 std::max(placement.normalBounds.height - insets.height, 1)};
  if (window_) gtk_window_move(window_, position_.x, position_.y);
  applyClientSize();
  setState(placement.state);
}

void DesktopWindow::startTimer(int id, unsigned intervalMs, std::string_view) {
  if (!window_ || timers_.contains(id)) return;
  auto timer = std::make_shared<Timer>(Timer{this, lifetime_, id});
  timer->source = g_timeout_add(
      intervalMs,
      +[](gpointer raw) -> gboolean {
        auto* timer = static_cast<Timer*>(raw);
        if (timer->alive.expired()) return G_SOURCE_REMOVE;
        DesktopWindow* window = timer->window;
        int id = timer->id;
        guarded([&] { window->events_.onTimer(id); });
        return G_SOURCE_CONTINUE;
      },
      timer.get());
  timers_[id] = timer;
}

void DesktopWindow::stopTimer(int id) {
  auto found = timers_.find(id);
  if (found == timers_.end()) return;
  g_source_remove(found->second->source);
  timers_.erase(found);
}

bool DesktopWindow::timerRunning(int id) const { return timers_.contains(id); }

// Never shown; G_MESSAGES_DEBUG=ztk prints them for whoever investigates.
void DesktopWindow::appendTrace(const std::string& line) {
  g_log("ztk", G_LOG_LEVEL_DEBUG, "trace %s", line.c_str());
}

void DesktopWindow::setPanelCaption(const std::string& text) {
  g_log("ztk", G_LOG_LEVEL_DEBUG, "panel %s", text.c_str());
}

FlashPlayer& DesktopWindow::flashPlayer() { return *player_; }

void DesktopWindow::setExclusive(bool exclusive) {
  if (!window_) return;
  gtk_window_set_keep_above(window_, exclusive || formStyle_ == FormStyle::StayOnTop);
  exclusive_ = exclusive;
  if (!exclusive) {
    gtk_window_unfullscreen(window_);
    return;
  }
  // Full screen once the window has drawn itself as the shell leaves it
  // (without its border, its player laid out for the output): GTK may hand
  // the compositor a frame it drew before the request, and a Wayland
  // compositor ends a client whose full-screen frame is larger than the
  // output, as a window with its title bar is on a screen too small for it.
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_));
  if (!clock || !gtk_widget_get_mapped(GTK_WIDGET(window_))) {
    gtk_window_fullscreen(window_);
    return;
  }
  if (fullscreenHandler_ == 0) {
    fullscreenClock_ = clock;
    fullscreenHandler_ = g_signal_connect(clock, "after-paint", G_CALLBACK(onPaintedForFullscreen), this);
    // A window the window manager is framing anew (its border just went)
    // may not be painted for a while; full screen must come all the same.
    fullscreenTimeout_ = g_timeout_add(
        250,
        +[](gpointer self) -> gboolean {
          auto* window = static_cast<DesktopWindow*>(self);
          window->fullscreenTimeout_ = 0;
          window->fullscreenNow();
          return G_SOURCE_REMOVE;
        },
        this);
  }
  gtk_widget_queue_draw(GTK_WIDGET(window_));
}

void DesktopWindow::onPaintedForFullscreen(GdkFrameClock*, gpointer self) {
  static_cast<DesktopWindow*>(self)->fullscreenNow();
}

void DesktopWindow::fullscreenNow() {
  if (fullscreenHandler_) g_signal_handler_disconnect(fullscreenClock_, fullscreenHandler_);
  fullscreenHandler_ = 0;
  if (fullscreenTimeout_) g_source_remove(fullscreenTimeout_);
  fullscreenTimeout_ = 0;
  if (window_ && exclusive_) gtk_window_fullscreen(window_);
}

void DesktopWindow::emulateScreen(std::optional<Size> mode, Size output) {
  if (!window_ || (emulated_ == mode && output_ == output)) return;
  emulated_ = mode;
  output_ = output;
  // A window of fixed size keeps the size it had until it has drawn itself
  // at the new one, and a Wayland compositor ends a client whose full-screen
  // window is larger than the output, even for a frame.
  gtk_window_set_resizable(window_, mode.has_value());
  applyClientSize();
  layoutPlayer();
}

// Laid out for the output rather than for the window's size now: the window
// reaches the output's size only once the window system has made it full
// screen, and a player laid out larger than the output meanwhile would hold
// it larger (a Wayland compositor ends a client whose full-screen window is
// larger than the output, even for a frame).
void DesktopWindow::layoutPlayer() {
  if (!window_) return;
  if (emulated_) {
    player_->setLetterbox(Letterbox(*emulated_, output_));
  } else {
    player_->setLetterbox(std::nullopt);
  }
}

void DesktopWindow::announceDisplayChange() {
  later([](DesktopWindow& window) {
    if (window.window_) window.events_.onDisplayChange();
  });
}

void DesktopWindow::later(void (*step)(DesktopWindow&)) {
  struct Pending {
    DesktopWindow* window;
    std::weak_ptr<bool> lifetime;
    void (*step)(DesktopWindow&);
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer raw) -> gboolean {
        auto* pending = static_cast<Pending*>(raw);
        if (!pending->lifetime.expired()) guarded([&] { pending->step(*pending->window); });
        return G_SOURCE_REMOVE;
      },
      new Pending{this, lifetime_, step}, +[](gpointer raw) { delete static_cast<Pending*>(raw); });
}

gboolean DesktopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The shell decides whether the window closes; GTK never destroys it.
  guarded([&] { static_cast<DesktopWindow*>(self)->events_.onCloseRequest(); });
  return TRUE;
}

void DesktopWindow::onActiveChanged(GObject*, GParamSpec*, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (!window->window_) return;
  bool active = gtk_window_is_active(window->window_);
  if (active == window->active_) return;
  window->active_ = active;
  guarded([&] { window->events_.onActivate(); });
}

gboolean DesktopWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  bool becameIconified = iconified && (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED);
  if (iconified) {
    window->state_ = WindowState::Minimized;
  } else if (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) {
    window->state_ = WindowState::Maximized;
  } else {
    window->state_ = WindowState::Normal;
  }
  if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    for (const auto& handler : window->minimisedHandlers_) guarded([&] { handler(iconified); });
  }
  if (becameIconified) {
    if (window->selfIconify_ > 0) {
      --window->selfIconify_;
    } else {
      // The user minimised from the title bar or the taskbar.
      guarded([&] { window->events_.onSysCommand(win::SC_MINIMIZE); });
    }
  }
  return FALSE;
}

gboolean DesktopWindow::onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (window->centreOnceFramed_ && window->window_ && window->frameInsets() != Size{}) {
    window->centreOnScreen();
    return FALSE;
  }
  if (window->window_ && window->state_ == WindowState::Normal) {
    gint x = 0;
    gint y = 0;
    gtk_window_get_position(window->window_, &x, &y);
    window->position_ = {x, y};
  }
  return FALSE;
}

gboolean DesktopWindow::onWindowButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->type != GDK_BUTTON_PRESS || event->button != 3) return FALSE;
  guarded([&] { static_cast<DesktopWindow*>(self)->events_.onRightButtonDown(); });
  return TRUE;
}

// Keys reach the window itself only while the player does not have the
// focus (before it is shown, or once it is gone); the player's keys go
// through its own filter.
gboolean DesktopWindow::onWindowKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  GtkWidget* player = window->player_->widget();
  if (!window->window_ || (player && gtk_window_get_focus(window->window_) == player)) return FALSE;
  unsigned vk = virtualKeyOf(event->keyval);
  if (vk == 0) return FALSE;
  InputMessage message = keyMessage(event, vk, window->keysDown_);
  guarded([&] { window->events_.onKey(message); });
  return FALSE;
}

void DesktopWindow::onScreenChanged(GdkScreen*, gpointer self) {
  guarded([&] { static_cast<DesktopWindow*>(self)->events_.onDisplayChange(); });
}

gboolean DesktopWindow::onClientDraw(GtkWidget* widget, cairo_t* cairo, gpointer) {
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_rectangle(cairo, 0, 0, gtk_widget_get_allocated_width(widget),
                  gtk_widget_get_allocated_height(widget));
  cairo_fill(cairo);
  return FALSE;
}

}  // namespace ztk::desktop
