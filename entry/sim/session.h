// One run of the shell on the simulated desktop: lays out the disk and the
// desktop as the scenario's setup says, runs the process on the sim's ports,
// and turns each scenario event into what the desktop would deliver. It is
// ztk-sim's composition root, as main.cpp is the desktop program's, and the
// only sim code that knows the shell: `state` reads the main window's flags.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_setup.h"
#include "platform/sim/sim_world.h"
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
  SimWorld& world() { return sim_->world(); }

  // Events.
  void wait(std::uint64_t ms) { world().advance(ms); }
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
  void screen(Size size) { world().changeScreen(size); }
  void answer(Answer answer) { world().queueAnswer(answer); }
  void printState();

 private:
  void sendKey(const InputMessage& message);
  // Through the control's filter to the player, when the filter lets it pass.
  void toPlayer(SimWindow& window, const InputMessage& message);

  Transcript transcript_;
  SimFileSystem files_;
  std::unique_ptr<SimPlatform> sim_;
  const TfrmMain* frmMain_ = nullptr;
};

}  // namespace ztk::sim
