// Terminating signals on the desktop.
//
// Implements: SIGTERM, SIGINT and SIGHUP end the program with the signal's
// own action once the desktop has its display mode back. The handler only
// writes the signal's number into a pipe; a thread of our own reads it and
// asks the main loop to give everything back. A main loop that has not
// answered within a second is busy (a request that does not return, a
// library that hangs): the thread then gives the display mode back itself,
// on an X connection of its own, and ends the program.
// Does not implement: other signals, which keep their default actions.
#include "platform/desktop/terminating_signals.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/desktop/signal_relay.h"

namespace ztk::desktop {

struct TerminatingSignals::State {
  GiveBack giveBack;
  // Taken by the watching thread while it acts, and by the destructor, so
  // that it never acts on what the program has already let go.
  std::mutex mutex;
  bool closed = false;
};

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr auto kPatience = std::chrono::seconds(1);
// The main loop has taken the signal and ends the program; should it hang
// in the middle (an X server that does not answer), the signal ends it
// anyway after this.
constexpr auto kGrace = std::chrono::seconds(5);

// The handler's only way out. Never closed: a handler on another thread may
// be writing at any time.
int wakeUp[2] = {-1, -1};

void onSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = write(wakeUp[1], &number, 1);
  errno = saved;
}

const char* nameOf(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

[[noreturn]] void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // A signal whose default action ends the process does so before raise()
  // returns; this is never reached.
  _exit(128 + signal);
}

gboolean runPosted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void deletePosted(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

void post(std::function<void()> task) {
  // Always an idle of the default context, never a direct call: this is not
  // the main thread, even when nobody is running the main loop.
  g_idle_add_full(G_PRIORITY_HIGH, runPosted, new std::function<void()>(std::move(task)), deletePosted);
}

void watch(const std::shared_ptr<TerminatingSignals::State>& state) {
  SignalRelay relay({.post = post,
                     // On the main thread, where the destructor also runs.
                     .orderly =
                         [state](int signal) {
                           {
                             std::lock_guard lock(state->mutex);
                             if (state->closed) return;
                           }
                           state->giveBack.onMainLoop();
                           endBy(signal);
                         },
                     .emergency =
                         [state](int signal) {
                           std::lock_guard lock(state->mutex);
                           if (state->closed) return;
                           std::fprintf(
                               stderr,
                               "ztk: the window did not answer %s within a second; giving the display mode "
                               "back from another thread, and ending\n",
                               nameOf(signal));
                           state->giveBack.offMainLoop();
                           endBy(signal);
                         }},
                    kPatience);
  for (;;) {
    unsigned char number = 0;
    const ssize_t got = read(wakeUp[0], &number, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return;
    if (relay.relay(number) == SignalRelay::Taken::ByMainLoop) {
      std::this_thread::sleep_for(kGrace);
      std::lock_guard lock(state->mutex);
      if (!state->closed) endBy(number);
    }
  }
}

}  // namespace

TerminatingSignals::TerminatingSignals(GiveBack giveBack) : state_(std::make_shared<State>()) {
  state_->giveBack = std::move(giveBack);
  if (pipe2(wakeUp, O_CLOEXEC) != 0) {
    std::perror("ztk: cannot watch for signals");
    return;
  }
  // A handler must never wait for the reader.
  fcntl(wakeUp[1], F_SETFL, fcntl(wakeUp[1], F_GETFL) | O_NONBLOCK);
  // Blocked in read() for the rest of the run once closed; it holds nothing
  // but its share of the state.
  std::thread(watch, state_).detach();
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

TerminatingSignals::~TerminatingSignals() {
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  // Waits for an emergency under way, which ends the program.
  std::lock_guard lock(state_->mutex);
  state_->closed = true;
}

}  // namespace ztk::desktop
