// The Flash control's filter, the host wrapper's call, and the hot-key
// component, each on its own.
#include <gtest/gtest.h>

#include <sstream>

#include "host/app_hot_key.h"
#include "host/shockwave_flash.h"
#include "platform/sim/sim_platform.h"
#include "platform/win_constants.h"

namespace ztk {
namespace {

// Answers each call with "answer:" and the request, or throws FlashError when fail is set, and
// counts every call either way; delivered is filled by the fixture with each message the filter
// passes on.
class RecordingPlayer : public FlashPlayer {
 public:
  std::vector<unsigned> delivered;
  int calls = 0;
  bool fail = false;
  void setMovie(const std::string&) override {}
  void setScaleMode(int) override {}
  std::u16string callFunction(const std::u16string& request) override {
    ++calls;
    if (fail) throw FlashError("not registered");
    return u"answer:" + request;
  }
  Rect bounds() const override { return {}; }
  void setBounds(const Rect&) override {}
  void destroy() override {}
  bool alive() const override { return true; }
};

// Attaches the recording player and turns each control event into a line in events, so one list
// shows their order.
struct FlashFixture {
  FlashFixture() {
    flash.attach(player);
    flash.OnMouseDown = [this](MouseButton, ShiftState, int x, int y) { events.push_back("down " + std::to_string(x) + "," + std::to_string(y)); };
    flash.OnMouseUp = [this](MouseButton, ShiftState, int, int) { events.push_back("up"); };
    flash.OnClick = [this] { events.push_back("click"); };
    flash.OnRightClick = [this] { events.push_back("right"); };
    flash.keyPreview = [this](const InputMessage& m) { events.push_back("preview " + std::to_string(m.wParam)); };
  }
  // Runs one message through the control's filter and records it as delivered only when the filter
  // passes it on.
  void send(unsigned message, unsigned wParam = 0, int x = 0, int y = 0) {
    const InputMessage m{message, wParam, x, y, 0, false};
    if (flash.onPlayerInput(m) == InputDecision::PassOn) player.delivered.push_back(m.message);
  }
  RecordingPlayer player;
  TShockwaveFlashEx flash;
  std::vector<std::string> events;
};

TEST(FlashControlFilter, KeepsRightPressesShiftAndAppsKeyDownsFromThePlayer) {
  using namespace win;
  FlashFixture f;
  f.send(WM_RBUTTONDOWN);
  f.send(WM_RBUTTONUP);
  f.send(WM_KEYDOWN, VK_SHIFT);
  f.send(WM_KEYDOWN, VK_APPS);
  f.send(WM_KEYUP, VK_SHIFT);
  f.send(WM_KEYDOWN, VK_ESCAPE);
  f.send(WM_SYSKEYDOWN, VK_SHIFT);
  // Kept from the player: the right press and the key downs of Shift and Apps; the right release,
  // Shift's key up and system key down, and Escape pass on.
  EXPECT_EQ(f.player.delivered, (std::vector<unsigned>{WM_RBUTTONUP, WM_KEYUP, WM_KEYDOWN, WM_SYSKEYDOWN}));
  // One right-click event for the pair; the preview sees the key downs of Shift and Escape and the
  // system key down, but not Apps or the key up.
  EXPECT_EQ(f.events, (std::vector<std::string>{"right", "preview 16", "preview 27", "preview 16"}));
}

TEST(FlashControlFilter, ClicksNeedAPressAndLockingKeepsThemFromThePlayer) {
  using namespace win;
  FlashFixture f;
  // A release with no press raises up but no click; the next press and release do raise a click.
  f.send(WM_LBUTTONUP);
  f.send(WM_LBUTTONDOWN, 0, 0xFFFF, 5);  // x is a signed 16-bit value
  f.send(WM_LBUTTONUP);
  EXPECT_EQ(f.events, (std::vector<std::string>{"up", "down -1,5", "up", "click"}));
  EXPECT_EQ(f.player.delivered.size(), 3u);

  f.flash.LockMouseClick = true;
  f.events.clear();
  f.player.delivered.clear();
  for (unsigned m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_MOUSEMOVE, WM_MOUSEWHEEL}) f.send(m);
  // Locked, the left-button events still fire, but the left, double-click and right messages are
  // held back; only move and wheel pass.
  EXPECT_EQ(f.events, (std::vector<std::string>{"down 0,0", "up", "click"}));
  EXPECT_EQ(f.player.delivered, (std::vector<unsigned>{WM_MOUSEMOVE, WM_MOUSEWHEEL}));
}

TEST(FlashHostWrapper, CallFunctionNeverRaisesAndSkipsEmptyRequests) {
  FlashFixture f;
  // An empty request returns empty without calling the player.
  EXPECT_EQ(f.flash.CallFunction(u""), u"");
  EXPECT_EQ(f.player.calls, 0);
  EXPECT_EQ(f.flash.CallFunction(u"x"), u"answer:x");
  f.player.fail = true;
  // A throwing player reaches the caller as an empty answer; the count of 2 shows the failing call
  // did reach it.
  EXPECT_EQ(f.flash.CallFunction(u"x"), u"");
  EXPECT_EQ(f.player.calls, 2);
}

struct HotKeyFixture {
  std::ostringstream out;
  sim::Transcript transcript{out};
  sim::SimFileSystem files{transcript};
  sim::SimPlatform sim{transcript, files, {}};
  sim::SimDesktop& desktop = sim.desktop();
  // Returns the transcript so far and clears it, so each check sees only the effects since the
  // last one.
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }
};

TEST(AppHotKey, RegistersWhileEnabledWithAKeyAndRaisesItsEvent) {
  HotKeyFixture f;
  int raised = 0;
  {
    TAppHotKey hotKey(f.desktop);
    hotKey.OnHotKey = [&](TAppHotKey&) { ++raised; };
    hotKey.setKey(0);  // the default: nothing happens
    EXPECT_EQ(f.take(), "");
    hotKey.setKey(TAppHotKey::kCtrl | TAppHotKey::kAlt | 'K');
    EXPECT_EQ(f.take(), "hotkey register 0 3 75 ok\n");
    // Setting the same key again leaves the registration as it is.
    hotKey.setKey(TAppHotKey::kCtrl | TAppHotKey::kAlt | 'K');
    EXPECT_EQ(f.take(), "");
    EXPECT_TRUE(f.sim.world().pressHotKey(3, 'K'));
    EXPECT_EQ(raised, 1);

    hotKey.setEnabled(false);
    hotKey.setEnabled(true);
    EXPECT_EQ(f.take(), "hotkey unregister 0\nhotkey register 0 3 75 ok\n");
    hotKey.setKey(TAppHotKey::kShift | 0x1FF);  // only the low byte is a key
    // Changing the key unregisters the old one before registering the new.
    EXPECT_EQ(f.take(), "hotkey unregister 0\nhotkey register 0 4 255 ok\n");
  }
  EXPECT_EQ(f.take(), "hotkey unregister 0\n");
}

TEST(AppHotKey, AKeyHeldElsewhereStaysUnregisteredAndSilent) {
  HotKeyFixture f;
  TAppHotKey first(f.desktop), second(f.desktop);
  first.setKey('Q');
  second.OnHotKey = [](TAppHotKey&) { FAIL() << "raised without a registration"; };
  // The key is already held by first, so second stays unregistered and loaded does not retry; its
  // handler fails the test if it is ever raised.
  second.setKey('Q');
  EXPECT_TRUE(first.registered());
  EXPECT_FALSE(second.registered());
  second.loaded();
  EXPECT_FALSE(second.registered());
  EXPECT_TRUE(f.sim.world().pressHotKey(0, 'Q'));
}

}  // namespace
}  // namespace ztk
