// SIGTERM, SIGINT and SIGHUP: the desktop gets its display mode back and the
// program ends by the signal, as it would have without us, even while the
// main loop is busy. See the .cpp.
#pragma once

#include <functional>
#include <memory>

namespace ztk::desktop {

struct GiveBack {
  // On the main loop, the orderly way: everything the program changed.
  std::function<void()> onMainLoop;
  // From the watching thread, when the main loop does not answer: what can
  // be given back off the main thread.
  std::function<void()> offMainLoop;
};

// Watches from construction, once in a run, after GTK is up and before the
// display can change. What `giveBack` uses must outlive this object; from
// its destruction on the signals have their default actions again, and the
// program's own way out gives everything back.
class TerminatingSignals {
 public:
  explicit TerminatingSignals(GiveBack giveBack);
  ~TerminatingSignals();
  TerminatingSignals(const TerminatingSignals&) = delete;
  TerminatingSignals& operator=(const TerminatingSignals&) = delete;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace ztk::desktop
