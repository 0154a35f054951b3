/*
 * Checks SpeechKeeper against a fake engine and a clock the test moves by hand. Each test builds a
 * keeper through the fixture, sets the engine's outcomes or makes one of its calls hang, and then
 * checks four things: how often the engine was started, which texts reached it, what the keeper
 * threw, and how many lines it reported. The retry wait is fixed at 60 seconds. A hung call is let
 * go in TearDown, so the worker blocked in it can return before the fake is destroyed.
 */
#include "platform/desktop/speech_keeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include "platform/speech.h"

namespace ztk::desktop {
namespace {

using Outcome = SpeechEngine::Outcome;
using std::chrono::milliseconds;
using std::chrono::seconds;

// An engine whose answers the test sets; it can also be made to hang until
// released, as a real one waiting on a device or on a thread of its own.
class FakeEngine : public SpeechEngine {
 public:
  // The hang tests look for this name in the keeper's one report line.
  std::string name() const override { return "speech through the fake"; }
  Outcome start() override {
    // Counted before any hang, so a start that never returns still counts as one.
    ++starts;
    if (hangOnStart) hang();
    return startOutcome;
  }
  Outcome speak(const std::string& utf8) override {
    {
      std::lock_guard lock(mutex);
      // Recorded before hanging, so a speech that never ends still shows up in texts().
      spoken.push_back(utf8);
    }
    if (hangOnSpeak) hang();
    return speakOutcome;
  }
  // Whether the hanging call has begun: the caller may have given up on it
  // before the worker even got to it.
  bool entered() { return hanging.wait_for(std::chrono::minutes(2)) == std::future_status::ready; }
  std::vector<std::string> texts() {
    std::lock_guard lock(mutex);
    return spoken;
  }

  std::atomic<Outcome> startOutcome = Outcome::Ok;
  std::atomic<Outcome> speakOutcome = Outcome::Ok;
  std::atomic<int> starts = 0;
  bool hangOnStart = false;
  bool hangOnSpeak = false;
  std::promise<void> release;
  std::shared_future<void> hold = release.get_future().share();

 private:
  // Signals entered() first and then blocks until the test or TearDown sets release.
  void hang() {
    began.set_value();
    hold.wait();
  }

  std::promise<void> began;
  std::shared_future<void> hanging = began.get_future().share();
  std::mutex mutex;
  std::vector<std::string> spoken;
};

struct SpeechKeeperTest : ::testing::Test {
  // The limits that are not meant to run out are far beyond any hiccup of
  // a loaded machine.
  SpeechKeeper keeper(milliseconds startLimit = seconds(60), milliseconds speakLimit = seconds(60)) {
    SpeechKeeper::Options options;
    // The keeper reads the fixture's `now`, so a test moves time by adding to that field; nothing
    // waits in real time.
    options.now = [this] { return now; };
    // The 59- and 60-second steps in the tests sit on either side of this wait.
    options.retryAfter = seconds(60);
    options.startLimit = startLimit;
    options.speakLimit = speakLimit;
    options.perCharacter = milliseconds(0);
    options.report = [this](const std::string& line) { reports.push_back(line); };
    return SpeechKeeper(engine, options);
  }
  // A hung engine call is let go when its test ends.
  void TearDown() override {
    // Only a test that made a call hang has anyone blocked on `hold`, so release is set only then.
    if (engine->hangOnStart || engine->hangOnSpeak) engine->release.set_value();
  }

  std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
  // Starts well past the clock's epoch, so the first attempt never falls at time zero.
  SpeechKeeper::Clock::time_point now = SpeechKeeper::Clock::time_point{} + seconds(1000);
  std::vector<std::string> reports;
};

TEST_F(SpeechKeeperTest, AMissingDeviceIsAskedForOnceAMinuteAtMostNoMatterHowOftenTheGameSpeaks) {
  engine->startOutcome = Outcome::NoDevice;
  SpeechKeeper speech = keeper();
  // All five fail in the same instant, and only the first of them reaches the engine.
  for (int i = 0; i < 5; ++i) EXPECT_THROW(speech.prepare(), SpeechError) << i;
  EXPECT_EQ(engine->starts, 1);
  // Still one second short of the retry wait, so this try must not start the engine.
  now += seconds(59);
  EXPECT_THROW(speech.prepare(), SpeechError);
  EXPECT_EQ(engine->starts, 1);
  // A device plugged in meanwhile is found on the next try.
  engine->startOutcome = Outcome::Ok;
  // Exactly 60 seconds after the first try, so the engine is asked again.
  now += seconds(1);
  speech.prepare();
  EXPECT_EQ(engine->starts, 2);
  // The UTF-16 text reaches the engine as UTF-8; the é becomes the two bytes C3 A9.
  speech.speak(u"Caf\u00e9");
  speech.prepare();
  speech.speak(u"again");
  // Once started, the engine is not started again by later prepare() calls.
  EXPECT_EQ(engine->starts, 2);
  EXPECT_EQ(engine->texts(), (std::vector<std::string>{"Caf\xc3\xa9", "again"}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SpeechKeeperTest, ADeviceLostWhileSpeakingIsLookedForAgainOnlyAfterTheSameWhile) {
  SpeechKeeper speech = keeper();
  speech.prepare();
  engine->speakOutcome = Outcome::NoDevice;
  EXPECT_THROW(speech.speak(u"hello"), SpeechError);
  // The lost device starts the same wait: this prepare() must not call start(), which keeps the
  // count at 2 at the end.
  EXPECT_THROW(speech.prepare(), SpeechError);
  EXPECT_THROW(speech.speak(u"unheard"), SpeechError);
  EXPECT_EQ(engine->texts(), std::vector<std::string>{"hello"});
  now += seconds(60);
  speech.prepare();
  EXPECT_EQ(engine->starts, 2);
}

TEST_F(SpeechKeeperTest, AnEngineThatCannotStartIsGivenUpOnForTheRunWithOneLine) {
  // Unlike NoDevice, a broken engine is never retried; even an hour later the start count stays at
  // 1.
  engine->startOutcome = Outcome::Broken;
  SpeechKeeper speech = keeper();
  EXPECT_THROW(speech.prepare(), SpeechError);
  now += seconds(3600);
  EXPECT_THROW(speech.prepare(), SpeechError);
  EXPECT_EQ(engine->starts, 1);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SpeechKeeperTest, AStartThatNeverReturnsCostsTheCallerItsLimitOnlyAndEndsSpeechForTheRun) {
  engine->hangOnStart = true;
  // Only the start limit is short here; the 20 ms wait is all the caller pays for the hang.
  SpeechKeeper speech = keeper(milliseconds(20));
  EXPECT_THROW(speech.prepare(), SpeechError);
  // Makes sure the worker really entered the hung start, so the count of 1 is not just a call that
  // has not happened yet.
  ASSERT_TRUE(engine->entered());
  now += seconds(3600);
  for (int i = 0; i < 5; ++i) EXPECT_THROW(speech.prepare(), SpeechError);
  EXPECT_EQ(engine->starts, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("speech through the fake"), std::string::npos) << reports[0];
}

TEST_F(SpeechKeeperTest, ASpeechThatNeverEndsCostsTheCallerItsLimitOnlyAndEndsSpeechForTheRun) {
  engine->hangOnSpeak = true;
  // Here only the speak limit is short; start returns normally.
  SpeechKeeper speech = keeper(seconds(60), milliseconds(20));
  speech.prepare();
  EXPECT_THROW(speech.speak(u"first"), SpeechError);
  ASSERT_TRUE(engine->entered());
  EXPECT_THROW(speech.prepare(), SpeechError);
  EXPECT_THROW(speech.speak(u"second"), SpeechError);
  // The second text never reaches the engine, because speech ended for the run after the first one
  // hung.
  EXPECT_EQ(engine->texts(), std::vector<std::string>{"first"});
  EXPECT_EQ(engine->starts, 1);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SpeechKeeperTest, AnEmptyTextNeverReachesTheEngine) {
  SpeechKeeper speech = keeper();
  speech.prepare();
  speech.speak(u"");
  EXPECT_TRUE(engine->texts().empty());
}

}  // namespace
}  // namespace ztk::desktop
