// Speech of the desktop backend: speech-dispatcher, or espeak-ng where it
// cannot be reached, speaking synchronously, kept at arm's length by a
// SpeechKeeper. See the .cpp.
#pragma once

#include "platform/desktop/speech_keeper.h"
#include "platform/speech.h"

namespace ztk::desktop {

class DesktopSpeech : public Speech {
 public:
  DesktopSpeech();
  std::unique_ptr<Voice> createVoice() override;

 private:
  SpeechKeeper keeper_;
};

}  // namespace ztk::desktop
