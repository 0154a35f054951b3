// Speech through speech-dispatcher, the service screen readers speak
// through: the text is said by the synthesizer and voice the user chose for
// the desktop, through the desktop's sound server, in turn with what else
// the service is saying. A game's line goes at the priority of text
// (SPD_TEXT): it waits for what is being said, and a screen reader's messages
// cancel it, since they matter more to its user.
//
// The service is started for us when it is not running (libspeechd's
// autospawn), as for every other client of it: that is how the service is
// meant to be reached, it ends itself a few seconds after its last client
// has gone, and a user who wants no such start says so in the service's own
// configuration (DisableAutoSpawn), which autospawn obeys. Where it cannot be
// reached or started, start() is Absent and espeak-ng stands in.
//
// A request returns when the service reports the message ended or was
// cancelled (SSIP notifications); how long that may take is the keeper's to
// bound. A connection that breaks (the service ended or was restarted) is
// NoDevice: the keeper comes back after its while, and a new connection
// starts the service again.
#include "platform/desktop/speechd_engine.h"

#include <signal.h>
#include <speech-dispatcher/libspeechd.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>

namespace ztk::desktop {

namespace {

using Outcome = SpeechEngine::Outcome;

// Messages the service has reported ended or cancelled. libspeechd's
// callbacks carry no context of ours, only the message's id, which the
// service numbers across all its clients; they run on libspeechd's own
// thread, and may come before spd_say has even returned the id.
struct Finished {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<size_t> ids;
};

Finished& finished() {
  // Never destroyed: libspeechd's thread may report after exit has begun.
  static auto* instance = new Finished;
  return *instance;
}

void onFinished(size_t msgId, size_t /*clientId*/, SPDNotificationType /*type*/) {
  Finished& f = finished();
  {
    std::lock_guard lock(f.mutex);
    f.ids.insert(msgId);
  }
  f.changed.notify_all();
}

void awaitFinished(size_t msgId) {
  Finished& f = finished();
  std::unique_lock lock(f.mutex);
  f.changed.wait(lock, [&] { return f.ids.contains(msgId); });
  // Ids below ours belong to messages nobody waits for any more.
  f.ids.erase(f.ids.begin(), f.ids.upper_bound(msgId));
}

// libspeechd writes to its socket with write(): a service that goes away in
// the middle of a request would end the program with SIGPIPE. Blocked on
// this thread (and on the thread libspeechd starts from it), the signal
// stays pending instead, the write fails with EPIPE, and the pending signal
// is taken off when the connection is let go.
void blockSigpipe() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

void dropPendingSigpipe() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  const timespec now{};
  while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
  }
}

class SpeechdEngine : public SpeechEngine {
 public:
  std::string name() const override { return "speech through speech-dispatcher"; }

  Outcome start() override {
    if (connection_) return Outcome::Ok;
    blockSigpipe();
    char* error = nullptr;
    // The address comes from SPEECHD_ADDRESS or the user's runtime folder,
    // as for every client of the service.
    connection_ = spd_open2("ztk", "speech", nullptr, SPD_MODE_THREADED, nullptr, /*autospawn=*/1, &error);
    std::free(error);
    if (!connection_) return everConnected_ ? Outcome::NoDevice : Outcome::Absent;
    everConnected_ = true;
    connection_->callback_end = onFinished;
    connection_->callback_cancel = onFinished;
    if (spd_set_notification_on(connection_, SPD_END) != 0 ||
        spd_set_notification_on(connection_, SPD_CANCEL) != 0) {
      lose();
      return Outcome::NoDevice;
    }
    return Outcome::Ok;
  }

  Outcome speak(const std::string& utf8) override {
    const int id = spd_say(connection_, SPD_TEXT, utf8.c_str());
    if (id < 0) {
      lose();
      return Outcome::NoDevice;
    }
    awaitFinished(static_cast<size_t>(id));
    return Outcome::Ok;
  }

 private:
  // spd_close only ends libspeechd's thread and closes the socket: it does
  // not talk to the service, which may be gone.
  void lose() {
    spd_close(connection_);
    connection_ = nullptr;
    dropPendingSigpipe();
  }

  SPDConnection* connection_ = nullptr;
  bool everConnected_ = false;
};

}  // namespace

std::shared_ptr<SpeechEngine> makeSpeechdEngine() {
  return std::make_shared<SpeechdEngine>();
}

}  // namespace ztk::desktop
