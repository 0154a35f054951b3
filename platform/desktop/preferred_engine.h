// A speech engine that speaks through the desktop's own speech service where
// there is one, and through an engine of the program's own where there is
// none. The choice is made once, by the first start: the service that was
// there then is kept for the run, through NoDevice and retries like any
// engine; a machine that had none goes on with the stand-in.
#pragma once

#include <atomic>
#include <memory>

#include "platform/desktop/speech_keeper.h"

namespace ztk::desktop {

class PreferredEngine : public SpeechEngine {
 public:
  PreferredEngine(std::shared_ptr<SpeechEngine> preferred, std::shared_ptr<SpeechEngine> standIn);

  std::string name() const override;
  Outcome start() override;
  Outcome speak(const std::string& utf8) override;

 private:
  std::shared_ptr<SpeechEngine> preferred_;
  std::shared_ptr<SpeechEngine> standIn_;
  bool chosen_ = false;
  // The engine being asked; read by name() on the keeper's thread while a
  // start may be under way on the worker.
  std::atomic<SpeechEngine*> current_;
};

}  // namespace ztk::desktop
