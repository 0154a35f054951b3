// Keys that arrive while a message is on its way to the movie. The desktop's
// player waits for the movie in an event loop of its own, so a key handler
// can run inside another handler's call to the movie; here the simulated
// player hands such keys in at exactly that point.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "entry/sim/session.h"
#include "platform/sim/sim_flash_player.h"
#include "platform/sim/sim_window.h"
#include "platform/win_constants.h"

namespace ztk {
namespace {

using Step = std::function<void(sim::SimSession&)>;

void during(sim::SimSession& s, Step inner) {
  s.world().mainWindow()->flash().duringNextCall([&s, inner] { inner(s); });
}

Step escapeDown(bool repeat = false) {
  return [repeat](sim::SimSession& s) { s.key(true, win::VK_ESCAPE, 0, repeat); };
}

Step escapeUp() {
  return [](sim::SimSession& s) { s.key(false, win::VK_ESCAPE, 0, false); };
}

// The transcript of a first start followed by `steps`.
std::string run(const std::vector<Step>& steps) {
  std::ostringstream out;
  sim::SimSession session(out);
  std::size_t next = 0;
  session.start({}, [&] {
    if (next == steps.size()) return false;
    steps[next++](session);
    return true;
  });
  return out.str();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(NestedKeys, EveryPressOfEscapeSendsOneCommandWhateverArrivesDuringTheCalls) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int commands;
    int presses;
  };
  const Case cases[] = {
      {"released while its command is on the way, then pressed again",
       {[](sim::SimSession& s) { during(s, escapeUp()); }, escapeDown(), escapeDown(), escapeUp()},
       2,
       2},
      {"pressed during a right click's message and released during its own",
       {[](sim::SimSession& s) {
          during(s, [](sim::SimSession& s) {
            during(s, escapeUp());
            escapeDown()(s);
          });
        },
        [](sim::SimSession& s) { s.mouse(win::WM_RBUTTONDOWN, 400, 400, win::MK_RBUTTON); }, escapeDown(),
        escapeUp()},
       2,
       2},
      {"held: its auto-repeat arrives while its command is on the way",
       {[](sim::SimSession& s) { during(s, escapeDown(true)); }, escapeDown(), escapeDown(true), escapeUp(),
        escapeDown(), escapeUp()},
       2,
       4},
  };
  for (const Case& c : cases) {
    const std::string transcript = run(c.steps);
    EXPECT_EQ(count(transcript, "name=\\\"externalEscape\\\""), c.commands) << c.what << "\n" << transcript;
    // The player hears every press, nested or not.
    EXPECT_EQ(count(transcript, "player key down 27"), c.presses) << c.what;
  }
}

}  // namespace
}  // namespace ztk
