// Call latency through ztk's desktop backend (DesktopWindow and its Flash
// player: the page, the bridge, the held-message queue, the input filter
// hook), with a shell that does nothing, so that the figures are the
// backend's own beside bare_host.cpp.
//
//   ztk-bench-calls PROGRAM_FOLDER MOVIE N
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/desktop/bench_stats.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/engine_settings.h"
#include "platform/desktop/install_layout.h"
#include "platform/text.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ignores every window and player event and only records when each Flash call arrives, so the
// timings hold the backend's own work and nothing of a shell's.
class QuietShell : public ztk::WindowEvents, public ztk::FlashPlayerEvents {
 public:
  std::vector<Clock::time_point> arrivals;

  void onShow() override {}
  void onCloseRequest() override {}
  void onActivate() override {}
  void onSysCommand(unsigned) override {}
  void onKey(const ztk::InputMessage&) override {}
  void onRightButtonDown() override {}
  void onTimer(int) override {}
  void onDisplayChange() override {}
  void onHotKey(int) override {}
  void onFlashCall(const std::u16string&) override { arrivals.push_back(Clock::now()); }
  ztk::InputDecision onPlayerInput(const ztk::InputMessage&) override { return ztk::InputDecision::PassOn; }
  void onMovieUnplayable() override {}
};

// The argument goes into the XML unescaped, so it must hold no markup characters.
std::u16string invoke(const std::string& name, const std::string& argument) {
  return ztk::utf8ToUtf16("<invoke name=\"" + name + "\"><arguments><string>" +
                          argument + "</string></arguments></invoke>");
}

}  // namespace

int main(int argc, char** argv) {
  // The engine as the program sets it up.
  ztk::desktop::applyEngineEnvironment();
  gtk_init(&argc, &argv);
  // Checked after gtk_init, which removes GTK's own options from argc and argv.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER MOVIE N\n", argv[0]);
    return 2;
  }
  auto layout = ztk::desktop::InstallLayout::around(std::string(argv[1]) + "/ztk");
  ztk::desktop::PlayerSettings settings;
  int calls = std::atoi(argv[3]);
  QuietShell shell;
  ztk::desktop::DesktopWindow window(layout, settings, shell, shell);
  auto& player = window.flashPlayer();
  window.setClientWidth(1024);
  window.setClientHeight(768);
  player.setBounds({0, 0, 1024, 768});
  player.setMovie(argv[2]);
  window.show();

  // Spins the GTK main context until the player has started, so no timed call waits for loading.
  auto* desktopPlayer = static_cast<ztk::desktop::DesktopFlashPlayer*>(&player);
  while (!desktopPlayer->started()) g_main_context_iteration(nullptr, TRUE);
  // This first call is left out of the figures.
  player.callFunction(invoke("echo", "warm-up"));

  std::vector<double> out;
  double cpu = ztk::bench::treeCpuMicroseconds();
  for (int i = 0; i < calls; ++i) {
    auto start = Clock::now();
    player.callFunction(invoke("echo", "x"));
    out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ztk::bench::printStats("ztk", "host_to_movie", out, (ztk::bench::treeCpuMicroseconds() - cpu) / calls);

  // Drops arrivals recorded so far, so only those after the ping are measured.
  shell.arrivals.clear();
  cpu = ztk::bench::treeCpuMicroseconds();
  player.callFunction(invoke("pingHost", std::to_string(calls + 1)));
  // CPU time is shared over the calls + 1 callbacks asked of the movie.
  cpu = (ztk::bench::treeCpuMicroseconds() - cpu) / (calls + 1);
  std::vector<double> in;
  // The latencies are gaps between consecutive arrivals, one fewer than the arrivals: calls + 1
  // arrivals give calls gaps.
  for (std::size_t i = 1; i < shell.arrivals.size(); ++i) {
    in.push_back(std::chrono::duration<double, std::micro>(shell.arrivals[i] - shell.arrivals[i - 1]).count());
  }
  ztk::bench::printStats("ztk", "movie_to_host", in, cpu);
  return 0;
}
