// Speech through the desktop's speech service, speech-dispatcher, and
// through espeak-ng where the service cannot be reached.
//
// Implements: speaking a text and returning when it has been played, in the
// voice the user chose for the service (speechd_engine.cpp), or else in
// espeak-ng's default language (English when the locale names none espeak-ng
// knows). Every engine call runs on a worker thread and is waited for a
// bounded time (SpeechKeeper). Without an audio device no voice is created
// (SpeechError) and nothing is spoken; the device is looked for again at most
// once a minute. An engine that stops answering leaves the game without
// speech for the run, and everything else as it was.
// Does not implement: voice selection or rate of our own; like SAPI's
// default voice, they are the desktop's.
#include "platform/desktop/desktop_speech.h"

#include <espeak-ng/espeak_ng.h>

#include "platform/desktop/preferred_engine.h"
#include "platform/desktop/speechd_engine.h"

namespace ztk::desktop {

namespace {

using Outcome = SpeechEngine::Outcome;

// Only ever called on the keeper's worker, one call at a time.
//
// espeak_ng_Terminate is never called, on failure or at exit: in the
// espeak-ng we build against it joins the library's own command thread, and
// after a failed start that wait never ends. Once started, the engine is
// kept for the run and its audio device is tried again as it stands; the
// process ending frees both.
class Espeak : public SpeechEngine {
 public:
  std::string name() const override { return "speech through espeak-ng"; }

  Outcome start() override {
    if (!initialised_) {
      espeak_ng_InitializePath(nullptr);
      if (espeak_ng_Initialize(nullptr) != ENS_OK) return Outcome::Broken;
      if (espeak_ng_InitializeOutput(
              static_cast<espeak_ng_OUTPUT_MODE>(ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO), 0,
              nullptr) != ENS_OK) {
        return Outcome::Broken;
      }
      if (espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) != ENS_OK) espeak_ng_SetVoiceByName("en");
      initialised_ = true;
    }
    // espeak-ng opens the device only when it first plays; a silent text
    // makes it try now, so that a machine without sound fails here rather
    // than in the middle of a game request. A failed open leaves nothing
    // open, and the next silent text tries again.
    return said(" ");
  }

  Outcome speak(const std::string& utf8) override { return said(utf8); }

 private:
  static Outcome said(const std::string& utf8) {
    espeak_ng_STATUS status = espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                                   espeakCHARS_UTF8, nullptr, nullptr);
    if (status == ENS_OK) status = espeak_ng_Synchronize();
    if (status == ENS_OK) return Outcome::Ok;
    return status == ENS_AUDIO_ERROR ? Outcome::NoDevice : Outcome::Broken;
  }

  bool initialised_ = false;
};

class KeptVoice : public Voice {
 public:
  explicit KeptVoice(SpeechKeeper& keeper) : keeper_(keeper) {}
  void speak(const std::u16string& text) override { keeper_.speak(text); }

 private:
  SpeechKeeper& keeper_;
};

}  // namespace

DesktopSpeech::DesktopSpeech()
    : keeper_(std::make_shared<PreferredEngine>(makeSpeechdEngine(), std::make_shared<Espeak>()),
              SpeechKeeper::Options{}) {}

std::unique_ptr<Voice> DesktopSpeech::createVoice() {
  keeper_.prepare();
  return std::make_unique<KeptVoice>(keeper_);
}

}  // namespace ztk::desktop
