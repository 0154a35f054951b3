// Speech of the desktop backend: espeak-ng, speaking synchronously.
#pragma once

#include "platform/speech.h"

namespace ztk::desktop {

class DesktopSpeech : public Speech {
 public:
  ~DesktopSpeech() override;
  std::unique_ptr<Voice> createVoice() override;

 private:
  bool initialised_ = false;
};

}  // namespace ztk::desktop
