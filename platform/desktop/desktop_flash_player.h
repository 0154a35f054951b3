// The Flash control of the desktop: a WebKitGTK web view showing our page, in
// which Ruffle plays the movie. See desktop_flash_player.cpp for what it does
// and does not do.
#pragma once

#include <webkit2/webkit2.h>

#include <array>
#include <deque>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/install_layout.h"
#include "platform/desktop/letterbox.h"
#include "platform/desktop/movie_bridge.h"
#include "platform/desktop/player_settings.h"
#include "platform/desktop/restart_budget.h"
#include "platform/desktop/shared_object_store.h"
#include "platform/desktop/startup_watchdog.h"
#include "platform/desktop/uri_scheme.h"
#include "platform/flash_player.h"

namespace ztk::desktop {

class DesktopFlashPlayer : public FlashPlayer, private BridgeEndpoint {
 public:
  DesktopFlashPlayer(const InstallLayout& layout, const PlayerSettings& settings,
                     FlashPlayerEvents& events, GtkFixed* parent);
  ~DesktopFlashPlayer() override;

  void setMovie(const std::string& path) override;
  void setScaleMode(int mode) override;
  std::u16string callFunction(const std::u16string& request) override;
  Rect bounds() const override;
  void setBounds(const Rect& bounds) override;
  void destroy() override;
  bool alive() const override;

  // While set, the bounds the shell gives are in an emulated screen's pixels,
  // shown scaled; the input the shell's filter sees is mapped back.
  void setLetterbox(std::optional<Letterbox> box);
  GtkWidget* widget() const { return view_ ? GTK_WIDGET(view_) : nullptr; }
  void focus();
  // True once the page has started the player (for tests and benchmarks).
  bool started() const { return bridge_.started(); }

 private:
  void onBridgeCall(const std::string& request) override;
  void onPageReady() override;
  void onMovieLoaded() override;
  void onMovieFailed(const std::string& reason) override;
  void onPlayerCrashed(const std::string& reason) override;
  bool onKeepSharedObjects(const std::string& text) override;
  // Counts a crash; false once the player has crashed too often to go on.
  bool mayRestart(const char* what);
  // Loads the page again on the canvas renderer, and the start-up messages
  // go to the new movie once more.
  void startAgain();
  void giveUp();
  // Every start of the player, and every restart, must come up in time.
  void watchStartup();
  void stopWatchingStartup();
  void scheduleStartupCheck();
  void onStartupOverdue();
  bool filterInput(InputMessage message);
  void place();
  // True when `event` waits for the input before it (see the .cpp).
  bool holdInput(GdkEvent* event);
  void scheduleReplay();
  void dropHeldInput();

  static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean onButton(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                     gpointer self);

  InstallLayout layout_;
  PlayerSettings settings_;
  FlashPlayerEvents& events_;
  GtkFixed* parent_;
  WebKitWebContext* context_;
  UriScheme scheme_;
  WebKitWebView* view_ = nullptr;
  std::string moviePath_;
  // The movie's local shared objects; the page gets them at every load.
  std::optional<SharedObjectStore> sharedObjects_;
  std::string scale_ = "showAll";
  Rect bounds_;
  std::optional<Letterbox> letterbox_;
  bool alive_ = true;
  // The movie cannot be played, or the player crashed too often: nothing is
  // started again, and the shell has been told.
  bool gaveUp_ = false;
  RestartBudget restarts_;
  StartupWatchdog startup_;
  guint startupCheck_ = 0;
  MovieBridge bridge_;
  // Expires with the player; asynchronous callbacks check it.
  std::shared_ptr<bool> lifetime_;
  struct KeySeen {
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    guint16 keycode = 0;
    guint state = 0;
    friend bool operator==(const KeySeen&, const KeySeen&) = default;
  };
  // WebKit answers a key the page did not take some time later, after
  // other keys perhaps, so the last few are remembered.
  std::array<KeySeen, 32> recentKeys_{};
  std::size_t nextRecentKey_ = 0;
  // Keys held down, to tell auto-repeat from a new press.
  std::set<unsigned> keysDown_;
  // How many input events are in the shell's filter now.
  int filterDepth_ = 0;
  // Input for the player that arrived while other input was being filtered,
  // oldest first; the one being handed in again now.
  std::deque<GdkEvent*> heldInput_;
  GdkEvent* replaying_ = nullptr;
  guint replaySource_ = 0;
};

}  // namespace ztk::desktop
