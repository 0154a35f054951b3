/*
 * Drives one speech engine through four states: Untried, Ready, NoDevice and Off. prepare() starts
 * the engine on the bounded worker unless it is already Ready, Off, or still inside the retry wait
 * after a missing device. speak() needs Ready and gives each text a time limit that grows with its
 * length. An engine that does not answer in time, or is Absent or Broken at start, turns speech
 * off for the run with one reported line.
 */
#include "platform/desktop/speech_keeper.h"

#include <cstdio>
#include <optional>

#include "platform/speech.h"
#include "platform/text.h"

namespace ztk::desktop {

using Outcome = SpeechEngine::Outcome;

SpeechKeeper::SpeechKeeper(std::shared_ptr<SpeechEngine> engine, Options options)
    : engine_(std::move(engine)), options_(std::move(options)) {
  if (!options_.report) {
    // Without a report given, the one line goes to stderr with the program's prefix.
    options_.report = [](const std::string& line) { std::fprintf(stderr, "ztk: %s\n", line.c_str()); };
  }
}

void SpeechKeeper::prepare() {
  switch (state_) {
    case State::Ready: return;
    case State::Off: throw SpeechError("speech is off for this run");
    case State::NoDevice:
      // A missing device is retried only once retryAfter has passed since missingSince_: with the
      // default minute, a prepare 30 s after the loss throws without asking the engine.
      if (options_.now() - missingSince_ < options_.retryAfter) throw SpeechError("no audio device");
      break;
    case State::Untried: break;
  }
  const std::optional<Outcome> outcome =
      worker_.run<Outcome>([engine = engine_] { return engine->start(); }, options_.startLimit);
  // giveUp never returns, so *outcome is read below only when the worker answered.
  if (!outcome) giveUp(engine_->name() + " did not start; nothing will be spoken this run");
  switch (*outcome) {
    case Outcome::Ok: state_ = State::Ready; return;
    case Outcome::NoDevice: noDevice(); throw SpeechError("no audio device");
    case Outcome::Absent:
    case Outcome::Broken: giveUp(engine_->name() + " cannot start; nothing will be spoken this run");
  }
}

void SpeechKeeper::speak(const std::u16string& text) {
  if (state_ != State::Ready) throw SpeechError("no voice");
  std::string utf8 = utf16ToUtf8(text);
  if (utf8.empty()) return;
  // The size counts UTF-16 units: a 10-unit text with the defaults gets 5 s + 10 × 200 ms = 7 s.
  const auto limit = options_.speakLimit + options_.perCharacter * static_cast<long>(text.size());
  const std::optional<Outcome> outcome =
      worker_.run<Outcome>([engine = engine_, utf8 = std::move(utf8)] { return engine->speak(utf8); }, limit);
  if (!outcome) giveUp(engine_->name() + " stopped answering; nothing more will be spoken this run");
  switch (*outcome) {
    case Outcome::Ok: return;
    // The state is now NoDevice, so further speak calls throw "no voice" until a prepare retries
    // the engine.
    case Outcome::NoDevice: noDevice(); throw SpeechError("the audio device went away");
    case Outcome::Absent:
    case Outcome::Broken: throw SpeechError(engine_->name() + " could not speak the text");
  }
}

void SpeechKeeper::noDevice() {
  state_ = State::NoDevice;
  missingSince_ = options_.now();
}

void SpeechKeeper::giveUp(const std::string& why) {
  state_ = State::Off;
  options_.report(why);
  throw SpeechError(why);
}

}  // namespace ztk::desktop
