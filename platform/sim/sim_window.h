// The simulated main window and its Flash control. Borders are 3 pixels on
// the left, right and bottom and 29 on top; nothing is ever clamped to the
// screen. The player prints what reaches it and takes invoke messages only
// once a movie is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/window.h"

namespace ztk::sim {

class SimDesktop;
class SimWindow;

// The Flash control: prints what reaches the player.
class SimFlash : public FlashPlayer {
 public:
  SimFlash(SimDesktop& desktop) : desktop_(desktop) {}

  void setMovie(const std::string& path) override { movie_ = path; }
  void setScaleMode(int mode) override { scale_ = mode; }
  // Takes the message only once a movie is loaded.
  std::u16string callFunction(const std::u16string& request) override;
  void deliver(const InputMessage& message) override;
  Rect bounds() const override { return bounds_; }
  void setBounds(const Rect& bounds) override { bounds_ = bounds; }
  void destroy() override;
  bool alive() const override { return alive_; }

  const std::string& movie() const { return movie_; }
  std::optional<int> scale() const { return scale_; }
  // Runs `event` inside the next call that reaches the movie, before the
  // call returns: a real player waits for the movie in an event loop of its
  // own, and whatever the desktop delivers meanwhile is handled then.
  void duringNextCall(std::function<void()> event) { duringCall_.push_back(std::move(event)); }

 private:
  SimDesktop& desktop_;
  std::vector<std::function<void()>> duringCall_;
  bool alive_ = true;
  std::string movie_;
  std::optional<int> scale_;
  Rect bounds_{0, 0, 775, 562};
};

class SimWindow : public Window {
 public:
  SimWindow(SimDesktop& desktop, WindowEvents& events, FlashPlayerEvents& flashEvents);
  ~SimWindow() override;

  WindowEvents& events() { return events_; }
  FlashPlayerEvents& flashEvents() { return flashEvents_; }
  bool alive() const { return alive_; }
  SimFlash& flash() { return flash_; }

  // --- Window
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

  // --- For the runner.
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

  SimDesktop& desktop_;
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
  SimFlash flash_;
};

}  // namespace ztk::sim
