/*
 * PreferredEngine wraps a preferred SpeechEngine and a second one. start tries the first, and an
 * Absent answer switches to the second for the rest of the run, while NoDevice leaves the first in
 * place to be tried again at the next start. speak and name follow whichever engine is current.
 */
#include "platform/desktop/preferred_engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace ztk::desktop {
namespace {

using Outcome = SpeechEngine::Outcome;

// A SpeechEngine whose start counts its calls and returns startOutcome, and whose speak records
// the text and succeeds.
class ScriptedEngine : public SpeechEngine {
 public:
  explicit ScriptedEngine(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  Outcome start() override {
    ++starts;
    return startOutcome;
  }
  Outcome speak(const std::string& utf8) override {
    spoken.push_back(utf8);
    return Outcome::Ok;
  }

  Outcome startOutcome = Outcome::Ok;
  int starts = 0;
  std::vector<std::string> spoken;

 private:
  std::string name_;
};

struct PreferredEngineTest : ::testing::Test {
  std::shared_ptr<ScriptedEngine> service = std::make_shared<ScriptedEngine>("the service");
  std::shared_ptr<ScriptedEngine> standIn = std::make_shared<ScriptedEngine>("the stand-in");
  // Declared after service and standIn, so both are already built when it takes them.
  PreferredEngine engine{service, standIn};
};

TEST_F(PreferredEngineTest, TheServiceSpeaksWhereItIsThereAndTheStandInIsNeverStarted) {
  EXPECT_EQ(engine.start(), Outcome::Ok);
  EXPECT_EQ(engine.speak("hello"), Outcome::Ok);
  EXPECT_EQ(service->spoken, std::vector<std::string>{"hello"});
  EXPECT_EQ(standIn->starts, 0);
  EXPECT_EQ(engine.name(), "the service");
}

TEST_F(PreferredEngineTest, WithoutTheServiceTheStandInSpeaksForTheRunAndTheServiceIsAskedOnce) {
  service->startOutcome = Outcome::Absent;
  standIn->startOutcome = Outcome::NoDevice;
  // The Absent answer moves start on to standIn, whose own NoDevice is what start returns.
  EXPECT_EQ(engine.start(), Outcome::NoDevice);
  EXPECT_EQ(engine.name(), "the stand-in");
  standIn->startOutcome = Outcome::Ok;
  // A second start goes straight to standIn; the service is not asked again, as its count of 1
  // below shows.
  EXPECT_EQ(engine.start(), Outcome::Ok);
  EXPECT_EQ(engine.speak("hello"), Outcome::Ok);
  EXPECT_EQ(service->starts, 1);
  EXPECT_EQ(standIn->starts, 2);
  EXPECT_EQ(standIn->spoken, std::vector<std::string>{"hello"});
  EXPECT_TRUE(service->spoken.empty());
}

TEST_F(PreferredEngineTest, AServiceThatWasThereIsTriedAgainAfterANoDeviceRatherThanReplaced) {
  service->startOutcome = Outcome::NoDevice;
  EXPECT_EQ(engine.start(), Outcome::NoDevice);
  service->startOutcome = Outcome::Absent;
  // After a NoDevice, a later Absent from the service is passed back as is, and standIn is still
  // not started.
  EXPECT_EQ(engine.start(), Outcome::Absent);
  EXPECT_EQ(service->starts, 2);
  EXPECT_EQ(standIn->starts, 0);
}

}  // namespace
}  // namespace ztk::desktop
