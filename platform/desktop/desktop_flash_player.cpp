// Flash control of the desktop backend: Ruffle in a WebKitGTK web view.
//
// Implements: loading the movie through our page (ztk://app/page/index.html,
// served by uri_scheme with Ruffle's files and the movie); the bridge both
// ways through movie_bridge (the page's synchronous requests raise
// onFlashCall; callFunction runs the movie's callback and waits for it);
// the control filter for the view's
// keys, buttons, moves and wheel (the shell's filter runs the window's key
// preview), with input that arrives while other input is in the filter held
// and handed in after it, in order; the view kept on exactly our page, with
// no script dialog and no printing; a movie the player cannot load reported
// once (the shell then closes without asking it); a crashed player or web
// process started again, with the start-up messages, at most three times a
// minute, as is a start that has not loaded the movie within two minutes; the
// web view's data in folders of ours, and the movie's local
// shared objects kept by us on disk before its flush() returns
// (shared_object_store.h).
// Does not implement: ScaleMode values other than 0 (they all mean
// "showAll"), and return values richer than the encoded text.
#include "platform/desktop/desktop_flash_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/callback_guard.h"
#include "platform/desktop/invoke_message.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/input_messages.h"
#include "platform/desktop/movie_file.h"
#include "platform/desktop/scheme_routes.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk::desktop {

namespace {

// How long a start of the player may take to load the movie. Loading took up
// to 48 s on a two-core machine kept busy (most of it compiling Ruffle, with
// the page's thread blocked), so this is meant to find a player that will
// never come up, not a slow one: starting a slow one again would only begin
// that work anew.
constexpr auto kStartupBound = std::chrono::seconds(120);

// WebKit's data and caches in folders we name (data_folders.h), or nowhere
// on disk when there is no home for them.
WebKitWebContext* newWebContext(const DataFolders& folders) {
  WebKitWebsiteDataManager* data =
      folders.webData.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", folders.webData.c_str(),
                                            "base-cache-directory", folders.webCache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  return context;
}

}  // namespace

DesktopFlashPlayer::DesktopFlashPlayer(const InstallLayout& layout, const PlayerSettings& settings,
                                       FlashPlayerEvents& events, GtkFixed* parent)
    : layout_(layout),
      settings_(settings),
      events_(events),
      parent_(parent),
      context_(newWebContext(settings.folders)),
      scheme_(context_, layout, *this),
      startup_(kStartupBound),
      bridge_(events),
      lifetime_(std::make_shared<bool>(true)) {
  // Ruffle 0.6.0 dies on "invalid language tag" when the locale gives WebKit
  // none it accepts (LANG=C.UTF-8).
  const gchar* languages[] = {"en-US", nullptr};
  webkit_web_context_set_preferred_languages(context_, languages);

  WebKitSettings* webSettings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(
      webSettings, settings_.compositing ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                         : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(webSettings, FALSE);
  webkit_settings_set_enable_developer_extras(webSettings, FALSE);
  webkit_settings_set_media_playback_requires_user_gesture(webSettings, FALSE);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings",
                                       webSettings, "user-content-manager", content, nullptr));
  g_object_unref(webSettings);
  g_object_unref(content);
  GdkRGBA black{0, 0, 0, 1};
  webkit_web_view_set_background_color(view_, &black);

  g_signal_connect(view_, "key-press-event", G_CALLBACK(onKey), this);
  g_signal_connect(view_, "key-release-event", G_CALLBACK(onKey), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(onButton), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(onButton), this);
  g_signal_connect(view_, "motion-notify-event", G_CALLBACK(onMotion), this);
  g_signal_connect(view_, "scroll-event", G_CALLBACK(onScroll), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  // Nothing may stop the game with a box of the page's own, or print it.
  // A confirmation is declined, a prompt gets no text, and leaving the page
  // is allowed: only the shell ever leaves it.
  g_signal_connect(view_, "script-dialog",
                   G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer) -> gboolean {
                     if (webkit_script_dialog_get_dialog_type(dialog) ==
                         WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
                       webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
                     }
                     return TRUE;
                   }),
                   nullptr);
  g_signal_connect(view_, "print",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer) -> gboolean {
                     return TRUE;
                   }),
                   nullptr);
  // The player's own context menu never opens; the shell hears the right click.
  g_signal_connect(view_, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*,
                                                         GdkEvent*, WebKitHitTestResult*,
                                                         gpointer) -> gboolean { return TRUE; }),
                   nullptr);

  scheme_.serveView(view_);
  bridge_.setView(view_);
  gtk_fixed_put(parent_, GTK_WIDGET(view_), 0, 0);
  gtk_widget_show(GTK_WIDGET(view_));
}

DesktopFlashPlayer::~DesktopFlashPlayer() {
  lifetime_.reset();
  destroy();
  if (context_) g_object_unref(context_);
}

void DesktopFlashPlayer::setMovie(const std::string& path) {
  if (!alive_) return;
  if (!sharedObjects_ || path != moviePath_) sharedObjects_.emplace(settings_.folders.sharedObjects, path);
  moviePath_ = path;
  scheme_.setMoviePath(path);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  webkit_user_content_manager_remove_all_scripts(content);
  std::string config = "window.ztkConfig = {token: " + jsonString(scheme_.token()) +
                       ", renderer: " + jsonString(settings_.renderer) +
                       ", scale: " + jsonString(scale_) + ", movie: " + jsonString(kMovieAddress) +
                       ", holdMs: " + std::to_string(settings_.holdMs) +
                       ", sharedObjects: " + jsonString(sharedObjects_->text()) + "};";
  WebKitUserScript* script = webkit_user_script_new(
      config.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  bridge_.pageLoading();
  webkit_web_view_load_uri(view_, kPageAddress);
  watchStartup();
}

void DesktopFlashPlayer::setScaleMode(int) {
  // Every mode the shell uses shows the whole movie; the page starts that way.
  scale_ = "showAll";
}

std::u16string DesktopFlashPlayer::callFunction(const std::u16string& request) {
  if (request.empty()) return {};
  if (!alive_) throw FlashError("the player is gone");
  if (gaveUp_) throw FlashError("the movie cannot be played");
  return bridge_.call(request);
}

Rect DesktopFlashPlayer::bounds() const { return bounds_; }

void DesktopFlashPlayer::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  place();
}

void DesktopFlashPlayer::setLetterbox(std::optional<Letterbox> box) {
  letterbox_ = box;
  place();
}

// The movie is scaled with the view: Ruffle fits the stage to whatever size
// the page has, and maps the pointer into the stage itself.
void DesktopFlashPlayer::place() {
  if (!alive_) return;
  const Rect shown = letterbox_ ? letterbox_->toOutput(bounds_) : bounds_;
  gtk_fixed_move(parent_, GTK_WIDGET(view_), shown.left, shown.top);
  gtk_widget_set_size_request(GTK_WIDGET(view_), std::max(shown.width, 1), std::max(shown.height, 1));
}

void DesktopFlashPlayer::destroy() {
  if (!alive_) return;
  alive_ = false;
  stopWatchingStartup();
  bridge_.failAll("the player is gone");
  bridge_.setView(nullptr);
  dropHeldInput();
  if (view_) gtk_widget_destroy(GTK_WIDGET(view_));
  view_ = nullptr;
}

bool DesktopFlashPlayer::alive() const { return alive_; }

void DesktopFlashPlayer::focus() {
  if (alive_) gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void DesktopFlashPlayer::onBridgeCall(const std::string& request) { bridge_.movieRequest(request); }

void DesktopFlashPlayer::onPageReady() { bridge_.pageStarted(); }

void DesktopFlashPlayer::onMovieLoaded() {
  restarts_.cameUp();
  stopWatchingStartup();
}

void DesktopFlashPlayer::onMovieFailed(const std::string& reason) {
  if (gaveUp_) return;
  std::string why = reason.empty() ? "the player gave no reason" : "the player said: " + reason;
  if (auto problem = movieFileProblem(moviePath_)) why = *problem + "; " + why;
  std::fprintf(stderr, "ztk: cannot play the movie %s: %s\n", moviePath_.c_str(), why.c_str());
  giveUp();
}

void DesktopFlashPlayer::onPlayerCrashed(const std::string& reason) {
  const std::string what = "the player crashed (" + (reason.empty() ? "no reason given" : reason) + ")";
  if (!mayRestart(what.c_str())) return;
  webkit_web_view_evaluate_javascript(view_, "ztk.restart();", -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
  watchStartup();
}

bool DesktopFlashPlayer::onKeepSharedObjects(const std::string& text) {
  if (!sharedObjects_) return false;
  try {
    sharedObjects_->keep(text);
    return true;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "ztk: cannot keep the movie's shared objects in %s: %s\n",
                 sharedObjects_->path().c_str(), error.what());
    return false;
  }
}

bool DesktopFlashPlayer::mayRestart(const char* what) {
  if (gaveUp_) return false;
  if (!restarts_.take(RestartBudget::Clock::now())) {
    if (restarts_.inARow() >= restarts_.limit()) {
      std::fprintf(stderr, "ztk: %s, after %zu restarts that did not come up; the player stays stopped\n",
                   what, restarts_.inARow());
    } else {
      std::fprintf(stderr, "ztk: %s, %zu times within a minute; the player stays stopped\n", what,
                   restarts_.limit() + 1);
    }
    giveUp();
    return false;
  }
  std::fprintf(stderr, "ztk: %s; starting it again on the canvas renderer\n", what);
  return true;
}

void DesktopFlashPlayer::startAgain() {
  settings_.renderer = "canvas";
  bridge_.queueStartupAgain();
  setMovie(moviePath_);
}

void DesktopFlashPlayer::giveUp() {
  gaveUp_ = true;
  stopWatchingStartup();
  bridge_.failAll("the movie cannot be played");
  guarded([&] { events_.onMovieUnplayable(); });
}

void DesktopFlashPlayer::watchStartup() {
  startup_.watch(StartupWatchdog::Clock::now());
  scheduleStartupCheck();
}

void DesktopFlashPlayer::stopWatchingStartup() {
  startup_.settle();
  if (startupCheck_ != 0) g_source_remove(startupCheck_);
  startupCheck_ = 0;
}

void DesktopFlashPlayer::scheduleStartupCheck() {
  if (startupCheck_ != 0) g_source_remove(startupCheck_);
  startupCheck_ = 0;
  auto left = startup_.remaining(StartupWatchdog::Clock::now());
  if (!left) return;
  // Rounded up, so that the check does not come before the bound.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
  startupCheck_ = g_timeout_add(
      static_cast<guint>(ms),
      +[](gpointer self) -> gboolean {
        auto* player = static_cast<DesktopFlashPlayer*>(self);
        player->startupCheck_ = 0;
        guarded([&] {
          if (player->startup_.overdue(StartupWatchdog::Clock::now())) {
            player->onStartupOverdue();
          } else {
            player->scheduleStartupCheck();
          }
        });
        return G_SOURCE_REMOVE;
      },
      this);
}

// A start that has not come up is a crash as far as the user can tell: the
// window stays black and the game is gone. Its web process may be the
// trouble (stopped, or never given the page), so the page goes to a new one.
void DesktopFlashPlayer::onStartupOverdue() {
  if (!alive_ || gaveUp_ || moviePath_.empty()) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(startup_.bound()).count();
  const std::string what =
      "the player did not load the movie within " + std::to_string(seconds) + " seconds";
  if (!mayRestart(what.c_str())) return;
  bridge_.failAll("the player did not start");
  // Reported as terminated at our request, which the handler leaves to us.
  webkit_web_view_terminate_web_process(view_);
  startAgain();
}

bool DesktopFlashPlayer::filterInput(InputMessage message) {
  const bool mouse = message.message >= win::WM_MOUSEMOVE && message.message <= win::WM_MOUSEWHEEL;
  if (mouse && letterbox_) {
    const Point emulated = letterbox_->toEmulated({message.x, message.y});
    message.x = emulated.x;
    message.y = emulated.y;
  }
  std::weak_ptr<bool> alive = lifetime_;
  ++filterDepth_;
  // A filter that fails keeps the message from the player.
  InputDecision decision = InputDecision::Swallow;
  guarded([&] { decision = events_.onPlayerInput(message); });
  if (alive.expired()) return false;
  --filterDepth_;
  // What came meanwhile follows once this event has gone on to the page.
  if (filterDepth_ == 0 && !heldInput_.empty()) scheduleReplay();
  return decision == InputDecision::PassOn && alive_;
}

// The shell's filter may send the movie a message and wait for its answer in
// an event loop, in which the next keys and clicks arrive while this one has
// not yet gone on to the page. Handled there, a key's release would reach the
// page before its press, and the movie would take the key to be held down
// for good (Ruffle drops a release it has seen no press for). The Flash
// control's input waited in the message queue meanwhile; here it waits in
// ours, and goes to the filter and the page in the order it came.
bool DesktopFlashPlayer::holdInput(GdkEvent* event) {
  if (event == replaying_ || (filterDepth_ == 0 && heldInput_.empty())) return false;
  heldInput_.push_back(gdk_event_copy(event));
  return true;
}

void DesktopFlashPlayer::scheduleReplay() {
  if (replaySource_ != 0) return;
  replaySource_ = g_idle_add(
      +[](gpointer self) -> gboolean {
        auto* player = static_cast<DesktopFlashPlayer*>(self);
        // Inside another event's filter: that filter's end schedules again.
        if (player->filterDepth_ > 0 || player->heldInput_.empty() || !player->alive_) {
          player->replaySource_ = 0;
          return G_SOURCE_REMOVE;
        }
        std::weak_ptr<bool> alive = player->lifetime_;
        GdkEvent* event = player->heldInput_.front();
        player->heldInput_.pop_front();
        player->replaying_ = event;
        gtk_widget_event(GTK_WIDGET(player->view_), event);
        gdk_event_free(event);
        if (alive.expired()) return G_SOURCE_REMOVE;
        player->replaying_ = nullptr;
        if (!player->heldInput_.empty() && player->alive_) return G_SOURCE_CONTINUE;
        player->replaySource_ = 0;
        return G_SOURCE_REMOVE;
      },
      this);
}

void DesktopFlashPlayer::dropHeldInput() {
  if (replaySource_ != 0) g_source_remove(replaySource_);
  replaySource_ = 0;
  for (GdkEvent* event : heldInput_) gdk_event_free(event);
  heldInput_.clear();
}

gboolean DesktopFlashPlayer::onKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* player = static_cast<DesktopFlashPlayer*>(self);
  // A key the page did not take comes round again (WebKit hands its copy back
  // to GTK); it has been filtered once already.
  KeySeen seen{event->type, event->time, event->hardware_keycode, event->state};
  auto& recent = player->recentKeys_;
  if (std::find(recent.begin(), recent.end(), seen) != recent.end()) return FALSE;
  if (player->holdInput(reinterpret_cast<GdkEvent*>(event))) return TRUE;
  recent[player->nextRecentKey_++ % recent.size()] = seen;
  unsigned vk = virtualKeyOf(event->keyval);
  if (vk == 0) return FALSE;
  InputMessage message = keyMessage(event, vk, player->keysDown_);
  return player->filterInput(message) ? FALSE : TRUE;
}

gboolean DesktopFlashPlayer::onButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* player = static_cast<DesktopFlashPlayer*>(self);
  if (player->holdInput(reinterpret_cast<GdkEvent*>(event))) return TRUE;
  auto message = buttonMessage(event);
  if (!message) return FALSE;
  return player->filterInput(*message) ? FALSE : TRUE;
}

gboolean DesktopFlashPlayer::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* player = static_cast<DesktopFlashPlayer*>(self);
  if (player->holdInput(reinterpret_cast<GdkEvent*>(event))) return TRUE;
  return player->filterInput(motionMessage(event)) ? FALSE : TRUE;
}

gboolean DesktopFlashPlayer::onScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
  auto* player = static_cast<DesktopFlashPlayer*>(self);
  if (player->holdInput(reinterpret_cast<GdkEvent*>(event))) return TRUE;
  return player->filterInput(scrollMessage(event)) ? FALSE : TRUE;
}

// The view shows our page and nothing else: no navigation away, no new windows.
gboolean DesktopFlashPlayer::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* target = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(target);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && isPageAddress(uri)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// A dead web process takes the movie with it: load the page again on the
// canvas renderer and give the new movie its start-up messages once more.
void DesktopFlashPlayer::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                                gpointer self) {
  auto* player = static_cast<DesktopFlashPlayer*>(self);
  guarded([&] {
    player->bridge_.failAll("the web process ended");
    // Only the startup watchdog ends the web process on purpose, and it
    // starts the player again itself.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    if (!player->alive_ || player->moviePath_.empty() || player->gaveUp_) return;
    const char* what = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                           ? "the player's web process ran out of memory"
                           : "the player's web process ended";
    if (!player->mayRestart(what)) return;
    player->startAgain();
  });
}

}  // namespace ztk::desktop
