// Speech through espeak-ng.
//
// Implements: a voice in the default language (English when the locale names
// none espeak-ng knows), speaking a text and returning when it has been
// played. Without an audio device no voice is created (SpeechError), so
// nothing is spoken and nothing blocks.
// Does not implement: voice selection or rate; SAPI's default voice is
// whatever the desktop's espeak-ng default is.
#include "platform/desktop/desktop_speech.h"

#include <espeak-ng/espeak_ng.h>

#include "platform/text.h"

namespace ztk::desktop {

namespace {

class EspeakVoice : public Voice {
 public:
  void speak(const std::u16string& text) override {
    std::string utf8 = utf16ToUtf8(text);
    if (utf8.empty()) return;
    espeak_ng_STATUS status = espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER,
                                                   0, espeakCHARS_UTF8, nullptr, nullptr);
    if (status != ENS_OK) throw SpeechError("espeak-ng could not speak");
    espeak_ng_Synchronize();
  }
};

}  // namespace

DesktopSpeech::~DesktopSpeech() {
  if (initialised_) espeak_ng_Terminate();
}

std::unique_ptr<Voice> DesktopSpeech::createVoice() {
  if (!initialised_) {
    espeak_ng_InitializePath(nullptr);
    if (espeak_ng_Initialize(nullptr) != ENS_OK) throw SpeechError("espeak-ng has no data");
    initialised_ = true;
    // Playback is tried here, so a machine without sound fails now rather
    // than in the middle of a game request.
    if (espeak_ng_InitializeOutput(
            static_cast<espeak_ng_OUTPUT_MODE>(ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO),
            0, nullptr) != ENS_OK) {
      espeak_ng_Terminate();
      initialised_ = false;
      throw SpeechError("no audio device");
    }
    if (espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) != ENS_OK) {
      espeak_ng_SetVoiceByName("en");
    }
    // espeak-ng opens the device only when it first plays; a silent text
    // makes it try now.
    if (espeak_ng_Synthesize(" ", 2, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != ENS_OK ||
        espeak_ng_Synchronize() != ENS_OK) {
      espeak_ng_Terminate();
      initialised_ = false;
      throw SpeechError("no audio device");
    }
  }
  return std::make_unique<EspeakVoice>();
}

}  // namespace ztk::desktop
