// One run of the program on the simulated desktop, driven by scenario steps.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/transcript.h"

namespace ztk {
class TfrmMain;
}

namespace ztk::sim {

// What a scenario sets up before start.
struct SessionSetup {
  DesktopSetup desktop;
  std::optional<std::string> config;  // bytes of CONFIG/application.ini
  std::vector<std::pair<std::string, std::string>> saves;  // relative path, bytes
  std::vector<Answer> answers;
};

class SimSession {
 public:
  explicit SimSession(std::ostream& out);
  ~SimSession();

  // Builds the desktop and runs start-up; the program's message loop then
  // takes events from `nextEvent` until it returns false. Prints `exit CODE`
  // when the process ends.
  void start(const SessionSetup& setup, std::function<bool()> nextEvent);

  Transcript& transcript() { return transcript_; }
  SimDesktop& desktop() { return *desktop_; }

  // Events.
  void wait(std::uint64_t ms) { desktop_->advance(ms); }
  void call(const std::string& function, const std::string& text);
  void request(const std::string& text);
  void close();
  // The player reports that it cannot play the movie.
  void movieUnplayable();
  void foreground(bool main);
  void sysCommand(unsigned command);
  void key(bool down, unsigned vk, unsigned modifiers, bool repeat);
  void mouse(unsigned message, int x, int y, unsigned keyFlags);
  void windowRightButton();
  void appsKey(unsigned modifiers);
  void screensaver();
  void screen(Size size) { desktop_->changeScreen(size); }
  void answer(Answer answer) { desktop_->queueAnswer(answer); }
  void printState();

 private:
  void sendKey(const InputMessage& message);

  Transcript transcript_;
  SimFileSystem files_;
  std::unique_ptr<SimDesktop> desktop_;
  const TfrmMain* frmMain_ = nullptr;
};

}  // namespace ztk::sim
