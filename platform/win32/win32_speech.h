// Speech of the Windows program: SAPI 5's voice object, spoken to through
// its automation interface. See the .cpp.
#pragma once

#include "platform/speech.h"

namespace ztk {

class Win32Speech : public Speech {
 public:
  // Throws SpeechError when the voice class cannot be created, or when what
  // is registered under it cannot be spoken to by name.
  std::unique_ptr<Voice> createVoice() override;
};

}  // namespace ztk
