#include "platform/desktop/preferred_engine.h"

namespace ztk::desktop {

using Outcome = SpeechEngine::Outcome;

PreferredEngine::PreferredEngine(std::shared_ptr<SpeechEngine> preferred,
                                 std::shared_ptr<SpeechEngine> standIn)
    : preferred_(std::move(preferred)), standIn_(std::move(standIn)), current_(preferred_.get()) {}

std::string PreferredEngine::name() const {
  return current_.load()->name();
}

Outcome PreferredEngine::start() {
  if (!chosen_) {
    const Outcome outcome = preferred_->start();
    // Any outcome but Absent keeps the preferred engine, failures included.
    if (outcome != Outcome::Absent) {
      chosen_ = true;
      return outcome;
    }
    current_ = standIn_.get();
    chosen_ = true;
  }
  return current_.load()->start();
}

Outcome PreferredEngine::speak(const std::string& utf8) {
  return current_.load()->speak(utf8);
}

}  // namespace ztk::desktop
