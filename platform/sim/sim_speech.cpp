// Speech of the simulated desktop; sim_speech.h says what it does.
#include "platform/sim/sim_speech.h"

#include "platform/text.h"

namespace ztk::sim {

namespace {
class SimVoice : public Voice {
 public:
  explicit SimVoice(Transcript& transcript) : transcript_(transcript) {}
  void speak(const std::u16string& text) override {
    transcript_.line("speak " + Transcript::quote(utf16ToUtf8(text)));
  }

 private:
  Transcript& transcript_;
};
}  // namespace

std::unique_ptr<Voice> SimSpeech::createVoice() {
  if (!available_) throw SpeechError("no speech platform");
  return std::make_unique<SimVoice>(transcript_);
}

}  // namespace ztk::sim
