// Who acts on a terminating signal: the main loop when it answers in time,
// otherwise the thread that watches the signals, in its place. Exactly one
// of them acts, however late the main loop answers.
#pragma once

#include <chrono>
#include <functional>

namespace ztk::desktop {

class SignalRelay {
 public:
  struct Paths {
    // Hands a task to the main loop; called on the watching thread.
    std::function<void(std::function<void()>)> post;
    // Runs on the main loop: the orderly way out.
    std::function<void(int signal)> orderly;
    // Runs on the watching thread when the main loop has not answered.
    std::function<void(int signal)> emergency;
  };
  enum class Taken { ByMainLoop, Here };

  SignalRelay(Paths paths, std::chrono::milliseconds patience)
      : paths_(std::move(paths)), patience_(patience) {}

  // Called on the watching thread for each signal; returns once the main
  // loop has begun its orderly way out, or the emergency path has run.
  Taken relay(int signal);

 private:
  Paths paths_;
  std::chrono::milliseconds patience_;
};

}  // namespace ztk::desktop
