// The main window of the simulated desktop; its Flash control is
// sim_flash_player.
//
// Implements: caption, border and style, the topmost band and the top or
// bottom of the z-order; position and client size, with a frame of 3 pixels
// on the left, right and bottom and 29 on top when the border is single, never
// clamped to the screen; the window state, showing and hiding, and what they
// do to the world's foreground and focus; centring on the screen; the default
// handling of minimise, restore, close and the screen saver; the saved
// placement; timers on the world's virtual clock, ticking in the order they
// were started; the hidden trace list and panel, as transcript lines.
// Does not implement: painting (repaint does nothing), the maximised size, and
// any child control other than the Flash control.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/sim/sim_flash_player.h"
#include "platform/sim/sim_world.h"
#include "platform/window.h"

namespace ztk::sim {

class SimWindow : public Window {
 public:
  SimWindow(SimWorld& world, WindowEvents& events, FlashPlayerEvents& flashEvents);
  ~SimWindow() override;

  std::string caption() const override { return caption_; }
  void setCaption(const std::string& caption) override { caption_ = caption; }
  BorderStyle border() const override { return border_; }
  void setBorder(BorderStyle border) override;
  FormStyle formStyle() const override { return style_; }
  void setFormStyle(FormStyle style) override;
  void setTopmost(bool topmost) override;
  void sendToBottom() override { onTop_ = false; }
  Point position() const override { return position_; }
  void setLeft(int left) override { position_.x = left; }
  void setTop(int top) override { position_.y = top; }
  Size clientSize() const override { return client_; }
  void setClientWidth(int width) override { client_.width = width; }
  void setClientHeight(int height) override { client_.height = height; }
  Size outerSize() const override;
  void centreOnScreen() override;
  void repaint() override {}
  WindowState state() const override { return state_; }
  void setState(WindowState state) override;
  bool visible() const override { return visible_; }
  void show() override;
  void hide() override;
  void destroy() override;
  bool isForeground() const override;
  void setFocus() override;
  void sendSetFocus() override { setFocus(); }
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
  FlashPlayer& flashPlayer() override { return flash_; }

  // --- For the world, the runner and the tests.
  WindowEvents& events() { return events_; }
  FlashPlayerEvents& flashEvents() { return flashEvents_; }
  bool alive() const { return alive_; }
  SimFlashPlayer& flash() { return flash_; }
  // The earliest due tick at or before `until`: its time and timer id.
  std::optional<std::pair<std::uint64_t, int>> nextTick(std::uint64_t until) const;
  // Marks the tick done; the timer's next one is one interval later.
  void tickDone(int id);
  std::vector<std::string> runningTimerNames() const;
  bool onTop() const { return onTop_; }
  bool topmost() const { return topmost_; }

 private:
  struct Timer {
    int id;
    std::string name;
    unsigned interval;
    std::uint64_t next;
  };
  Size frame() const;

  SimWorld& world_;
  WindowEvents& events_;
  FlashPlayerEvents& flashEvents_;
  bool alive_ = true;
  bool visible_ = false;
  std::string caption_;
  BorderStyle border_ = BorderStyle::Single;
  FormStyle style_ = FormStyle::Normal;
  bool topmost_ = false;
  bool onTop_ = true;
  Point position_;
  Size client_{775, 562};
  WindowState state_ = WindowState::Normal;
  std::vector<Timer> timers_;  // in the order they were started
  SimFlashPlayer flash_;
};

}  // namespace ztk::sim
