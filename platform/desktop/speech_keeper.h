// Speech kept at arm's length: every engine call runs on a worker of its
// own and is waited for a bounded time, so that an engine that never returns
// costs the game its speech, never its window, its saves or its exit.
//
// A machine without sound is the common failure: the engine cannot open the
// audio device. That is remembered, and tried again only once a while has
// passed (a device may be plugged in during a game), so that a game that
// speaks often does not ask the engine each time. An engine that cannot start
// at all, or stops answering, is given up on for the run, with one line on
// stderr.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/bounded_worker.h"

namespace ztk::desktop {

// A speech engine as the keeper drives it. Its calls run on the keeper's
// worker, one at a time, and may still be running after the keeper has
// given up on them.
class SpeechEngine {
 public:
  // Absent: the engine is not there to be asked on this machine (a service
  // that is not running and may not be started), so that another may stand
  // in for it.
  enum class Outcome { Ok, NoDevice, Absent, Broken };
  virtual ~SpeechEngine() = default;
  // What the one line on stderr calls the engine. Called on the keeper's
  // thread while a call of the engine may be running on the worker.
  virtual std::string name() const = 0;
  // Makes the engine ready to speak, the audio device open. Called again
  // after a NoDevice.
  virtual Outcome start() = 0;
  // Speaks UTF-8 text and returns once it has been played.
  virtual Outcome speak(const std::string& utf8) = 0;
};

class SpeechKeeper {
 public:
  using Clock = std::chrono::steady_clock;
  struct Options {
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    // How long a missing audio device is believed.
    Clock::duration retryAfter = std::chrono::minutes(1);
    // Loading the voice data and opening the device.
    std::chrono::milliseconds startLimit = std::chrono::seconds(5);
    // A text is spoken at about 15 characters a second; the allowance is
    // far above that, so that only an engine that has stopped runs it out.
    std::chrono::milliseconds speakLimit = std::chrono::seconds(5);
    std::chrono::milliseconds perCharacter = std::chrono::milliseconds(200);
    // One line, said once when speech is given up on for the run.
    std::function<void(const std::string&)> report;
  };

  SpeechKeeper(std::shared_ptr<SpeechEngine> engine, Options options);

  // Throws SpeechError when nothing can be spoken now.
  void prepare();
  // Speaks once prepare() has succeeded; throws SpeechError when the text
  // was not spoken.
  void speak(const std::u16string& text);

 private:
  enum class State { Untried, Ready, NoDevice, Off };
  void noDevice();
  [[noreturn]] void giveUp(const std::string& why);

  std::shared_ptr<SpeechEngine> engine_;
  Options options_;
  BoundedWorker worker_;
  State state_ = State::Untried;
  Clock::time_point missingSince_;
};

}  // namespace ztk::desktop
