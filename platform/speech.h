// Speech port: a voice that speaks a text and returns when it has finished.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace ztk {

class SpeechError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Voice {
 public:
  virtual ~Voice() = default;
  // Synchronous, in the system's default voice.
  virtual void speak(const std::u16string& text) = 0;
};

class Speech {
 public:
  virtual ~Speech() = default;
  // Throws SpeechError when no voice can be created.
  virtual std::unique_ptr<Voice> createVoice() = 0;
};

}  // namespace ztk
