// Speech of the simulated desktop.
//
// Implements: a voice that can be created unless the scenario switched speech
// off, and that "speaks" by writing the text to the transcript, returning at
// once (the virtual clock does not move while it speaks).
// Does not implement: voices, rates or audio of any kind.
#pragma once

#include "platform/sim/transcript.h"
#include "platform/speech.h"

namespace ztk::sim {

class SimSpeech : public Speech {
 public:
  SimSpeech(Transcript& transcript, bool available) : transcript_(transcript), available_(available) {}
  std::unique_ptr<Voice> createVoice() override;

 private:
  Transcript& transcript_;
  bool available_;
};

}  // namespace ztk::sim
