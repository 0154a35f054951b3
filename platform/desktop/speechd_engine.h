// Speech through speech-dispatcher, the desktop's speech service. See the
// .cpp.
#pragma once

#include <memory>

#include "platform/desktop/speech_keeper.h"

namespace ztk::desktop {

// Its calls run on a SpeechKeeper's worker, one at a time. start() is
// Absent where no service answers and none may be started.
std::shared_ptr<SpeechEngine> makeSpeechdEngine();

}  // namespace ztk::desktop
